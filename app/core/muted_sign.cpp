/*
 * Builds one kept corner sprite on the first show(true), shows or hides it by its scale after
 * that, and passes a tap on it to the caller's callback.
 */
#include "app/core/muted_sign.hpp"

#include "platform/component.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {

constexpr Vec3 kCorner{-5.95f, -3.15f, -4};
constexpr float kScale = 0.7f;
constexpr int kAboveScenes = 9000;  // over every scene object, under the demo's finger

class MutedSignTap : public Script<MutedSignTap> {
public:
    static constexpr const char* kTypeName = "MutedSignTap";
    std::function<void()> onTap;
    void onPress() override {
        if (onTap) onTap();
    }
};

}  // namespace

MutedSign::MutedSign(Runtime& rt, std::function<void()> onTap) : rt_(rt), onTap_(std::move(onTap)) {}

GameObject& MutedSign::object() {
    if (object_ && !object_->destroyed()) return *object_;
    object_ = &rt_.createObject("MutedSign");
    rt_.keep(*object_);
    Sprite& s = object_->addSprite();
    s.collection = "common";
    rt_.guard("muted sign", [&] { s.setSprite("muted"); });
    object_->addRenderer().sortingOrder = kAboveScenes;
    object_->addCollider();
    object_->add<MutedSignTap>().onTap = onTap_;
    object_->setPosition(kCorner);
    return *object_;
}

void MutedSign::show(bool muted) {
    // A game that starts with its sound on needs no sign yet, so hiding before the first showing
    // creates nothing.
    if (!muted && !object_) return;
    // Zero scale hides the sign while the object, its collider and its callback stay for the next
    // showing.
    object().setLocalScale(muted ? Vec3{kScale, kScale, 1} : Vec3{0, 0, 0});
}

}  // namespace pf
