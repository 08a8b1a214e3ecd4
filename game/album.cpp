/*
 * Runs the picture wall: reload() copies the shelf's list and its change count, show() puts the
 * picture at at_ and its neighbours on the sprites, and turn() moves at_ and slides the photo in.
 * Buttons turn directly, while update() follows the finger and decides on release. Opening must
 * reload() before show(), which reads only the copied list. The wall is hidden by a zero scale,
 * and update() does nothing until open_ is set.
 */
#include "game/album.hpp"

#include <cmath>

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"

namespace pf {

namespace {

constexpr const char* kWall = "AlbumWall";
constexpr float kSideX = 7.4f;  // where the neighbours peek in

// An index off either end gives an empty name, so show() can pass at_ - 1 and at_ + 1 unchecked.
void showPicture(GameObject& o, const std::vector<std::string>& pictures, int i) {
    const bool has = i >= 0 && i < static_cast<int>(pictures.size());
    o.sprite().showPicture(has ? pictures[static_cast<std::size_t>(i)] : std::string(), Album::kPictureSize);
}

}  // namespace

void Album::bind(Methods<Album>& m) {
    m.on("Album_ButtonBtnAction", &Album::Album_ButtonBtnAction);
    m.on("Album_CloseBtnAction", &Album::Album_CloseBtnAction);
    m.on("Album_NextBtnAction", &Album::Album_NextBtnAction);
    m.on("Album_PreviousBtnAction", &Album::Album_PreviousBtnAction);
    m.on("Album_PhotoBtnAction", &Album::Album_PhotoBtnAction);
    m.on("Album_DeleteBtnAction", &Album::Album_DeleteBtnAction);
}

void Album::start() { find(kWall).setLocalScale({0, 0, 0}); }

void Album::Album_ButtonBtnAction() {
    at_ = 0;
    reload();
    open_ = true;
    GameObject& wall = find(kWall);
    wall.setLocalScale({0.3f, 0.3f, 1});
    tween(wall).scaleTo({.x = 1, .y = 1}).time(kTurnSeconds).ease(Easing::easeOutBack);
    runtime().setModal(&wall);
    show();
}

void Album::Album_CloseBtnAction() {
    open_ = false;
    GameObject& wall = find(kWall);
    // An opening tween still running would scale the wall up again after it was hidden.
    stopTweens(wall);
    wall.setLocalScale({0, 0, 0});
    runtime().setModal(nullptr);
}

void Album::reload() {
    PictureShelf* shelf = runtime().services().pictures;
    pictures_ = shelf ? shelf->pictures() : std::vector<std::string>{};
    changes_ = shelf ? shelf->changes() : 0;
    const int n = static_cast<int>(pictures_.size());
    // Keeps at_ on a picture when the list shrinks: at 4 of 5, one removal gives n = 4 and at_ =
    // 3. An empty list gives 0, which is then no valid index.
    if (at_ >= n) at_ = n > 0 ? n - 1 : 0;
}

void Album::show() {
    showPicture(find("Album_Picture"), pictures_, at_);
    showPicture(find("Album_LeftPicture"), pictures_, at_ - 1);
    showPicture(find("Album_RightPicture"), pictures_, at_ + 1);
    const int n = static_cast<int>(pictures_.size());
    find("Album_Left").setLocalScale(at_ > 0 ? Vec3{0.6f, 0.6f, 1} : Vec3{0, 0, 0});
    find("Album_Right").setLocalScale(at_ + 1 < n ? Vec3{0.6f, 0.6f, 1} : Vec3{0, 0, 0});
}

// On to an older picture (by 1) or a newer one (-1); at either end the photo only wobbles.
void Album::turn(int by, bool wrap) {
    const int n = static_cast<int>(pictures_.size());
    GameObject& photo = find("Album_Photo");
    int to = at_ + by;
    // Adding n before the second % keeps a step below zero in range. From the last of 3, to = 3
    // becomes 0; a single picture does not wrap and wobbles.
    if (wrap && n > 1) to = (to % n + n) % n;
    if (to < 0 || to >= n || to == at_) {
        // A slide cut short would leave the photo off centre, so it goes back to x = 0 before the
        // punch.
        stopTweens(photo);
        photo.setLocalPosition({0, photo.localPosition().y, 0});
        tween(photo).punchScale({.x = 0.05f, .y = 0.05f}).time(0.4f);
        return;
    }
    at_ = to;
    show();
    stopTweens(photo);
    // The new photo slides in from the side the finger sent the old one.
    photo.setLocalPosition({by > 0 ? 3.0f : -3.0f, photo.localPosition().y, 0});
    tween(photo).moveTo({.x = 0}).time(kTurnSeconds).ease(Easing::easeOutCubic);
    if (AudioSource* a = photo.tryAudio()) a->play();
}

void Album::Album_PhotoBtnAction() {
    // A dx_ of 0.1 is under kTapSlop and turns the photo, 0.5 does not; wrap leads from the oldest
    // picture back to the newest.
    if (std::fabs(dx_) < kTapSlop) turn(1, true);
}

void Album::Album_DeleteBtnAction() {
    PictureShelf* shelf = runtime().services().pictures;
    // The copied list stays as it is here; update() reloads it once the shelf's change count
    // moves. An empty album fails the bound check, as 0 < 0 is false.
    if (shelf && at_ < static_cast<int>(pictures_.size())) shelf->remove(pictures_[static_cast<std::size_t>(at_)]);
}

float Album::fingerX() const {
    Vec2 s = runtime().pointerScreen();
    return runtime().camera().screenToWorld({s.x, s.y, 0}).x;
}

void Album::update() {
    if (!open_) return;
    // A grown-up removed a picture (or a new one came): the wall shows what is there now.
    if (PictureShelf* shelf = runtime().services().pictures; shelf && shelf->changes() != changes_) {
        reload();
        show();
    }
    Runtime& rt = runtime();
    const bool down = rt.pointerDown();
    GameObject* pressed = rt.pressedObject();
    if (down && !wasDown_) {
        dragging_ = pressed && (pressed->name() == "Album_Photo" || pressed->name() == "Album_Backdrop");
        pressX_ = fingerX();
        dx_ = 0;
    }
    if (down && dragging_) {
        dx_ = fingerX() - pressX_;
        GameObject& photo = find("Album_Photo");
        stopTweens(photo);
        photo.setLocalPosition({dx_, photo.localPosition().y, 0});
    }
    if (!down && wasDown_ && dragging_) {
        dragging_ = false;
        GameObject& photo = find("Album_Photo");
        // A finger moving left gives a negative dx_ and the older picture: -1.2 calls turn(1),
        // while -0.6 only springs back.
        if (std::fabs(dx_) >= kSwipe) {
            turn(dx_ < 0 ? 1 : -1);
        } else if (std::fabs(photo.localPosition().x) > 1e-4f) {
            tween(photo).moveTo({.x = 0}).time(0.2f).ease(Easing::easeOutBack);
        }
        dx_ = 0;
    }
    wasDown_ = down;
}

AlbumState albumShows(Runtime& rt) {
    if (GameObject* o = rt.tryFind("Album"))
        if (Album* album = o->tryGet<Album>(); album && album->open())
            return {true, static_cast<int>(album->pictures().size()), album->at(),
                    album->at() < static_cast<int>(album->pictures().size())
                        ? album->pictures()[static_cast<std::size_t>(album->at())]
                        : std::string()};
    PictureShelf* shelf = rt.services().pictures;
    return {false, shelf ? static_cast<int>(shelf->pictures().size()) : 0, 0, {}};
}

}  // namespace pf
