// The only file that includes the JSON parser (it is slow to compile). In this file, in order:
//   Messages and ranges   the error a check throws and the ranges it names
//   The scene             the checker's top: the file's keys, its objects, their references
//   Fields                numbers, flags, points, colours and art, each checked against its range
//   Objects               one object and its parts (sprite, collider, button, sound, particles, animator, text)
//   Components            one component and its settings
//   Links                 parents, button handlers, and the parents-first order
//   Parsing               the JSON read, its errors with their line and column, and the file
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/art.hpp"
#include "platform/easing.hpp"
#include "platform/file_io.hpp"
#include "platform/particles.hpp"
#include "platform/scene.hpp"
#include "platform/shown_text.hpp"
#include "platform/synth.hpp"

namespace pf {

namespace {

using nlohmann::json;

// Messages and ranges

// Thrown inside the checker with the full message; caught at the top.
struct SceneError {
    // Complete text for the user, put together by fail(); parseScene copies it into its error
    // argument unchanged.
    std::string message;
};

std::string inQuotes(const std::string& s) { return "\"" + shownText(s) + "\""; }

// Six significant digits with trailing zeros dropped, so 0.50 shows as 0.5 and 1234567 as
// 1.23457e+06. The longest such output fits well inside the 32 bytes.
std::string shownNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A range that names itself in a message: "must be a number from 0 to 1".
struct Range {
    // Both ends are allowed values unless loOpen is set. They are doubles so that float limits and
    // 32-bit integer limits are held exactly enough to compare against.
    double lo;
    double hi;
    bool loOpen = false;  // lo itself is refused
};

// Just under the largest float (about 3.4028e38), so a double that passes kAnyFloat still converts
// to a finite float.
constexpr double kFloatMax = 3.4e38;
constexpr Range kAnyFloat{-kFloatMax, kFloatMax};
constexpr Range kCoordinates{-kMaxCoordinate, kMaxCoordinate};
constexpr Range kDegrees{-kMaxDegrees, kMaxDegrees};
constexpr Range kScales{-kMaxScale, kMaxScale};
constexpr Range kSortingOrders{kMinSortingOrder, kMaxSortingOrder};

// The scene

class Checker {
public:
    // The SceneCheck is held by reference, not copied, so it must outlive the Checker; parseScene
    // makes the Checker and finishes with it inside one call.
    Checker(std::string file, const SceneCheck& check) : file_(std::move(file)), check_(check) {}

    // Works in passes whose order matters. Each object is first checked alone while the names are
    // collected; only then can references be tested, since an object may name one that comes later
    // in the list. Handlers and parent order come last because both rely on every named object
    // existing.
    std::unique_ptr<SceneDesc> scene(const json& root) {
        where_ = "";
        if (!root.is_object()) fail("", "the file must hold one JSON object");
        allowOnly(root, "", {"scene", "name", "background", "objects"});
        auto desc = std::make_unique<SceneDesc>();
        desc->file = file_;
        desc->id = integer(root, "scene", 0, "", {0, kMaxSceneIndex});
        desc->name = text(root, "name", "");
        if (root.contains("background")) desc->background = color(root.at("background"), "background");
        if (!root.contains("objects") || !root.at("objects").is_array()) fail("objects", "must be a list of objects");

        const json& list = root.at("objects");
        // Tested before any object is read, so an oversized list costs no per-object work or art
        // lookups.
        if (list.size() > kMaxSceneObjects)
            fail("objects", "holds " + std::to_string(list.size()) + " objects, over the limit of " +
                                std::to_string(kMaxSceneObjects));
        std::vector<ObjectDesc> objects;
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Until the name is known, messages place the object by its zero-based position, such
            // as objects[3].
            where_ = "objects[" + std::to_string(i) + "]";
            const json& o = list[i];
            if (!o.is_object()) fail("", "must be an object");
            // object() reads the name again without testing it, so this check has to come first.
            if (!o.contains("name") || !o.at("name").is_string() || o.at("name").get<std::string>().empty())
                fail("name", "every object needs a non-empty name");
            std::string name = o.at("name").get<std::string>();
            where_ = "object " + inQuotes(name);
            // insert() reports false in second when the name is already there. Unique names are
            // what let parents, button targets and object settings refer to an object by name
            // alone, and what lets orderParents map each name to one index.
            if (!names.insert(name).second) fail("name", "another object of this file has the same name");
            objects.push_back(object(o));
        }
        where_ = "";
        // This pass runs over all objects before the next ones start: checkHandler and
        // orderParents look names up on the strength of it.
        for (const ObjectDesc& o : objects) checkReferences(o, names);
        for (const ObjectDesc& o : objects) checkHandler(o, objects);
        desc->objects = orderParents(std::move(objects));
        return desc;
    }

private:
    // Fields

    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        // A message reads like: level.json: object "Door", field "sprite.scale": must be a number.
        // The place and the field are left out when empty. Callers count on this never returning,
        // so the code after a failed test can take the value as good.
        std::string msg = file_;
        if (!where_.empty()) msg += ": " + where_;
        if (!field.empty()) msg += ", field \"" + shownText(field) + "\"";
        throw SceneError{msg + ": " + what};
    }

