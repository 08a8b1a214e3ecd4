/*
 * Moves, scales and turns game objects over time. A builder gathers one request and submits it
 * from its destructor; the manager files it in a list per object, and each step advances those
 * lists and writes the new values straight to the objects. Completions are collected during that
 * walk and handed to the sink only once the lists are whole again. The map owns the tweens while
 * two parallel vectors fix the stepping order, so code that adds or removes an object must change
 * all three together.
 */
#include "platform/tween.hpp"

#include <exception>

#include <algorithm>
#include <cmath>

#include "platform/object.hpp"

namespace pf {

namespace {

// Lets float steps of 1/60 s end a tween on the frame its time is reached, not one later.
constexpr double kEpsilon = 1e-4;

Vec3 withAxes(Vec3 base, const Axes& a) { return {a.x.value_or(base.x), a.y.value_or(base.y), a.z.value_or(base.z)}; }

// An axis not given counts as 0 here, whereas withAxes keeps the base value: a quarter turn on y
// with unit 360 gives (0, 90, 0).
Vec3 amountOf(const Axes& a, float unit) {
    return {a.x.value_or(0) * unit, a.y.value_or(0) * unit, a.z.value_or(0) * unit};
}

// Degrees from one angle to another the shorter way, in (-180, 180].
float shorterTurn(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies within (-360, 360) and one correction
    // is enough: 350 to 10 gives -340, then 20. A half turn either way comes out as +180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

std::string_view tweenKindName(TweenKind k) {
    switch (k) {
    case TweenKind::moveTo: return "moveTo";
    case TweenKind::scaleTo: return "scaleTo";
    case TweenKind::rotateTo: return "rotateTo";
    case TweenKind::rotateBy: return "rotateBy";
    case TweenKind::punchScale: return "punchScale";
    }
    return "";
}

TweenManager::TweenManager(CompletionSink sink) : sink_(std::move(sink)) {}

void TweenManager::submit(const TweenRequest& request) {
    if (!request.target) return;
    auto [it, fresh] = byObject_.try_emplace(request.target);
    std::vector<Tween>& list = it->second;
    if (fresh) {
        order_.push_back(request.target);
        lists_.push_back(&list);
    }
    auto same = std::find_if(list.begin(), list.end(), [&](const Tween& t) { return t.request.kind == request.kind; });
    // Lets a caller repeat the same request every frame; replacing the tween each time would reset
    // its clock and it would never arrive.
    if (same != list.end() && same->request == request) return;
    // A replacement starts from scratch: its delay counts again, its start value is read when that
    // delay ends, and the completion of the tween it replaces is not sent.
    Tween t;
    t.request = request;
    t.serial = ++serial_;
    if (same != list.end())
        *same = std::move(t);
    else
        list.push_back(std::move(t));
}

void TweenManager::stopAll(GameObject& target) { drop(target, false); }

void TweenManager::forget(GameObject& target) { drop(target, true); }

void TweenManager::drop(GameObject& target, bool gone) {
    auto at = std::find(order_.begin(), order_.end(), &target);
    if (at != order_.end()) {
        // lists_ is erased first because its index is worked out from at, which the erase on
        // order_ invalidates.
        lists_.erase(lists_.begin() + (at - order_.begin()));
        order_.erase(at);
        byObject_.erase(&target);
    }
    // Completions of this step not yet delivered (the sink may stop other objects).
    for (Done& d : done_)
        if (d.target == &target || (gone && d.receiver == &target)) d.cancelled = true;
    if (!gone) return;
    for (auto& entry : byObject_)
        for (Tween& t : entry.second)
            if (t.request.onCompleteTarget == &target) {
                // The other object's tween runs on, but the method has to be cleared along with
                // the receiver: a null receiver alone would send the call to the tweened object
                // instead.
                t.request.onComplete.clear();
                t.request.onCompleteTarget = nullptr;
            }
}

void TweenManager::clear() {
    byObject_.clear();
    order_.clear();
    lists_.clear();
    // Marked, not erased, since the sink may call this while step() is walking done_ by index.
    for (Done& d : done_) d.cancelled = true;
}

// Runs once per tween, when its delay is over. Axes not given are filled from the start value and
// apply() writes all three, so a change made elsewhere to such an axis is overwritten while the
// tween runs.
void TweenManager::begin(Tween& t) {
    const TweenRequest& r = t.request;
    GameObject& o = *r.target;
    switch (r.kind) {
    case TweenKind::moveTo:
        t.from = o.position();
        t.to = withAxes(t.from, r.to);
        break;
    case TweenKind::scaleTo:
        t.from = o.localScale();
        t.to = withAxes(t.from, r.to);
        break;
    case TweenKind::rotateTo: {
        t.from = o.localEulerAngles();
        Vec3 target = withAxes(t.from, r.to);
        // The end may lie outside one turn so that interpolation takes the short way: from 350 to
        // 10 the end is 370, and apply() writes 10 at the finish.
        t.to = t.from +
               Vec3{shorterTurn(t.from.x, target.x), shorterTurn(t.from.y, target.y), shorterTurn(t.from.z, target.z)};
        break;
    }
    case TweenKind::rotateBy:
        t.from = o.localEulerAngles();
        t.to = t.from + amountOf(r.to, 360);
        break;
    case TweenKind::punchScale:
        t.from = o.localScale();
        t.to = amountOf(r.to, 1);  // the shake's amplitude per axis, not a destination
        break;
    }
    // With a speed, a move by 3 on x and 4 on y covers 5 units, so at speed 2.5 it lasts 2
    // seconds.
    float distance = r.kind == TweenKind::punchScale ? t.to.magnitude() : (t.to - t.from).magnitude();
    // A given time wins over a speed. A speed of zero or less gives duration 0, which advance()
    // ends at once.
    if (r.time)
        t.duration = std::max(*r.time, 0.0f);
    else if (r.speed)
        t.duration = *r.speed > 0 ? distance / *r.speed : 0;
    else
        t.duration = 1;
}

void TweenManager::apply(Tween& t, float progress) {
    const TweenRequest& r = t.request;
    GameObject& o = *r.target;
    if (r.kind == TweenKind::punchScale) {
        float k = ease(Easing::punch, progress);
        o.setLocalScale(k == 0 ? t.from : t.from + t.to * k);
        return;
    }
    float k = ease(r.easing, progress);
    // The two ends bypass lerp, so rounding cannot leave the object slightly off its start or
    // destination.
    Vec3 v = k == 0 ? t.from : k == 1 ? t.to : lerp(t.from, t.to, k);
    // A finished rotate-to lands on the angles asked for, not their unwrapped equivalent.
    if (progress >= 1 && r.kind == TweenKind::rotateTo && r.loop == TweenLoop::none) v = withAxes(v, r.to);
    switch (r.kind) {
    case TweenKind::moveTo: o.setPosition(v); break;
    case TweenKind::scaleTo: o.setLocalScale(v); break;
    case TweenKind::rotateTo:
    case TweenKind::rotateBy: o.setLocalEulerAngles(v); break;
    case TweenKind::punchScale: break;
    }
}

bool TweenManager::advance(Tween& t, double dt) {
    if (!t.started) {
        t.waited += dt;
        if (t.waited + kEpsilon < t.request.delay) return false;
        t.started = true;
        begin(t);
        // Time beyond the delay counts towards the tween: with a delay of 0.5 and steps of 0.2,
        // the third step starts it at 0.1. The max covers a start that kEpsilon allowed a little
        // early.
        t.elapsed = std::max(0.0, t.waited - t.request.delay);
    } else {
        t.elapsed += dt;
    }
    const double duration = t.duration;
    // Ends even a looping tween, and keeps zero out of the divisions below.
    if (duration <= 0) {
        apply(t, 1);
        return true;
    }
    if (t.request.loop == TweenLoop::none) {
        if (t.elapsed + kEpsilon >= duration) {
            apply(t, 1);
            return true;
        }
        apply(t, static_cast<float>(t.elapsed / duration));
        return false;
    }
    if (t.elapsed + kEpsilon >= duration) {
        // A long step may span several cycles: with duration 1, an elapsed 2.3 is two cycles and
        // leaves 0.3, and pingPong keeps its direction because the count is even. The max is for a
        // cycle counted just before its time.
        double cycles = std::floor((t.elapsed + kEpsilon) / duration);
        t.elapsed = std::max(0.0, t.elapsed - cycles * duration);
        if (t.request.loop == TweenLoop::pingPong && std::fmod(cycles, 2.0) != 0) t.forward = !t.forward;
    }
    double p = t.elapsed / duration;
    apply(t, static_cast<float>(t.forward ? p : 1 - p));
    return false;
}

void TweenManager::step(float dt) {
    // Nothing outside this class runs in this loop; the sink is called only afterwards.
    std::size_t kept = 0;
    // Both levels are compacted in place: survivors slide down over ended entries and keep their
    // order, with kept and live as the write positions.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        GameObject* object = order_[i];
        std::vector<Tween>& list = *lists_[i];
        std::size_t live = 0;
        for (std::size_t j = 0; j < list.size(); ++j) {
            Tween& t = list[j];
            if (advance(t, dt)) {
                const TweenRequest& r = t.request;
                if (r.loop == TweenLoop::none && !r.onComplete.empty())
                    done_.push_back({t.serial, object, r.onCompleteTarget ? r.onCompleteTarget : object,
                                     std::move(t.request.onComplete)});
                continue;
            }
            if (live != j) list[live] = std::move(t);
            ++live;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(live), list.end());
        if (list.empty()) {
            // This destroys the vector that list refers to; its pointer is not carried over to the
            // kept part of lists_.
            byObject_.erase(object);
            continue;
        }
        order_[kept] = object;
        lists_[kept] = &list;
        ++kept;
    }
    order_.resize(kept);
    lists_.resize(kept);

    // A step called from the sink leaves its completions to the delivery already running.
    if (done_.empty() || delivering_) return;
    // Completions were gathered object by object: with tweens 1 and 3 on one object and 2 on the
    // next, they arrive as 1, 3, 2.
    std::sort(done_.begin(), done_.end(), [](const Done& a, const Done& b) { return a.serial < b.serial; });
    // A destructor does the reset so that it also happens when the sink throws; with delivering_
    // left true, no later step would deliver anything.
    struct Finish {
        TweenManager& m;
        ~Finish() {
            m.done_.clear();
            m.delivering_ = false;
        }
    } finish{*this};
    delivering_ = true;
    // By index and by value: the sink may submit, stop or forget, which changes done_.
    for (std::size_t i = 0; i < done_.size(); ++i) {
        // The size is read afresh on each pass, so completions added by a nested step go out in
        // this same loop, after the sorted ones.
        if (done_[i].cancelled) continue;
        Done d = std::move(done_[i]);
        if (sink_) sink_(*d.receiver, d.method);
    }
}

std::vector<TweenKind> TweenManager::running(const GameObject& target) const {
    std::vector<TweenKind> kinds;
    auto it = byObject_.find(const_cast<GameObject*>(&target));
    if (it == byObject_.end()) return kinds;
    for (const Tween& t : it->second) kinds.push_back(t.request.kind);
    return kinds;
}

std::optional<Vec3> TweenManager::moveDestination(const GameObject& target) const {
    auto it = byObject_.find(const_cast<GameObject*>(&target));
    if (it == byObject_.end()) return std::nullopt;
    for (const Tween& t : it->second) {
        // A move still waiting out its delay counts too. There is at most one, as submit() keeps a
        // single tween per kind.
        if (t.request.kind != TweenKind::moveTo) continue;
        Vec3 p = target.position();
        return Vec3{t.request.to.x.value_or(p.x), t.request.to.y.value_or(p.y), t.request.to.z.value_or(p.z)};
    }
    return std::nullopt;
}

std::size_t TweenManager::count() const {
    std::size_t n = 0;
    for (const auto& entry : byObject_) n += entry.second.size();
    return n;
}

// The exceptions in flight are counted at the start so that a builder used during unwinding, in
// some destructor, still sends its request; only a new exception holds it back.
TweenBuilder::TweenBuilder(TweenManager& manager, GameObject& target)
    : manager_(manager), exceptionsAtStart_(std::uncaught_exceptions()) {
    request_.target = &target;
}

TweenBuilder::~TweenBuilder() {
    // A later step of the same statement failed (a missing receiver, say): the request takes no effect.
    if (std::uncaught_exceptions() > exceptionsAtStart_) return;
    if (hasKind_) manager_.submit(request_);
}

// A request has one kind, so a second call in the same chain replaces the first: moving and
// scaling together takes two builders.
TweenBuilder& TweenBuilder::order(TweenKind kind, Axes to) {
    request_.kind = kind;
    request_.to = to;
    hasKind_ = true;
    return *this;
}

TweenBuilder& TweenBuilder::moveTo(Axes to) { return order(TweenKind::moveTo, to); }
TweenBuilder& TweenBuilder::scaleTo(Axes to) { return order(TweenKind::scaleTo, to); }
TweenBuilder& TweenBuilder::rotateTo(Axes degrees) { return order(TweenKind::rotateTo, degrees); }
TweenBuilder& TweenBuilder::rotateBy(Axes turns) { return order(TweenKind::rotateBy, turns); }
TweenBuilder& TweenBuilder::punchScale(Axes amount) { return order(TweenKind::punchScale, amount); }

TweenBuilder& TweenBuilder::time(float seconds) {
    request_.time = seconds;
    return *this;
}

TweenBuilder& TweenBuilder::speed(float unitsPerSecond) {
    request_.speed = unitsPerSecond;
    return *this;
}

TweenBuilder& TweenBuilder::delay(float seconds) {
    request_.delay = seconds;
    return *this;
}

TweenBuilder& TweenBuilder::ease(Easing e) {
    request_.easing = e;
    return *this;
}

TweenBuilder& TweenBuilder::loop(TweenLoop l) {
    request_.loop = l;
    return *this;
}

// Matters only for a request that does not loop, as step() sends no completion for the others; an
// empty name sends nothing.
TweenBuilder& TweenBuilder::onComplete(std::string method, GameObject* receiver) {
    request_.onComplete = std::move(method);
    request_.onCompleteTarget = receiver;
    return *this;
}

}  // namespace pf
