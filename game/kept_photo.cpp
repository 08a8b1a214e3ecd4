/*
 * Runs the landing as one routine: dress the photo, pop it up, hold it, fly it to the album, then
 * hide it. Timed waits keep the stages in step with their tweens, and flying_ stays true from the
 * call until the album has answered.
 */
#include "game/kept_photo.hpp"

#include "game/phones.hpp"
#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"

namespace pf {

void KeptPhoto::bind(Methods<KeptPhoto>& m) { m.on("Land", &KeptPhoto::Land); }

void KeptPhoto::Land() {
    // A call during a flight is dropped, so two routines never move the same photo.
    if (flying_) return;
    flying_ = true;
    startRoutine(land());
}

Routine KeptPhoto::land() {
    GameObject& photo = gameObject();
    // The photo is the picture just kept; where a drawer cannot show the file, the phone the child fixed.
    if (GameObject* shot = tryFind("KeptPhotoPicture")) {
        if (const Phone* phone = selectedPhone(runtime()))
            if (GameObject* body = tryFind(phone->body); body && body->trySprite())
                shot->sprite().setSprite(body->sprite().name());
        // The kept file takes the place of the phone's sprite set above; the scale of 1 leaves the
        // size to kPictureSize.
        if (ScreenCapture* capture = runtime().services().capture) {
            shot->setLocalScale({1, 1, 1});
            shot->sprite().showPicture(capture->dataFolder() + "/screenshot.png", kPictureSize);
        }
    }
    photo.setPosition({0, 0.45f, photo.position().z});
    photo.setLocalEulerAngles({0, 0, 0});
    photo.setLocalScale({0.3f, 0.3f, 1});
    tween(photo).scaleTo({.x = 1.6f, .y = 1.6f}).time(kPopSeconds).ease(Easing::easeOutBack);
    co_await wait(kPopSeconds + kShowSeconds);
    if (AudioSource* a = photo.tryAudio()) a->play();
    GameObject& album = find("AlbumCorner");
    Vec3 to = album.position();
    // The three tweens run side by side for kFlySeconds, so the one wait below covers them all.
    tween(photo).moveTo({.x = to.x, .y = to.y}).time(kFlySeconds).ease(Easing::easeInOutCubic);
    tween(photo).scaleTo({.x = 0.25f, .y = 0.25f}).time(kFlySeconds).ease(Easing::easeInCubic);
    tween(photo).rotateTo({.z = -20}).time(kFlySeconds).ease(Easing::easeOutSine);
    co_await wait(kFlySeconds);
    // Hidden by scale, not destroyed, so a later Land() can use it again.
    photo.setLocalScale({0, 0, 0});
    tween(album).punchScale({.x = 0.35f, .y = 0.35f}).time(0.5f);
    if (AudioSource* a = album.tryAudio()) a->play();
    flying_ = false;
}

}  // namespace pf
