// The tweening facility: requests to move, scale or turn an object over time.
//
//   tween(obj).moveTo({.x = 1.8f, .y = 1.0f}).speed(3).ease(Easing::linear).onComplete("effect");
//
// A TweenBuilder sends its request when it goes out of scope, unless the statement
// that built it is failing (a later step threw): a failing step takes no effect. The manager holds
// every running tween per object and per kind:
//   - a new request of a kind replaces the running tween of that kind on the object,
//   - a request identical in every value to one still running is dropped,
//   - stopAll(obj) ends every tween of the object, looping ones included.
// A tween reads its start value on its first step after its delay; a speed gives
// the duration as distance / speed (world units, scale units or degrees a second).
// Move tweens act on the world position, scale tweens on the local scale, rotate
// tweens on the local Euler angles; rotate-to turns each axis the shorter way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/easing.hpp"
#include "platform/math.hpp"

namespace pf {

class GameObject;

enum class TweenKind { moveTo, scaleTo, rotateTo, rotateBy, punchScale };
enum class TweenLoop { none, loop, pingPong };

std::string_view tweenKindName(TweenKind k);

// Axes of a destination or amount; axes not given keep their value.
struct Axes {
    std::optional<float> x;
    std::optional<float> y;
    std::optional<float> z;
    static Axes all(Vec3 v) { return {v.x, v.y, v.z}; }
    friend bool operator==(const Axes&, const Axes&) = default;
};

struct TweenRequest {
    TweenKind kind = TweenKind::moveTo;
    GameObject* target = nullptr;
    Axes to;                              // destination, or the amount for rotateBy (turns) and punchScale
    std::optional<float> time;            // seconds; defaults to 1 when no speed is given
    std::optional<float> speed;           // used instead of time when set
    float delay = 0;                      // seconds before the tween starts
    Easing easing = Easing::easeOutExpo;  // ignored by punchScale
    TweenLoop loop = TweenLoop::none;
    std::string onComplete;                  // method called when a non-looping tween ends
    GameObject* onCompleteTarget = nullptr;  // receiver; the tweened object when null
    friend bool operator==(const TweenRequest&, const TweenRequest&) = default;
};

class TweenManager {
public:
    // Called with the receiver and the method name of each finished tween.
    using CompletionSink = std::function<void(GameObject& receiver, const std::string& method)>;

    explicit TweenManager(CompletionSink sink);

    void submit(const TweenRequest& request);
    void stopAll(GameObject& target);
    void forget(GameObject& target);  // the object is gone: drop its tweens, send nothing
    void clear();
    // Advances every tween by dt seconds, writes the values, then delivers the
    // completions of the tweens that ended, in the order they were submitted.
    void step(float dt);

    std::vector<TweenKind> running(const GameObject& target) const;
    // Where the object's running move is taking it (the axes it does not move stay as they are now).
    std::optional<Vec3> moveDestination(const GameObject& target) const;
    std::size_t count() const;

private:
    struct Tween {
        TweenRequest request;
        bool started = false;
        double elapsed = 0;  // seconds since the delay ended (double: long tweens add many small steps)
        double waited = 0;   // seconds of delay spent
        float duration = 0;
        bool forward = true;  // pingPong direction
        Vec3 from;
        Vec3 to;
        long serial = 0;  // submission order
    };
    // A completion waiting to be delivered at the end of step().
    struct Done {
        long serial = 0;
        GameObject* target = nullptr;
        GameObject* receiver = nullptr;
        std::string method;
        bool cancelled = false;
    };
    void begin(Tween& t);
    void apply(Tween& t, float progress);
    bool advance(Tween& t, double dt);  // true when the tween has ended
    void drop(GameObject& target, bool gone);

    CompletionSink sink_;
    std::unordered_map<GameObject*, std::vector<Tween>> byObject_;
    std::vector<GameObject*> order_;          // objects with tweens, in first-submission order
    std::vector<std::vector<Tween>*> lists_;  // their entries in byObject_, parallel to order_ (map nodes stay put)
    long serial_ = 0;
    std::vector<Done> done_;
    bool delivering_ = false;
};

// Collects a request and hands it to the manager when it goes out of scope.
class TweenBuilder {
public:
    TweenBuilder(TweenManager& manager, GameObject& target);
    ~TweenBuilder();
    TweenBuilder(const TweenBuilder&) = delete;
    TweenBuilder& operator=(const TweenBuilder&) = delete;

    TweenBuilder& moveTo(Axes to);
    TweenBuilder& scaleTo(Axes to);
    TweenBuilder& rotateTo(Axes degrees);
    TweenBuilder& rotateBy(Axes turns);
    TweenBuilder& punchScale(Axes amount);
    TweenBuilder& time(float seconds);
    TweenBuilder& speed(float unitsPerSecond);
    TweenBuilder& delay(float seconds);
    TweenBuilder& ease(Easing e);
    TweenBuilder& loop(TweenLoop l);
    TweenBuilder& onComplete(std::string method, GameObject* receiver = nullptr);

private:
    TweenBuilder& order(TweenKind kind, Axes to);
    TweenManager& manager_;
    TweenRequest request_;
    bool hasKind_ = false;
    int exceptionsAtStart_ = 0;
};

}  // namespace pf
