/*
 * Runs three toy apps on one shared screen, one open at a time. Button handlers, bound by name,
 * open the apps and work their keys, while update() follows the finger each frame so that bars and
 * paint answer during the press. The two paths share pressAnswered_: update() sets it when it has
 * answered a press, and the handlers of the screen and the bars use it up, so one press is not
 * answered twice. open() first goes through close() when an app is up, which stops sounds and
 * tweens and hides everything before the next app is shown.
 */
#include "game/phone_apps.hpp"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/object.hpp"
#include "platform/runtime.hpp"
#include "platform/tween.hpp"

namespace pf {

namespace {

struct AppRow {
    PhoneApps::App app;
    const char* name;   // the dump's name; the icon is "App_" + name
    const char* group;  // the app's objects, shown while it is open
    Rgba screen;        // the tint of the app's screen
};

constexpr AppRow kApps[] = {
    {PhoneApps::App::xylophone, "Xylophone", "XyloApp", {1.0f, 0.96f, 0.84f, 1}},
    {PhoneApps::App::paint, "Paint", "PaintApp", {1, 1, 1, 1}},
    {PhoneApps::App::call, "Call", "CallApp", {0.84f, 0.95f, 1.0f, 1}},
};

constexpr const char* kBars[] = {"Xylo_Bar1", "Xylo_Bar2", "Xylo_Bar3", "Xylo_Bar4", "Xylo_Bar5", "Xylo_Bar6"};

struct Pot {
    const char* object;
    Rgba colour;
};

constexpr Pot kPots[] = {
    {"Paint_Red", {0.937f, 0.278f, 0.435f, 1}},   {"Paint_Yellow", {1.0f, 0.820f, 0.400f, 1}},
    {"Paint_Green", {0.314f, 0.788f, 0.443f, 1}}, {"Paint_Blue", {0.298f, 0.788f, 0.941f, 1}},
    {"Paint_Violet", {0.608f, 0.365f, 0.898f, 1}},
};

// Where paint goes: the whole of the phone's screen, under the pots, in world units.
constexpr float kCanvasLeft = -1.0f, kCanvasRight = 1.0f, kCanvasBottom = -0.88f, kCanvasTop = 2.16f;
constexpr float kDotScale = 0.9f;  // apps/paint_dot.svg is 0.16 units across
constexpr int kDotOrder = 9;

// App::none has no row, so it gives null; appName() passes that on as "no app open".
const AppRow* rowOf(PhoneApps::App app) {
    for (const AppRow& r : kApps)
        if (r.app == app) return &r;
    return nullptr;
}

// Hiding is a scale of zero: the object stays in the scene and find() still reaches it when an app
// opens.
void show(GameObject& o, bool on) { o.setLocalScale(on ? Vec3{1, 1, 1} : Vec3{0, 0, 0}); }

bool onCanvas(Vec3 p) { return p.x >= kCanvasLeft && p.x <= kCanvasRight && p.y >= kCanvasBottom && p.y <= kCanvasTop; }

}  // namespace

void PhoneApps::bind(Methods<PhoneApps>& m) {
    for (const AppRow& r : kApps) {
        // The handler outlives the loop, so it captures its own copy of the app; the bars and pots
        // below capture their index the same way.
        const App app = r.app;
        m.on(std::string("App_") + r.name + "BtnAction", std::function<void(PhoneApps&)>([app](PhoneApps& p) { p.open(app); }));
    }
    for (int i = 0; i < static_cast<int>(std::size(kBars)); ++i)
        m.on(std::string(kBars[i]) + "BtnAction",
             std::function<void(PhoneApps&)>([i](PhoneApps& p) { p.XyloBarBtnAction(i); }));
    for (int i = 0; i < static_cast<int>(std::size(kPots)); ++i)
        m.on(std::string(kPots[i].object) + "BtnAction",
             std::function<void(PhoneApps&)>([i](PhoneApps& p) { p.PaintPotBtnAction(i); }));
    m.on("Phone_HomeKeyBtnAction", &PhoneApps::Phone_HomeKeyBtnAction);
    m.on("AppScreenBtnAction", &PhoneApps::AppScreenBtnAction);
    m.on("Paint_WipeBtnAction", &PhoneApps::Paint_WipeBtnAction);
    m.on("Call_AnswerBtnAction", &PhoneApps::Call_AnswerBtnAction);
    m.on("Call_FaceBtnAction", &PhoneApps::Call_FaceBtnAction);
}

// Whatever the scene laid out, it begins with all the apps, the screen and the home key hidden.
void PhoneApps::start() { close(); }

const char* PhoneApps::appName() const {
    const AppRow* r = rowOf(app_);
    return r ? r->name : nullptr;
}

void PhoneApps::open(App app) {
    if (app_ != App::none) close();
    const AppRow* r = rowOf(app);
    if (!r) return;
    app_ = app;
    GameObject& screen = find("AppScreen");
    screen.sprite().color = r->screen;
    screen.setLocalScale({0.2f, 0.2f, 1});
    tween(screen).scaleTo({.x = 1, .y = 1}).time(kOpenSeconds).ease(Easing::easeOutBack);
    show(find(r->group), true);
    GameObject& group = find(r->group);
    group.setLocalScale({0.2f, 0.2f, 1});
    tween(group).scaleTo({.x = 1, .y = 1}).time(kOpenSeconds).ease(Easing::easeOutBack);
    // The way out comes once the app is up, so the focus lands on the app's own keys first.
    GameObject& home = find("Phone_HomeKey");
    home.setLocalScale({0, 0, 0});
    tween(home).scaleTo({.x = 1, .y = 1}).time(0.2f).delay(kHomeKeyDelay).ease(Easing::easeOutBack);
    // colour_ outlives close(), so the last pot is chosen again and the ring stands on the colour
    // that will be painted.
    if (app == App::paint) PaintPotBtnAction(colour_);
    if (app == App::call) ring();
}

// Also runs from start(), when nothing is open yet. The dots are left alone, so a painting lasts
// until it is wiped.
void PhoneApps::close() {
    if (GameObject* a = tryFind("CallApp"); a && a->tryAudio()) a->audio().stop();
    if (GameObject* f = tryFind("Call_Face"); f && f->tryAudio()) f->audio().stop();
    ringing_ = false;
    app_ = App::none;
    stroke_ = false;
    lastBar_ = -1;
    for (const AppRow& r : kApps) {
        GameObject& group = find(r.group);
        // Tweens stop before the scale is set; a pop still running would make the group grow back.
        // The same goes for the screen and the home key, whose tween may still be in its delay.
        stopTweens(group);
        show(group, false);
    }
    GameObject& screen = find("AppScreen");
    stopTweens(screen);
    show(screen, false);
    GameObject& home = find("Phone_HomeKey");
    stopTweens(home);
    show(home, false);
}

Vec3 PhoneApps::pointerWorld() const {
    Vec2 s = runtime().pointerScreen();
    return runtime().camera().screenToWorld({s.x, s.y, 0});
}

// Follows the finger itself, so a sweep over the bars and a stroke of paint are
// answered on every frame, not only on the release a button hears.
void PhoneApps::update() {
    Runtime& rt = runtime();
    if (app_ == App::call) talk();
    const bool down = rt.pointerDown();
    const bool newPress = down && !wasDown_;
    // Updated ahead of the early returns, so a finger already down when an app opens does not
    // count as a new press.
    wasDown_ = down;
    if (!down) {
        // A button's handler has to run before this on the release frame; otherwise it finds the
        // flag cleared and answers the press again.
        pressAnswered_ = false;
        lastBar_ = -1;
        stroke_ = false;
        return;
    }
    if (app_ == App::none) return;
    GameObject* pressed = rt.pressedObject();
    if (!pressed) return;
    GameObject* screen = tryFind("AppScreen");
    if (app_ == App::xylophone) {
        int bar = barUnder(rt.pointerScreen());
        // A press in a gap between bars takes the nearest one, but only at its start, so a sweep
        // across the gaps strikes nothing extra.
        if (newPress && bar < 0 && pressed == screen) bar = nearestBar(pointerWorld().y);
        // A bar sounds once each time the finger comes onto it. Resting on bar 2 strikes once;
        // going from bar 2 to a gap and back makes lastBar_ 2, -1, 2 and strikes twice.
        if (bar >= 0 && bar != lastBar_) {
            strike(bar);
            pressAnswered_ = true;
        }
        lastBar_ = bar;
    } else if (app_ == App::paint) {
        if (pressed != screen) return;
        Vec3 at = pointerWorld();
        if (!onCanvas(at)) {
            // Leaving the canvas ends the stroke, so coming back starts with a fresh dot and draws
            // no line from where the finger left.
            stroke_ = false;
            return;
        }
        paintTo(at, !stroke_);
        stroke_ = true;
        pressAnswered_ = true;
    } else if (app_ == App::call && newPress && pressed == screen) {
        Call_FaceBtnAction();
        pressAnswered_ = true;
    }
}

void PhoneApps::talk() {
    GameObject* face = tryFind("Call_Face");
    if (!face || !face->tryAudio()) return;
    const bool babbling = face->audio().isPlaying();
    // The frame count moves on only while the voice plays. Frames 0 to kTalkFrames - 1 show the
    // open mouth, the next kTalkFrames the closed one, and so on; when the sound ends the mouth is
    // closed.
    const bool open = babbling && (talkFrame_++ / kTalkFrames) % 2 == 0;
    const char* look = open ? "call_face_talk" : "call_face";
    if (face->sprite().name() != look) face->sprite().setSprite(look);
}

int PhoneApps::barUnder(Vec2 screen) const {
    GameObject* o = runtime().objectAt(screen);
    if (!o) return -1;
    for (int i = 0; i < static_cast<int>(std::size(kBars)); ++i)
        if (o->name() == kBars[i]) return i;
    return -1;
}

// Compares height only, so a press far to the side still finds a bar. On a tie the earlier bar in
// kBars wins.
int PhoneApps::nearestBar(float y) const {
    int best = -1;
    float bestD = 1e9f;
    for (int i = 0; i < static_cast<int>(std::size(kBars)); ++i) {
        float d = std::fabs(find(kBars[i]).position().y - y);
        if (d < bestD) best = i, bestD = d;
    }
    return best;
}

void PhoneApps::strike(int bar) {
    GameObject& b = find(kBars[bar]);
    b.audio().play();
    tween(b).punchScale({.x = 0.12f, .y = 0.35f}).time(0.35f);
}

// A tap that came and went within one frame, or one the finger's own follow did not answer.
void PhoneApps::AppScreenBtnAction() {
    // The exchange clears the flag as it reads it, so it silences one release and not the next.
    if (std::exchange(pressAnswered_, false)) return;
    Vec3 at = pointerWorld();
    if (app_ == App::xylophone) strike(nearestBar(at.y));
    if (app_ == App::paint && onCanvas(at)) paintTo(at, true);
    if (app_ == App::call) Call_FaceBtnAction();
}

void PhoneApps::XyloBarBtnAction(int bar) {
    if (!std::exchange(pressAnswered_, false)) strike(bar);
}

void PhoneApps::PaintPotBtnAction(int pot) {
    colour_ = pot;
    GameObject& p = find(kPots[pot].object);
    GameObject& ring = find("Paint_Chosen");
    ring.setPosition({p.position().x, p.position().y, ring.position().z});
    tween(p).punchScale({.x = 0.3f, .y = 0.3f}).time(0.4f);
    if (AudioSource* a = p.tryAudio()) a->play();
}

void PhoneApps::paintTo(Vec3 at, bool newStroke) {
    if (newStroke) {
        layDot(at);
        lastDot_ = at;
        if (GameObject* c = tryFind("PaintDots"); c && c->tryAudio()) c->audio().play();
        return;
    }
    Vec3 d = at - lastDot_;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Whole spacings only, with the rest carried over. A move of 2.5 spacings lays dots at 1 and 2
    // and leaves lastDot_ at 2, so the remaining half counts towards the next frame. A finger at
    // rest gives 0 steps, and the divisions by len are not reached.
    int steps = static_cast<int>(len / kDotSpacing);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) * kDotSpacing / len;
        layDot({lastDot_.x + d.x * t, lastDot_.y + d.y * t, 0});
    }
    if (steps > 0) lastDot_ = {lastDot_.x + d.x * (steps * kDotSpacing / len), lastDot_.y + d.y * (steps * kDotSpacing / len), 0};
}

