// The game's own advert service ("house cards"), used when adverts are on: no
// network, no link out. A card is a full-screen picture drawn from the game's
// art over whatever scene runs, kept across scene loads while it is up; taps go
// to it alone, and its close button appears after a short while.
//
//   HouseAdverts ads(game.runtime());          // set-up: an interstitial starts loading
//   game.runtime().services().adverts = &ads;
//
// Loading and readiness follow game time, so nothing ever waits and tests are exact.
// Each request and what came of it is one "advert: ..." log line.
#pragma once

#include "platform/component.hpp"
#include "platform/services.hpp"

namespace pf {

class Runtime;

enum class AdvertRequest { showInterstitial, showVideo };
enum class AdvertCard { none, interstitial, video };

// What a show request puts on screen: one card at a time; an interstitial request
// falls back to a ready video.
constexpr AdvertCard cardFor(AdvertRequest request, bool interstitialLoaded, bool videoReady, bool cardOnScreen) {
    if (cardOnScreen) return AdvertCard::none;
    if (request == AdvertRequest::showInterstitial && interstitialLoaded) return AdvertCard::interstitial;
    return videoReady ? AdvertCard::video : AdvertCard::none;
}

struct HouseAdvertTiming {
    double loadSeconds = 2;    // an interstitial's load
    double videoSeconds = 30;  // after set-up, and after each video shown, until the next video is ready
    double closeAfter = 2;     // a card's close button appears this long after the card
};

class HouseAdverts : public Adverts {
public:
    explicit HouseAdverts(Runtime& rt, HouseAdvertTiming timing = {});

    void showInterstitial() override;
    void loadInterstitial() override;
    void showVideo() override;

    bool interstitialLoaded() const;
    bool videoReady() const;
    bool cardOnScreen() const;
    const HouseAdvertTiming& timing() const { return timing_; }

    static constexpr const char* kCardName = "AdvertCard";

private:
    void show(AdvertRequest request, const char* what);
    void putUp(AdvertCard card);

    Runtime& rt_;
    HouseAdvertTiming timing_;
    bool loading_ = false;
    double loadedAt_ = 0;      // game time the interstitial being loaded is ready
    double videoReadyAt_ = 0;  // game time the next video is ready
};

// The card on screen: shows its close button after the service's delay; the button takes it down.
class HouseAdvertCard : public Script<HouseAdvertCard> {
public:
    static constexpr const char* kTypeName = "HouseAdvertCard";
    static void bind(Methods<HouseAdvertCard>& m);
    void start() override;
    void CloseBtnAction();

    double closeAfter = 2;

private:
    Routine offerClose();
};

}  // namespace pf
