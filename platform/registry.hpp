// The component registry: type names to classes and their editor settings, so
// that a scene file can place a component and set its fields.
//
//   struct punchScale : Script<punchScale> {
//       static constexpr const char* kTypeName = "punchScale";
//       float x = 0, y = 0, time = 1;
//       static void settings(Fields<punchScale>& f) { f.add("x", &punchScale::x); ... }
//   };
//   registry.add<punchScale>();
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/component.hpp"

namespace pf {

class GameObject;

enum class SettingType { number, integer, boolean, text, object };
const char* settingTypeName(SettingType t);

struct SettingValue {
    SettingType type = SettingType::number;
    double number = 0;
    bool flag = false;
    std::string text;              // a string, or the name of the referenced object
    GameObject* object = nullptr;  // resolved reference, filled when the scene is built
};

// Bounds a number setting must lie in; the scene checker names them in its message.
struct SettingRange {
    double lo;
    double hi;
};
inline constexpr SettingRange kDuration{0, 3600};  // seconds of a motion or a wait

struct FieldInfo {
    SettingType type;
    std::function<void(Component&, const SettingValue&)> set;
    std::optional<SettingRange> range;  // numbers only; none: any float
};

template <class T>
class Fields {
public:
    explicit Fields(std::unordered_map<std::string, FieldInfo>& fields) : fields_(fields) {}
    void add(const std::string& name, float T::*m, std::optional<SettingRange> range = std::nullopt) {
        fields_[name] = {
            SettingType::number,
            [m](Component& c, const SettingValue& v) { static_cast<T&>(c).*m = static_cast<float>(v.number); }, range};
    }
    void add(const std::string& name, int T::*m) {
        fields_[name] = {SettingType::integer, [m](Component& c, const SettingValue& v) {
                             static_cast<T&>(c).*m = static_cast<int>(v.number);
                         }};
    }
    void add(const std::string& name, bool T::*m) {
        fields_[name] = {SettingType::boolean,
                         [m](Component& c, const SettingValue& v) { static_cast<T&>(c).*m = v.flag; }};
    }
    void add(const std::string& name, std::string T::*m) {
        fields_[name] = {SettingType::text,
                         [m](Component& c, const SettingValue& v) { static_cast<T&>(c).*m = v.text; }};
    }
    void add(const std::string& name, GameObject* T::*m) {
        fields_[name] = {SettingType::object,
                         [m](Component& c, const SettingValue& v) { static_cast<T&>(c).*m = v.object; }};
    }

private:
    std::unordered_map<std::string, FieldInfo>& fields_;
};

class Registry {
public:
    struct Entry {
        std::function<std::unique_ptr<Component>()> make;
        std::unordered_map<std::string, FieldInfo> fields;
        MethodTable methods;  // the handlers a button or message may name
        bool hasMethod(const std::string& name) const { return methods.count(name); }
    };

    // content: the game's tables the binds may read (it must outlive the registry); none for an engine alone.
    explicit Registry(const ContentShelf* content = nullptr) : content_(content) {}

    // Adds the class, binding its handlers from the content as it is now; adding it again binds them afresh.
    template <class T>
    void add() {
        Entry& e = entries_[T::kTypeName];
        e.make = [] { return std::make_unique<T>(); };
        e.methods.clear();
        Methods<T> m{e.methods, content_};
        T::bind(m);
        if constexpr (requires(Fields<T> & f) { T::settings(f); }) {
            Fields<T> f{e.fields};
            T::settings(f);
        }
    }
    // The same, each new one handed to configure first (to give it what the app owns).
    template <class T>
    void add(std::function<void(T&)> configure) {
        add<T>();
        entries_[T::kTypeName].make = [configure = std::move(configure)] {
            auto c = std::make_unique<T>();
            configure(*c);
            return c;
        };
    }
    const Entry* find(const std::string& typeName) const {
        auto it = entries_.find(typeName);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::unique_ptr<Component> make(const std::string& typeName) const {
        const Entry* e = find(typeName);
        return e ? e->make() : nullptr;
    }

private:
    const ContentShelf* content_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace pf