    // Looks at the keys of this one level only, not at their values; prefix serves the message
    // alone. A new field has to be added to the caller's list as well as read, or files using it
    // are refused here.
    void allowOnly(const json& o, const std::string& prefix, std::initializer_list<const char*> keys) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) fail(prefix + it.key(), "unknown field");
        }
    }

    double inRange(const json& v, const std::string& field, Range r) const {
        if (!v.is_number()) fail(field, "must be a number");
        double d = v.get<double>();
        // The comparisons are written negated so that a NaN, which compares false with everything,
        // counts as out of range. With loOpen, lo itself fails too: a range of 0 to 1000 with
        // loOpen refuses 0 and accepts 0.001.
        bool below = r.loOpen ? !(d > r.lo) : !(d >= r.lo);
        if (below || !(d <= r.hi)) {
            std::string from =
                r.loOpen ? "above " + shownNumber(r.lo) + " and at most " : "from " + shownNumber(r.lo) + " to ";
            fail(field, "must be a number " + from + shownNumber(r.hi) + ", not " + shownNumber(d));
        }
        return d;
    }
    // An absent key gives the fallback as it is, without a range test; a key that is present with
    // null is not absent and fails as a non-number.
    double number(const json& o, const std::string& key, double fallback, const std::string& prefix, Range r) const {
        if (!o.contains(key)) return fallback;
        return inRange(o.at(key), prefix + key, r);
    }
    // The parser stores 7 as unsigned and -7 as signed, so both forms need a test. The unsigned
    // branch compares with hi only, which is enough while the range starts at 0 or below, as the
    // ranges passed in this class do; a range starting above 0 would refuse every unsigned value.
    int integer(const json& o, const std::string& key, int fallback, const std::string& prefix, Range r) const {
        if (!o.contains(key)) return fallback;
        const json& v = o.at(key);
        // The test is on how the number is written: 3.0 is parsed as a floating-point value and
        // refused, though it has no fraction.
        if (!v.is_number_integer()) fail(prefix + key, "must be a whole number");
        // Read as unsigned when it is one: 2^64 - 1 read as a signed number would pass as -1.
        bool fits = v.is_number_unsigned() ? r.lo <= 0 && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(r.hi)
                                           : v.get<std::int64_t>() >= r.lo && v.get<std::int64_t>() <= r.hi;
        if (!fits)
            fail(prefix + key, "must be a whole number from " + shownNumber(r.lo) + " to " + shownNumber(r.hi) +
                                   ", not " + shownText(v.dump()));
        // The cast to int loses nothing, because the ranges passed in all lie within int and the
        // value has just been held to one.
        return static_cast<int>(v.get<std::int64_t>());
    }
    // Only the JSON words true and false count; 0, 1 and "true" are refused.
    bool boolean(const json& o, const std::string& key, bool fallback, const std::string& prefix = "") const {
        if (!o.contains(key)) return fallback;
        if (!o.at(key).is_boolean()) fail(prefix + key, "must be true or false");
        return o.at(key).get<bool>();
    }
    // Gives no sign of whether the key was there, so callers that require a string pass an empty
    // fallback and then test for empty.
    std::string text(const json& o, const std::string& key, const std::string& fallback,
                     const std::string& prefix = "") const {
        if (!o.contains(key)) return fallback;
        if (!o.at(key).is_string()) fail(prefix + key, "must be a string");
        return o.at(key).get<std::string>();
    }
    Vec3 vec(const json& v, const std::string& field, Vec3 fallback, Range r) const {
        // A single number is a shorthand whose meaning hangs on the exact field name: rotation 90
        // becomes {0, 0, 90}, scale 2 becomes {2, 2, 1} and position 3 becomes {3, 3, 0}. A caller
        // passing another name, even a prefixed one, gets the position form.
        if (v.is_number()) {
            auto f = static_cast<float>(inRange(v, field, r));
            return field == "rotation" ? Vec3{0, 0, f} : Vec3{f, f, field == "scale" ? 1.0f : 0.0f};
        }
        if (!v.is_array() || v.size() < 2 || v.size() > 3) fail(field, "must be [x, y] or [x, y, z]");
        for (const json& c : v)
            if (!c.is_number()) fail(field, "must hold numbers only");
        auto at = [&](std::size_t i) { return static_cast<float>(inRange(v[i], field, r)); };
        // With two entries z comes from the fallback, so scale [2, 3] becomes {2, 3, 1} and
        // position [2, 3] gets z 0.
        return {at(0), at(1), v.size() == 3 ? at(2) : fallback.z};
    }
    Vec2 vec2(const json& v, const std::string& field, Range r) const {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) fail(field, "must be [x, y]");
        return {static_cast<float>(inRange(v[0], field, r)), static_cast<float>(inRange(v[1], field, r))};
    }
    Rgba color(const json& v, const std::string& field) const {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            // Length, leading # and hex digits are all tested before any conversion, so std::stoi
            // below is given two valid digits and cannot throw.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Channel i starts at character 1 + 2 * i. For "#FF8000", channel 1 takes "80",
                // which is 128, and gives 128 / 255, about 0.502.
                auto channel = [&](int i) {
                    return static_cast<float>(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
                };
                return {channel(0), channel(1), channel(2), s.size() == 9 ? channel(3) : 1.0f};
            }
            // A string that is not a well-formed colour ends here and never reaches the array form
            // below.
            fail(field, "must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
        }
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) fail(field, "must be \"#RRGGBB\" or [r, g, b, a]");
        for (const json& c : v)
            if (!c.is_number()) fail(field, "must hold numbers only");
        // Array channels run from 0 to 1, not 0 to 255, and a missing fourth one means fully
        // opaque, as in the short string form.
        auto at = [&](std::size_t i) { return static_cast<float>(inRange(v[i], field, {0, 1})); };
        return {at(0), at(1), at(2), v.size() == 4 ? at(3) : 1.0f};
    }
    // The caller must have tested that the key is present. The result refers into the parsed
    // document, which parseScene keeps alive for the whole check.
    const json& section(const json& o, const char* key) const {
        const json& s = o.at(key);
        if (!s.is_object()) fail(key, "must be an object");
        return s;
    }

    void checkArt(const std::string& field, const std::string& collection, const std::string& name) const {
        // Without an art library no name is tested. With one, the tests go from the outside in:
        // the folder's name, the folder, the file, then the file's content, so the message names
        // the first thing that is wrong.
        if (!check_.art) return;
        if (!ArtLibrary::plainName(collection))
            fail(field, "the art folder " + inQuotes(collection) + " must be a folder name inside " +
                            check_.art->root().string());
        if (!check_.art->collection(collection))
            fail(field, "no art folder " + inQuotes(collection) + " in " + check_.art->root().string());
        // The name's form is tested before has() is asked, so a name that is not plain is never
        // looked up as a file.
        if (!ArtLibrary::plainName(name) || !check_.art->has(collection, name))
            fail(field, "missing art file " + shownText(check_.art->file(collection, name).string(), 200));
        if (SvgFacts facts = check_.art->facts(collection, name); !facts.problem.empty())
            fail(field, shownText(facts.problem, 300));
    }

    // Objects

    ObjectDesc object(const json& o) {
        // The parts below are read in a fixed order that some depend on: the button needs
        // d.collider and the animator needs d.sprite, so those two must be filled in earlier.
        allowOnly(o, "",
                  {"name", "parent", "active", "position", "rotation", "scale", "sprite", "sortingOrder", "collider",
                   "button", "audio", "particles", "animator", "text", "components"});
        ObjectDesc d;
        d.name = o.at("name").get<std::string>();
        d.parent = text(o, "parent", "");
        d.active = boolean(o, "active", true);
        if (o.contains("position")) d.position = vec(o.at("position"), "position", {}, kCoordinates);
        if (o.contains("rotation")) d.rotation = vec(o.at("rotation"), "rotation", {}, kDegrees);
        if (o.contains("scale")) d.scale = vec(o.at("scale"), "scale", {1, 1, 1}, kScales);
        // Guarded by contains() so that an absent key leaves the optional empty, which is
        // different from a sorting order of 0.
        if (o.contains("sortingOrder")) d.sortingOrder = integer(o, "sortingOrder", 0, "", kSortingOrders);
        if (o.contains("sprite")) {
            const json& s = section(o, "sprite");
            allowOnly(s, "sprite.", {"collection", "name", "color", "flipX", "scale"});
            SpriteDesc sd;
            sd.collection = text(s, "collection", "", "sprite.");
            sd.name = text(s, "name", "", "sprite.");
            // A missing key and an empty string both arrive here as empty, so one test covers
            // both.
            if (sd.collection.empty() || sd.name.empty()) fail("sprite", "needs a collection and a name");
            if (s.contains("color")) sd.color = color(s.at("color"), "sprite.color");
            sd.flipX = boolean(s, "flipX", false, "sprite.");
            sd.scale = static_cast<float>(number(s, "scale", 1, "sprite.", kScales));
            checkArt("sprite.name", sd.collection, sd.name);
            d.sprite = sd;
        }
        if (o.contains("collider")) {
            const json& c = o.at("collider");
            Collider col;
            if (c.is_object()) {
                allowOnly(c, "collider.", {"size", "offset"});
                if (c.contains("size")) col.size = vec2(c.at("size"), "collider.size", kCoordinates);
                if (c.contains("offset")) col.offset = vec2(c.at("offset"), "collider.offset", kCoordinates);
            } else if (!c.is_boolean() || !c.get<bool>()) {
                fail("collider", "must be true or {\"size\": [w, h], \"offset\": [x, y]}");
            }
            // The coordinate range admits zero and negative sizes, so this is where they are
            // turned away, though only when there is no sprite. One bad side is enough: [2, 0]
            // without a sprite fails.
            if ((col.size.x <= 0 || col.size.y <= 0) && !o.contains("sprite"))
                fail("collider", "needs a size when the object has no sprite");
            d.collider = col;
        }
        if (o.contains("button")) {
            const json& b = section(o, "button");
            allowOnly(b, "button.", {"target", "handler", "enabled", "usedLook"});
            SpriteButton sb;
            // An empty target stands for the button's own object; checkHandler resolves it, and
            // checkReferences skips it.
            sb.target = text(b, "target", "", "button.");
            sb.handler = text(b, "handler", "", "button.");
            sb.enabled = boolean(b, "enabled", true, "button.");
            std::string look = text(b, "usedLook", "tick", "button.");
            if (look != "tick" && look != "chosen") fail("button.usedLook", "must be \"tick\" or \"chosen\"");
            // Only the two words get past the test above, so anything that is not "chosen" is
            // "tick".
            sb.usedLook = look == "chosen" ? SpriteButton::UsedLook::chosen : SpriteButton::UsedLook::tick;
            if (sb.handler.empty()) fail("button.handler", "a button needs a handler name");
            if (!d.collider) fail("button", "a button needs a collider to be tapped");
            d.button = sb;
        }
        if (o.contains("audio")) {
            const json& a = section(o, "audio");
            allowOnly(a, "audio.", {"clip", "loop", "music", "volume", "playOnAwake"});
            AudioDesc ad;
            ad.clip = text(a, "clip", "", "audio.");
            // A missing clip is looked up as an empty name, so leaving the key out is not let
            // through by itself; the sound book decides.
            if (check_.sounds && !check_.sounds->knows(ad.clip)) fail("audio.clip", "no sound named " + inQuotes(ad.clip));
            ad.loop = boolean(a, "loop", false, "audio.");
            ad.music = boolean(a, "music", false, "audio.");
            ad.volume = static_cast<float>(number(a, "volume", 1, "audio.", {0, 1}));
            ad.playOnAwake = boolean(a, "playOnAwake", false, "audio.");
            d.audio = ad;
        }
        if (o.contains("particles")) {
            const json& p = section(o, "particles");
            allowOnly(p, "particles.", {"preset", "playOnAwake"});
            ParticlesDesc pd;
            pd.preset = text(p, "preset", "", "particles.");
            if (check_.looks && !check_.looks->knows(pd.preset))
                fail("particles.preset", "no particle preset " + inQuotes(pd.preset));
            pd.playOnAwake = boolean(p, "playOnAwake", false, "particles.");
            d.particles = pd;
        }
        if (o.contains("animator")) {
            const json& a = section(o, "animator");
            allowOnly(a, "animator.", {"clips", "playOnAwake"});
            // Frames are file names in the sprite's own collection, so without a sprite there
            // would be no folder to find them in.
            if (!d.sprite) fail("animator", "an animator needs a sprite");
            AnimatorDesc ad;
            ad.playOnAwake = boolean(a, "playOnAwake", false, "animator.");
            if (!a.contains("clips") || !a.at("clips").is_array() || a.at("clips").empty())
                fail("animator.clips", "must be a non-empty list of clips");
            for (const json& c : a.at("clips")) {
                if (!c.is_object()) fail("animator.clips", "each clip must be an object");
                allowOnly(c, "animator.clips.", {"name", "frames", "fps", "loop"});
                AnimationClip clip;
                clip.name = text(c, "name", "", "animator.clips.");
                // The range is open at 0, so a clip must have a positive rate; leaving fps out
                // gives 12 frames a second.
                clip.fps = static_cast<float>(number(c, "fps", 12, "animator.clips.", {0, kMaxFps, true}));
                clip.loop = boolean(c, "loop", false, "animator.clips.");
                if (!c.contains("frames") || !c.at("frames").is_array() || c.at("frames").empty())
                    fail("animator.clips.frames", "must be a non-empty list of sprite names");
                // Counted before the loop, because each frame below costs an art check.
                if (c.at("frames").size() > kMaxClipFrames)
                    fail("animator.clips.frames", "holds " + std::to_string(c.at("frames").size()) +
                                                      " frames, over the limit of " + std::to_string(kMaxClipFrames));
                for (const json& f : c.at("frames")) {
                    if (!f.is_string()) fail("animator.clips.frames", "must hold sprite names");
                    clip.frames.push_back(f.get<std::string>());
                    // A missing frame is a load error here and does not wait until the clip is
                    // played.
                    checkArt("animator.clips.frames", d.sprite->collection, clip.frames.back());
                }
                ad.clips.push_back(std::move(clip));
            }
            d.animator = std::move(ad);
        }
        if (o.contains("text")) {
            const json& t = section(o, "text");
            allowOnly(t, "text.", {"text", "size", "color", "outline", "outlineWidth"});
            TextLabel tl;
            tl.text = text(t, "text", "", "text.");
            // The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 uses
            // up two of the 1000.
            if (tl.text.size() > kMaxTextBytes)
                fail("text.text", "holds " + std::to_string(tl.text.size()) + " bytes, over the limit of " +
                                      std::to_string(kMaxTextBytes));
            // The label's own default size doubles as the fallback, so the default lives in
            // TextLabel alone. A size of 0 is refused, while an outline width of 0 is allowed.
            tl.size = static_cast<float>(number(t, "size", tl.size, "text.", {0, kMaxTextSize, true}));
            if (t.contains("color")) tl.color = color(t.at("color"), "text.color");
            if (t.contains("outline")) tl.outline = color(t.at("outline"), "text.outline");
            tl.outlineWidth =
                static_cast<float>(number(t, "outlineWidth", tl.outlineWidth, "text.", {0, kMaxTextSize}));
            d.text = tl;
        }
        if (o.contains("components")) {
            const json& list = o.at("components");
            if (!list.is_array()) fail("components", "must be a list");
            // Components keep the order of the file, and the index goes along so that a message
            // can tell two of the same type apart.
            for (std::size_t i = 0; i < list.size(); ++i) d.components.push_back(component(list[i], i));
        }
        return d;
    }

    // Components

    ComponentDesc component(const json& c, std::size_t index) const {
        std::string field = "components[" + std::to_string(index) + "]";
        if (!c.is_object() || !c.contains("type") || !c.at("type").is_string())
            fail(field, "each component needs a \"type\" string");
        ComponentDesc cd;
        cd.type = c.at("type").get<std::string>();
        // Fields in messages then read like components[2] (Mover).speed.
        field += " (" + shownText(cd.type) + ")";
        // With no registry each type counts as unknown, so a file that has components cannot pass
        // without one.
        const Registry::Entry* entry = check_.registry ? check_.registry->find(cd.type) : nullptr;
        if (!entry) fail(field, "unknown component type " + inQuotes(cd.type));
        // Only settings written in the file are stored; none are filled in with defaults. The
        // parser keeps object keys sorted, so they come out in key order, not file order.
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type") continue;
            auto f = entry->fields.find(it.key());
            if (f == entry->fields.end()) fail(field + "." + it.key(), "unknown setting of " + shownText(cd.type));
            const json& v = it.value();
            SettingValue sv;
            // The expected type comes from the registry, not from how the JSON value looks, and is
            // stored so that checkReferences can later pick out the object settings.
            sv.type = f->second.type;
            bool ok = false;
            switch (sv.type) {
            case SettingType::number:
                ok = v.is_number();
                // A whole number such as 3 is accepted for a number setting as well. Where the
                // registry gives no range, the limit is what a float can hold.
                if (ok)
                    sv.number = inRange(v, field + "." + it.key(),
                                        f->second.range ? Range{f->second.range->lo, f->second.range->hi} : kAnyFloat);
                break;
            case SettingType::integer:
                ok = v.is_number_integer();
                // Goes through integer() for its care with large unsigned values, using the full
                // 32-bit range. A double holds each of those integers exactly, so sv.number loses
                // nothing.
                if (ok) sv.number = integer(c, it.key(), 0, field + ".", {-2147483648.0, 2147483647.0});
                break;
            case SettingType::boolean:
                ok = v.is_boolean();
                if (ok) sv.flag = v.get<bool>();
                break;
            case SettingType::text:
            // An object setting is the name of another object. Here it only has to be a string;
            // whether the name exists is tested in checkReferences, once all names are known.
            case SettingType::object:
                ok = v.is_string();
                if (ok) sv.text = v.get<std::string>();
                break;
            }
            if (!ok) fail(field + "." + it.key(), std::string("must be ") + settingTypeName(sv.type));
            cd.settings.emplace_back(it.key(), sv);
        }
        return cd;
    }

    // Links

    void checkReferences(const ObjectDesc& o, const std::set<std::string>& names) {
        where_ = "object " + inQuotes(o.name);
        // An object naming itself as its parent passes this test, since its name does exist;
        // orderParents then refuses it as a cycle.
        if (!o.parent.empty() && !names.count(o.parent))
            fail("parent", "no object named " + inQuotes(o.parent) + " in this file");
        if (o.button && !o.button->target.empty() && !names.count(o.button->target))
            fail("button.target", "no object named " + inQuotes(o.button->target) + " in this file");
        for (std::size_t i = 0; i < o.components.size(); ++i)
            for (const auto& [key, value] : o.components[i].settings)
                if (value.type == SettingType::object && !value.text.empty() && !names.count(value.text))
                    fail("components[" + std::to_string(i) + "] (" + o.components[i].type + ")." + key,
                         "no object named " + inQuotes(value.text) + " in this file");
    }

    // A button's handler must be a method of a script on its target: a typo is a load error, not a dead button.
    void checkHandler(const ObjectDesc& o, const std::vector<ObjectDesc>& objects) {
        // Handlers can only be looked up in the registry's entries, so without one this check is
        // skipped.
        if (!o.button || !check_.registry) return;
        const std::string& targetName = o.button->target.empty() ? o.name : o.button->target;
        where_ = "object " + inQuotes(o.name);
        for (const ObjectDesc& t : objects) {
            if (t.name != targetName) continue;
            for (const ComponentDesc& cd : t.components) {
                const Registry::Entry* entry = check_.registry->find(cd.type);
                // One script with the method is enough, whichever of the target's components it
                // is. Names are unique, so if the matching object has none, the loop runs out and
                // the fault is reported.
                if (entry && entry->hasMethod(o.button->handler)) return;
            }
        }
        fail("button.handler", "no script on " + inQuotes(targetName) + " has a method " + inQuotes(o.button->handler));
    }

    // Parents before their children, without recursion: a chain is walked up to its first placed object, then
    // placed from the top down. A cycle, or a chain deeper than a real scene ever is, is refused.
    std::vector<ObjectDesc> orderParents(std::vector<ObjectDesc> objects) {
        std::map<std::string, std::size_t> index;
        // These indices stay valid to the end because objects is not reordered until the final
        // loop. The at() lookups below find their parent because checkReferences has already
        // passed it.
        for (std::size_t i = 0; i < objects.size(); ++i) index[objects[i].name] = i;
        std::vector<int> depth(objects.size(), -1);  // -1 not placed yet
        std::vector<double> worldScale(objects.size(), 1);
        std::vector<bool> onChain(objects.size(), false);
        std::vector<std::size_t> order;
        order.reserve(objects.size());
        std::vector<std::size_t> chain;
        for (std::size_t start = 0; start < objects.size(); ++start) {
            chain.clear();
            // Climbs until it meets an object already placed or a root. An object placed in an
            // earlier round has a depth of 0 or more and gives an empty chain, so no object is
            // placed twice.
            for (std::size_t i = start; depth[i] < 0;) {
                where_ = "object " + inQuotes(objects[i].name);
                // The marks cover only the current climb, so meeting one again means the parents
                // lead back on themselves, as with A under B and B under A. Without this test such
                // a climb would not end at a root.
                if (onChain[i]) fail("parent", "the parents form a cycle");
                onChain[i] = true;
                chain.push_back(i);
                // A root has depth 0, so a chain at the limit of 64 holds 65 objects; the 66th is
                // refused.
                if (chain.size() > kMaxParentDepth + 1)
                    fail("parent", "the chain of parents is over the limit of " + std::to_string(kMaxParentDepth));
                if (objects[i].parent.empty()) break;
                i = index.at(objects[i].parent);
            }
            // The chain was collected from the child upwards, so going backwards places each
            // parent first, and its depth and scale are ready when the child needs them.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                std::size_t i = *it;
                onChain[i] = false;
                const ObjectDesc& o = objects[i];
                // A root is marked by p being its own index, which no other object can have here
                // because self-parenting was refused as a cycle above.
                std::size_t p = o.parent.empty() ? i : index.at(o.parent);
                depth[i] = p == i ? 0 : depth[p] + 1;
                where_ = "object " + inQuotes(o.name);
                // Needed besides the test in the climb, which sees only the unplaced part: a chain
                // of 10 hanging from an object at depth 60 is short by itself but reaches depth
                // 70.
                if (depth[i] > static_cast<int>(kMaxParentDepth))
                    fail("parent", "the chain of parents is over the limit of " + std::to_string(kMaxParentDepth));
                // The larger of the x and y scales counts, without its sign, so a mirrored object
                // is measured like a plain one; z plays no part.
                double own = std::max({std::fabs(double(o.scale.x)), std::fabs(double(o.scale.y)), 1e-30});
                worldScale[i] = own * (p == i ? 1 : worldScale[p]);
                // The sprite's own scale counts for this object but is not handed down to
                // children. A parent at 4 with a child at 2 gives 8, and a sprite scale of 1.5 on
                // the child makes 12, over the limit of 10.
                double drawn = worldScale[i] * (o.sprite ? std::fabs(o.sprite->scale) : 1);
                if (drawn > kMaxScale)
                    fail("scale", "the scale through the parents comes to " + shownNumber(drawn) +
                                      ", over the limit of " + shownNumber(kMaxScale));
                order.push_back(i);
            }
        }
        std::vector<ObjectDesc> ordered;
        ordered.reserve(objects.size());
        // Each index occurs once in order, so each object is moved from once.
        for (std::size_t i : order) ordered.push_back(std::move(objects[i]));
        return ordered;
    }

    std::string file_;
    const SceneCheck& check_;
    // The place named in messages, empty for the file itself. Code that moves on to another object
    // must set it before its first test, or a fault is blamed on the previous one.
    std::string where_;
};

