// The result screen's camera button: hides the buttons, saves the screen to
// "screenshot.png" in the data folder, and once the picture is written flashes
// the screen with a shutter sound and brings the buttons back.
#pragma once

#include <memory>

#include "platform/component.hpp"

namespace pf {

class CaptureScrn : public Script<CaptureScrn> {
public:
    static constexpr const char* kTypeName = "CaptureScrn";
    static constexpr float kFlashSeconds = 0.35f;  // the white flash fading out

    static void bind(Methods<CaptureScrn>& m);
    void start() override;

    void CaptureButtonUp() { CaptureScreen(); }
    void CaptureScreen();
    void disableButtons();
    void enableButtons();

    GameObject* BtnHome = nullptr;  // the "buttons" group

private:
    void pictureTaken(const std::string& error);
    Routine flash();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a late completion finds it gone with the scene
};

}  // namespace pf
