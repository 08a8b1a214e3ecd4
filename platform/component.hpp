// Components: the game's scripts, attached to scene objects.
//
//   Component       base with the hooks the runtime calls and the helpers scripts use
//   Script<T>       base for a concrete script: its type name and the bind of its handlers
//   Methods<T>      the name -> handler table a script fills in its static bind(), kept by the registry
//   MessageArg      the one optional argument of a message
//   Missing         what a failed lookup throws; the runtime catches and logs it
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/math.hpp"
#include "platform/routine.hpp"

namespace pf {

class GameObject;
class Runtime;
class Sprite;
class TweenBuilder;
class Component;

// A missing object, part, component or unset reference. Thrown by lookups and
// caught by the runtime at the boundary of the hook, handler, callback or routine.
class Missing : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
[[noreturn]] void missingComponent(const GameObject& owner, const char* typeName);

using MessageArg = std::variant<std::monostate, int, float, std::string, Sprite*>;
std::string describeArg(const MessageArg& arg);

using MethodFn = std::function<void(Component&, const MessageArg&)>;
using MethodTable = std::unordered_map<std::string, MethodFn>;

class ContentShelf;

template <class T>
class Methods {
public:
    explicit Methods(MethodTable& table, const ContentShelf* content = nullptr) : table_(table), content_(content) {}

    // The game's tables the registry was given, for a bind that names handlers from their rows; null for none.
    const ContentShelf* content() const { return content_; }

    void on(const std::string& name, void (T::*fn)()) {
        table_[name] = [fn, name](Component& c, const MessageArg& arg) {
            if (!std::holds_alternative<std::monostate>(arg))
                throw Missing("method \"" + name + "\" takes no argument, got " + describeArg(arg));
            (static_cast<T&>(c).*fn)();
        };
    }
    template <class A>
    void on(const std::string& name, void (T::*fn)(A)) {
        table_[name] = [fn, name](Component& c, const MessageArg& arg) {
            if (auto* v = std::get_if<std::decay_t<A>>(&arg)) {
                (static_cast<T&>(c).*fn)(*v);
                return;
            }
            throw Missing("method \"" + name + "\" needs an argument of another type, got " + describeArg(arg));
        };
    }

    // A handler that is not a member function of its own (one bound from a table).
    void on(const std::string& name, std::function<void(T&)> fn) {
        table_[name] = [fn = std::move(fn), name](Component& c, const MessageArg& arg) {
            if (!std::holds_alternative<std::monostate>(arg))
                throw Missing("method \"" + name + "\" takes no argument, got " + describeArg(arg));
            fn(static_cast<T&>(c));
        };
    }

private:
    MethodTable& table_;
    const ContentShelf* content_;
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* typeName() const = 0;
    // The handlers its class's registry entry bound; none for a class the runtime's registry does not have.
    virtual const MethodTable& methods() const;

    // Hooks, called by the runtime on the main thread.
    virtual void awake() {}      // when the object comes into being, before any start hook
    virtual void start() {}      // once, before the object's first frame
    virtual void update() {}     // every frame
    virtual void onPress() {}    // the pointer went down on the object's collider
    virtual void onDrag() {}     // every frame while that pointer stays down
    virtual void onRelease() {}  // that pointer went up, wherever it is
    // True for a tool that follows the pointer while pressed, so tap mode can carry it.
    virtual bool followsPointer() const { return false; }

    GameObject& gameObject() const { return *object_; }
    Runtime& runtime() const;
    bool started() const { return started_; }
    bool removed() const { return removed_; }

    // Helpers for scripts.
    GameObject& find(const std::string& name) const;     // throws Missing
    GameObject* tryFind(const std::string& name) const;  // null when absent
    TweenBuilder tween(GameObject& target) const;
    void stopTweens(GameObject& target) const;
    void log(const std::string& line) const;
    void startRoutine(Routine r);
    void sendMessage(GameObject& target, const std::string& method, MessageArg arg = {}) const;
    // A reference set in the scene; an unset one ends the current call like a missing object.
    template <class T>
    T& ref(T* reference, const char* field) const {
        if (!reference) throw Missing(std::string(typeName()) + "." + field + " is not set");
        return *reference;
    }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* object_ = nullptr;
    bool started_ = false;
    bool removed_ = false;
    const MethodTable* methods_ = nullptr;  // set when it is attached
    std::vector<Routine> routines_;
};

template <class Derived>
class Script : public Component {
public:
    const char* typeName() const override { return Derived::kTypeName; }
    // Fills the class's name -> handler table; the registry calls it when the class is added.
    static void bind(Methods<Derived>&) {}
};

}  // namespace pf