// Makes dots up to kMaxDots, then moves the old ones in turn, oldest first, so a long painting
// loses its beginning and the object count stays bounded.
void PhoneApps::layDot(Vec3 at) {
    GameObject* dot = nullptr;
    if (static_cast<int>(dots_.size()) < kMaxDots) {
        dot = &runtime().createObject("PaintDot", &find("PaintDots"));
        dot->addSprite().collection = "apps";
        dot->sprite().setSprite("paint_dot");
        dot->sprite().scale = kDotScale;
        dot->addRenderer().sortingOrder = kDotOrder;
        dots_.push_back(dot);
    } else {
        dot = dots_[nextReuse_];
        nextReuse_ = (nextReuse_ + 1) % dots_.size();
    }
    dot->setPosition({at.x, at.y, 0});
    dot->sprite().color = kPots[colour_].colour;
}

void PhoneApps::Paint_WipeBtnAction() {
    for (GameObject* d : dots_) runtime().destroy(*d);
    // dots_ holds plain pointers to objects just destroyed, so it must be emptied before the next
    // layDot(). Reuse starts again at 0 to keep the order oldest first.
    dots_.clear();
    nextReuse_ = 0;
    GameObject& w = find("Paint_Wipe");
    tween(w).punchScale({.x = 0.4f, .y = 0.4f}).time(0.5f);
    if (AudioSource* a = w.tryAudio()) a->play();
}

