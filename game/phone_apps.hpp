// The fixed phone works: the icons on its lit screen ("App_Xylophone",
// "App_Paint", "App_Call") open a toy app on the phone's own screen, and the
// home key drawn on the phone closes it. No words; every sound is a clip of
// the game's sound book.
//   - the xylophone: bars that sound when a finger lands on them or sweeps over them;
//   - finger paint: pots to pick a colour, the screen to paint on, a sponge to wipe;
//   - the call: a friendly face rings, answers with a babble and laughs when tapped.
// While an app is open the whole screen ("AppScreen") takes the finger, so a
// tap there always gets an answer (the nearest bar, a dab of paint, a laugh).
// Every control is a button, so the focus, the switch and the hint reach it as
// they reach every other button.
//
//   openPhoneApp(rt);   // "Xylophone", "Paint", "Call", or null
#pragma once

#include <vector>

#include "platform/component.hpp"
#include "platform/math.hpp"

namespace pf {

class Runtime;

class PhoneApps : public Script<PhoneApps> {
public:
    static constexpr const char* kTypeName = "PhoneApps";
    static constexpr int kMaxDots = 1500;        // paint dots kept; past it the oldest is laid again
    static constexpr float kDotSpacing = 0.04f;  // world units between the dots of a stroke
    static constexpr int kTalkFrames = 7;
    static constexpr float kOpenSeconds = 0.25f;   // an app grows out of its icon
    static constexpr float kHomeKeyDelay = 0.35f;  // then the home key lights up        // the face's mouth opens and shuts at this pace while it babbles

    enum class App { none, xylophone, paint, call };

    static void bind(Methods<PhoneApps>& m);
    void start() override;
    void update() override;

    void open(App app);
    void close();
    void Phone_HomeKeyBtnAction() { close(); }
    void AppScreenBtnAction();
    void XyloBarBtnAction(int bar);
    void PaintPotBtnAction(int pot);
    void Paint_WipeBtnAction();
    void Call_AnswerBtnAction() { answer(); }
    void Call_FaceBtnAction();

    App app() const { return app_; }
    const char* appName() const;  // null while none is open
    int paintDots() const { return static_cast<int>(dots_.size()); }
    int paintColour() const { return colour_; }
    bool ringing() const { return ringing_; }

private:
    void strike(int bar);
    int barUnder(Vec2 screen) const;
    int nearestBar(float y) const;
    void paintTo(Vec3 at, bool newStroke);
    void layDot(Vec3 at);
    void ring();
    void answer();
    void laugh();
    void talk();
    Vec3 pointerWorld() const;

    App app_ = App::none;
    int colour_ = 0;               // the pot picked
    bool wasDown_ = false;
    bool pressAnswered_ = false;   // this press already got its answer (a strike, a dab, a laugh)
    int lastBar_ = -1;             // the bar the finger is on, so a sweep sounds each bar once
    bool stroke_ = false;          // a stroke is being painted
    Vec3 lastDot_;
    std::vector<GameObject*> dots_;  // children of "PaintDots", which die with the scene as this does
    std::size_t nextReuse_ = 0;
    bool ringing_ = false;
    long talkFrame_ = 0;
};

// The app open on the result screen's phone, or null.
const char* openPhoneApp(const Runtime& rt);

}  // namespace pf
