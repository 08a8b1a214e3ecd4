/*
 * Passes the helpers scripts call on to the runtime of the object they are attached to, so object_
 * must be set first. It also starts routines and tells whether a sound is still playing.
 */
#include "platform/component.hpp"

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/synth.hpp"

namespace pf {

Component::~Component() = default;

const MethodTable& Component::methods() const {
    // One shared empty table, so a reference can be returned even when nothing was bound.
    static const MethodTable none;
    return methods_ ? *methods_ : none;
}

Runtime& Component::runtime() const { return object_->runtime(); }

GameObject& Component::find(const std::string& name) const { return runtime().find(name); }

GameObject* Component::tryFind(const std::string& name) const { return runtime().tryFind(name); }

TweenBuilder Component::tween(GameObject& target) const { return TweenBuilder(runtime().tweens(), target); }

void Component::stopTweens(GameObject& target) const { runtime().tweens().stopAll(target); }

void Component::log(const std::string& line) const { runtime().log(line); }

void Component::sendMessage(GameObject& target, const std::string& method, MessageArg arg) const {
    runtime().sendMessage(target, method, arg);
}

void Component::startRoutine(Routine r) {
    if (!r.valid()) return;
    Runtime& rt = runtime();
    // The first stretch runs here, before the caller goes on; a routine that fails or finishes in
    // it is never stored.
    std::exception_ptr error = r.resume(rt.clock());
    if (error) {
        rt.reportRoutineFailure(*this, error);
        return;
    }
    if (r.done()) return;
    routines_.push_back(std::move(r));
    rt.routineStarted(*this);
}

std::string describeArg(const MessageArg& arg) {
    // The cases follow the order of MessageArg's alternatives and must change with it.
    switch (arg.index()) {
    case 0: return "no argument";
    case 1: return "an int";
    case 2: return "a float";
    case 3: return "a string";
    default: return "a sprite";
    }
}

bool AudioSource::isPlaying() const {
    const SoundBook* sounds = runtime_ ? runtime_->sounds() : nullptr;
    if (!playing_ || !sounds || !sounds->knows(clip)) return false;
    if (loop) return true;
    // A clip that does not loop ends by the clock, with playing_ still set: a 2 second clip
    // started at 10 counts as playing until 12.
    return runtime_->time() - startedAt_ < sounds->seconds(clip);
}

}  // namespace pf
