/*
 * Serves advert requests with cards drawn in the running scene, timing loads by the game clock
 * instead of waiting. A request goes through show(), which samples the present state, lets
 * cardFor() choose, logs the outcome and has putUp() build the card. The card object itself,
 * looked up by name, is the record that one is up, so no separate flag has to be cleared when it
 * closes. HouseAdvertCard, added to the card's root, reveals the close button later and destroys
 * the root when it is tapped.
 */
#include "game/house_adverts.hpp"

#include "effects/looping_effects.hpp"
#include "platform/object.hpp"
#include "platform/palette.hpp"
#include "platform/runtime.hpp"

namespace pf {

namespace {

constexpr int kCardOrder = 1000;  // above everything a scene draws

GameObject& picture(Runtime& rt, const std::string& name, GameObject* parent, const char* collection,
                    const char* sprite, Vec3 at, int order) {
    GameObject& o = rt.createObject(name, parent);
    o.setLocalPosition(at);
    Sprite& s = o.addSprite();
    s.collection = collection;
    s.setSprite(sprite);
    o.addRenderer().sortingOrder = order;
    return o;
}

}  // namespace

HouseAdverts::HouseAdverts(Runtime& rt, HouseAdvertTiming timing) : rt_(rt), timing_(timing) {
    loading_ = true;
    loadedAt_ = rt_.time() + timing_.loadSeconds;
    videoReadyAt_ = rt_.time() + timing_.videoSeconds;
    rt_.log("advert: set up, an interstitial is loading");
}

// The 1e-9 lets a clock that lands a rounding error short of the due time still count as ready.
// Without a load under way the answer is false, however old loadedAt_ is.
bool HouseAdverts::interstitialLoaded() const { return loading_ && rt_.time() + 1e-9 >= loadedAt_; }
bool HouseAdverts::videoReady() const { return rt_.time() + 1e-9 >= videoReadyAt_; }
bool HouseAdverts::cardOnScreen() const { return rt_.tryFind(kCardName) != nullptr; }

void HouseAdverts::showInterstitial() { show(AdvertRequest::showInterstitial, "show interstitial"); }
void HouseAdverts::showVideo() { show(AdvertRequest::showVideo, "show video"); }

// Restarts the wait even if an interstitial was loading or already loaded: with the default 2
// seconds, a call at 10 makes it ready at 12.
void HouseAdverts::loadInterstitial() {
    loading_ = true;
    loadedAt_ = rt_.time() + timing_.loadSeconds;
    rt_.log("advert: load interstitial: loading");
}

void HouseAdverts::show(AdvertRequest request, const char* what) {
    bool loaded = interstitialLoaded();
    bool ready = videoReady();
    bool onScreen = cardOnScreen();
    // With the default timing, an interstitial request at 1 second gets nothing, since the load
    // ends at 2 and the video is ready at 30. At 31, with the interstitial already used, the same
    // request gets the video, and the next video is ready at 61.
    AdvertCard card = cardFor(request, loaded, ready, onScreen);
    // onScreen is tested before the request kind, because a card already up is the reason for a
    // refusal whatever else is ready.
    std::string outcome = card == AdvertCard::interstitial      ? "interstitial card shown"
                          : card == AdvertCard::video           ? "video card shown"
                          : onScreen                            ? "nothing, a card is already up"
                          : request == AdvertRequest::showVideo ? "nothing, no video ready"
                                                                : "nothing loaded or ready";
    rt_.log(std::string("advert: ") + what + ": " + outcome);
    if (card == AdvertCard::none) return;
    // Showing an interstitial uses it up, and another needs loadInterstitial(); a video instead
    // starts its next wait by itself.
    if (card == AdvertCard::interstitial) loading_ = false;
    if (card == AdvertCard::video) videoReadyAt_ = rt_.time() + timing_.videoSeconds;
    putUp(card);
}

void HouseAdverts::putUp(AdvertCard card) {
    bool video = card == AdvertCard::video;
    GameObject& root =
        picture(rt_, kCardName, nullptr, "adverts", video ? "card_video" : "card_interstitial", {0, 0, 0}, kCardOrder);
    root.addCollider();  // the whole card takes the taps meant for the scene under it
    rt_.keep(root);
    rt_.setModal(&root);

    GameObject& badge = rt_.createObject("AdvertBadge", &root);
    badge.setLocalPosition({-3.42f, 2.3f, 0});
    badge.addRenderer().sortingOrder = kCardOrder + 1;
    TextLabel& label = badge.addText();
    label.text = "AD";
    label.size = 0.3f;
    label.color = palette::outline;
    label.outlineWidth = 0;

    if (video) {
        GameObject& play = picture(rt_, "AdvertPlay", &root, "adverts", "play", {-0.45f, 0.0f, 0}, kCardOrder + 2);
        play.add<ScaleBtnEffect>();
    }

    GameObject& close = picture(rt_, "AdvertClose", &root, "common", "close", {4.1f, 2.75f, 0}, kCardOrder + 3);
    // The button exists from the start at zero scale; offerClose() later finds it by name and
    // gives it its size.
    close.setLocalScale({0, 0, 0});
    close.addCollider();
    SpriteButton& b = close.addButton();
    // The tap is sent by name to the card's root, where HouseAdvertCard binds the same handler
    // string; change both together.
    b.target = kCardName;
    b.handler = "CloseBtnAction";

    root.add<HouseAdvertCard>().closeAfter = timing_.closeAfter;
}

void HouseAdvertCard::bind(Methods<HouseAdvertCard>& m) { m.on("CloseBtnAction", &HouseAdvertCard::CloseBtnAction); }

void HouseAdvertCard::start() { startRoutine(offerClose()); }

Routine HouseAdvertCard::offerClose() {
    // Suspends only this routine, so the game runs on while the close button is still hidden.
    co_await wait(closeAfter);
    GameObject& close = find("AdvertClose");
    close.setLocalScale({1.2f, 1.2f, 1});
    tween(close).punchScale({.x = 0.25f, .y = 0.25f}).time(0.6f);
}

void HouseAdvertCard::CloseBtnAction() {
    log("advert: card closed");
    runtime().destroy(gameObject());
}

}  // namespace pf
