/*
 * Takes a picture in steps: CaptureScreen() hides the buttons and asks for the capture, its
 * completion calls pictureTaken(), and that starts flash() or, on an error, only logs it. Both
 * endings call enableButtons(), so a failed or impossible capture still brings the buttons back.
 * start() must run first, as it finds the group that is switched.
 */
#include "game/capture_scrn.hpp"

#include "platform/object.hpp"
#include "platform/runtime.hpp"

namespace pf {

void CaptureScrn::bind(Methods<CaptureScrn>& m) {
    m.on("CaptureButtonUp", &CaptureScrn::CaptureButtonUp);
    m.on("CaptureScreen", &CaptureScrn::CaptureScreen);
    m.on("disableButtons", &CaptureScrn::disableButtons);
    m.on("enableButtons", &CaptureScrn::enableButtons);
}

void CaptureScrn::start() { BtnHome = &find("buttons"); }

void CaptureScrn::CaptureScreen() {
    log("hello");
    disableButtons();
    log("Inside the capture screen");
    ScreenCapture* capture = runtime().services().capture;
    // The completion may come after this script is gone, so it holds a weak pointer and tests it
    // before touching this.
    std::weak_ptr<int> alive = alive_;
    if (capture)
        capture->capture("screenshot.png", [this, alive](const std::string& error) {
            if (!alive.expired()) pictureTaken(error);
        });
    log("Application Data-->" + (capture ? capture->dataFolder() : std::string()));
    if (!capture) pictureTaken("screenshot not saved: no screen capture on this device");
}

void CaptureScrn::disableButtons() { ref(BtnHome, "BtnHome").setActive(false); }

void CaptureScrn::enableButtons() {
    log("btn visible");
    ref(BtnHome, "BtnHome").setActive(true);
}

void CaptureScrn::pictureTaken(const std::string& error) {
    runtime().guard("CaptureScrn picture taken on " + gameObject().name(), [&] {
        if (!error.empty()) {
            log(error);
            enableButtons();
            return;
        }
        startRoutine(flash());
    });
}

Routine CaptureScrn::flash() {
    // The flash is decoration: without it the buttons still come back.
    if (GameObject* f = tryFind("Flash")) {
        if (AudioSource* shutter = f->tryAudio()) shutter->play();
        f->setLocalScale({1, 1, 1});
        // Alpha falls from 1 towards 0, passing 0.5 at t = 0.175. The loop ends before it reaches
        // 0, so the zero scale below hides what is left.
        for (double t = 0; t < kFlashSeconds; t += Runtime::kFrameSeconds) {
            if (Sprite* s = f->trySprite()) s->color = {1, 1, 1, static_cast<float>(1 - t / kFlashSeconds)};
            co_await wait(Runtime::kFrameSeconds);
        }
        f->setLocalScale({0, 0, 0});
    }
    enableButtons();
    // Then the kept picture is seen landing in the album.
    if (GameObject* kept = tryFind("KeptPhoto")) sendMessage(*kept, "Land");
}

}  // namespace pf