// Parsing

std::string lineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

std::unique_ptr<SceneDesc> parseScene(const std::string& text, const std::string& fileName, const SceneCheck& check,
                                      std::string& error) {
    json root;
    try {
        // Parse errors are caught before json::exception, their base class; the other way round
        // the exact byte position would be lost.
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // The parser's message opens with its own tag and position; cutting to "syntax error"
        // drops those, as the position is given in front.
        std::size_t cut = what.find("syntax error");
        // The parser counts bytes from 1, and lineAndColumn wants an offset from 0. A count of 0
        // is kept at 0, since subtracting would wrap the unsigned value round.
        error = fileName + ": " + lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                shownText(cut == std::string::npos ? what : what.substr(cut), 200);
        return nullptr;
    } catch (const json::exception& e) {
        // A number too large for a double ("number overflow") and the like.
        std::string what = e.what();
        // Drops the bracketed exception tag that starts the library's messages.
        std::size_t cut = what.find("] ");
        what = cut == std::string::npos ? what : what.substr(cut + 2);
        // The reader names the token but not where it is: the first place it occurs is the likely one.
        std::string where;
        // Takes the token between the first pair of single quotes, for example 1e999 in a number
        // overflow message. With no quotes or nothing between them, the message goes out without a
        // position.
        std::size_t q = what.find('\'');
        std::size_t qEnd = q == std::string::npos ? q : what.find('\'', q + 1);
        if (qEnd != std::string::npos && qEnd > q + 1) {
            std::size_t at = text.find(what.substr(q + 1, qEnd - q - 1));
            if (at != std::string::npos) where = lineAndColumn(text, at) + ": ";
        }
        error = fileName + ": " + where + shownText(what, 200);
        return nullptr;
    } catch (const std::exception& e) {
        error = fileName + ": cannot be read: " + shownText(e.what(), 200);
        return nullptr;
    }
    try {
        Checker checker(fileName, check);
        // The checker reads straight from root, and the description it returns holds its own
        // strings and values, so root can go when this returns.
        return checker.scene(root);
    } catch (const SceneError& e) {
        // SceneError does not derive from std::exception, so it needs its own handler; its message
        // already starts with the file name, unlike the one below.
        error = e.message;
    } catch (const std::exception& e) {
        error = fileName + ": " + shownText(e.what(), 200);
    }
    // Reached only after one of the handlers has set error; on success error is left as the caller
    // passed it.
    return nullptr;
}

std::unique_ptr<SceneDesc> loadSceneFile(const std::string& path, const SceneCheck& check, std::string& error) {
    std::string text;
    if (!readSmallFile(path, kMaxSceneFileBytes, text, error)) return nullptr;
    // The path doubles as the file name, so it opens each message from the parse and is what the
    // description keeps in file.
    return parseScene(text, path, check, error);
}

}  // namespace pf
