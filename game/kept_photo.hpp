// The picture the child kept, shown landing: once the camera's flash has
// faded, a photo of the phone pops up where the phone is and flies into the
// album in the corner ("AlbumCorner"), which bounces and chimes as it takes it.
// Decoration only: the buttons are back whatever it does.
#pragma once

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace pf {

class KeptPhoto : public Script<KeptPhoto> {
public:
    static constexpr const char* kTypeName = "KeptPhoto";
    static constexpr float kPopSeconds = 0.3f;   // the photo grows out of the phone
    static constexpr float kShowSeconds = 0.5f;  // and is held up to be seen
    static constexpr float kFlySeconds = 0.7f;   // then flies into the album
    static constexpr Vec2 kPictureSize{1.6f, 0.9f};  // the picture on the photo, before the photo's own scale

    static void bind(Methods<KeptPhoto>& m);
    void Land();
    bool flying() const { return flying_; }

private:
    Routine land();
    bool flying_ = false;
};

}  // namespace pf
