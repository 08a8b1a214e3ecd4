/*
 * Each frame picks the side the tool faces from the target's centre, mirrors the sprite, collider
 * offset and effect place to match, then aims the effect. start() keeps the unmirrored offsets,
 * and update() derives from those, so mirroring never builds up.
 */
#include "tools/face_target.hpp"

#include <algorithm>
#include <cmath>

#include "platform/particles.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {
constexpr float kTurnBand = 0.2f;   // within this of the target's centre the tool keeps its side
constexpr float kAimedNear = 0.3f;  // nearer than this the effect keeps its side's straight way
constexpr float kMostFaster = 3;
}  // namespace

void FaceTarget::settings(Fields<FaceTarget>& f) {
    f.add("target", &FaceTarget::target);
    f.add("effect", &FaceTarget::effect);
    f.add("reach", &FaceTarget::reach, SettingRange{0, 100});
}

void FaceTarget::start() {
    if (const Collider* c = gameObject().tryCollider()) ownOffset_ = c->offset;
    if (effect) ownEffect_ = effect->localPosition();
}

void FaceTarget::update() {
    GameObject& tool = gameObject();
    Box box = ref(target, "target").renderer().bounds();
    Vec2 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
    float dx = centre.x - tool.position().x;
    // From -0.2 to 0.2 neither test holds, so the tool keeps its side instead of flickering near
    // the centre.
    if (dx > kTurnBand) right_ = true;
    if (dx < -kTurnBand) right_ = false;
    float side = right_ ? -1.0f : 1.0f;
    tool.sprite().flipX = right_;
    if (Collider* c = tool.tryCollider()) c->offset.x = ownOffset_.x * side;
    if (!effect) return;
    effect->setLocalPosition({ownEffect_.x * side, ownEffect_.y, ownEffect_.z});
    // Read after the mirroring above, since the aim starts from the effect's new place.
    Vec3 from = effect->position();
    float ax = centre.x - from.x, ay = centre.y - from.y;
    float distance = std::hypot(ax, ay);
    float degrees = distance > kAimedNear ? std::atan2(ay, ax) * 180 / 3.14159265f : (right_ ? 0.0f : 180.0f);
    // With reach 0.8, a distance of 2 gives 2.5, while 4 gives 5, capped at 3.
    float faster = reach > 0 ? std::clamp(distance / reach, 1.0f, kMostFaster) : 1.0f;
    effect->particles().system().aim(degrees, faster);
}

}  // namespace pf
