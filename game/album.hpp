// The album on the title menu: "Album_Button" opens a wall of the pictures the
// child kept, newest first, one big photo at a time with its neighbours
// peeking in at the sides. A swipe, the arrows or a tap on the photo go
// through them; the home key closes the wall. Nothing here sends or deletes a
// picture for a child: the small bin asks the device's shelf, which the app
// puts behind the grown-ups' check. The pictures come from the device
// (Services::pictures); with none, the album shows an empty frame.
//
//   albumShows(rt);   // {open, pictures, at}
#pragma once

#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace pf {

class Runtime;

class Album : public Script<Album> {
public:
    static constexpr const char* kTypeName = "Album";
    static constexpr Vec2 kPictureSize{8.0f, 4.5f};  // world units of the big photo, the screen's shape
    static constexpr float kSwipe = 1.0f;            // world units a finger moves the photo to turn it
    static constexpr float kTapSlop = 0.2f;          // a finger that moved less than this tapped
    static constexpr float kTurnSeconds = 0.3f;

    static void bind(Methods<Album>& m);
    void start() override;
    void update() override;

    void Album_ButtonBtnAction();
    void Album_CloseBtnAction();
    void Album_NextBtnAction() { turn(1); }
    void Album_PreviousBtnAction() { turn(-1); }
    void Album_PhotoBtnAction();
    void Album_DeleteBtnAction();

    bool open() const { return open_; }
    int at() const { return at_; }
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    void reload();
    void show();
    void turn(int by, bool wrap = false);
    float fingerX() const;

    bool open_ = false;
    std::vector<std::string> pictures_;
    int at_ = 0;
    long changes_ = -1;
    bool wasDown_ = false;
    bool dragging_ = false;  // a press on the photo or the wall, followed by the photo
    float pressX_ = 0;
    float dx_ = 0;
};

struct AlbumState {
    bool open = false;
    int pictures = 0;
    int at = 0;            // the big photo's place, newest first
    std::string picture;   // the big photo's file, empty for none
};
// What the album shows now; closed (or off the title menu), the pictures the device keeps.
AlbumState albumShows(Runtime& rt);

}  // namespace pf