void PhoneApps::ring() {
    ringing_ = true;
    find("CallApp").audio().play();
    GameObject& face = find("Call_Face");
    face.sprite().setSprite("call_face");
    face.setLocalEulerAngles({0, 0, -8});
    // Swings between -8 and 8 degrees without end; this loop and the answer key's pulse go on
    // until answer() stops them.
    tween(face).rotateTo({.z = 8}).time(0.12f).ease(Easing::easeInOutSine).loop(TweenLoop::pingPong);
    GameObject& answer = find("Call_Answer");
    show(answer, true);
    tween(answer).punchScale({.x = 0.2f, .y = 0.2f}).time(0.8f).loop(TweenLoop::loop);
}

void PhoneApps::answer() {
    // Once the call is taken, answering again only makes the face laugh.
    if (!ringing_) return laugh();
    ringing_ = false;
    find("CallApp").audio().stop();
    GameObject& face = find("Call_Face");
    stopTweens(face);
    face.setLocalEulerAngles({0, 0, 0});
    GameObject& a = find("Call_Answer");
    // The endless pulse has to stop before the key is hidden, or it would go on changing the
    // scale.
    stopTweens(a);
    show(a, false);
    face.audio().clip = "call_babble";
    face.audio().play();
    // From 0 the babble begins with the mouth open.
    talkFrame_ = 0;
}

void PhoneApps::laugh() {
    GameObject& face = find("Call_Face");
    tween(face).punchScale({.x = 0.25f, .y = 0.25f}).time(0.5f);
    face.audio().stop();
    // Swaps the clip at each tap: after the first babble comes a giggle, then a babble again.
    face.audio().clip = face.audio().clip == "call_babble" ? "call_giggle" : "call_babble";
    face.audio().play();
}

void PhoneApps::Call_FaceBtnAction() {
    if (app_ != App::call) return;
    if (ringing_) answer();
    else laugh();
}

// Null when the scene has no PhoneApps object, when the object lacks the script, or when no app is
// open.
const char* openPhoneApp(const Runtime& rt) {
    GameObject* o = rt.tryFind("PhoneApps");
    PhoneApps* apps = o ? o->tryGet<PhoneApps>() : nullptr;
    return apps ? apps->appName() : nullptr;
}

}  // namespace pf
