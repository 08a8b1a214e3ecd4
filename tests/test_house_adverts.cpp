// The game's own advert cards: what a request shows, when loads and videos are
// ready in game time, and a card that takes every tap until it is closed.
#include "game/house_adverts.hpp"
#include "tests/game_fixture.hpp"

namespace pf {
namespace {

// The helpers work on the objects in the runtime, not on the service, so they see a card whichever
// HouseAdverts put it up, `earlier` included.
struct HouseAdvertsTest : GameFixture {
    std::unique_ptr<HouseAdverts> earlier;  // puts a card up before the service under test is made

    // The card on screen: "interstitial", "video", or "" for none; fails on two.
    std::string cardUp() {
        std::string kind;
        int cards = 0;
        // The whole object list is walked instead of stopping at the first match, so that a second
        // card is counted and fails the check below.
        for (GameObject* o : rt().objects())
            if (o->name() == HouseAdverts::kCardName) {
                ++cards;
                // A sprite other than "card_video" counts as an interstitial, so a further kind of
                // card would need its own branch here.
                kind = o->sprite().name() == "card_video" ? "video" : "interstitial";
            }
        EXPECT_LE(cards, 1);
        return kind;
    }
    void takeCardsDown() {
        // Cards are destroyed while the list is being walked, which relies on destroy() leaving
        // that list intact until the loop is over.
        for (GameObject* o : rt().objects())
            if (o->name() == HouseAdverts::kCardName) rt().destroy(*o);
        rt().frame();
    }
    void closeCard() {
        // The close button takes no tap during the card's first two seconds; 2.1 seconds is just
        // past that.
        seconds(2.1);
        tap("AdvertClose");
    }
};

TEST_F(HouseAdvertsTest, ARequestShowsWhatIsLoadedOrReadyAndOneCardAtATime) {
    struct Case {
        AdvertRequest request;
        bool loaded, ready, onScreen;
        const char* shown;  // the card that comes up: "" none
        const char* line;
    };
    const AdvertRequest I = AdvertRequest::showInterstitial, V = AdvertRequest::showVideo;
    // An interstitial request prefers a loaded interstitial and falls back to a ready video, while
    // a video request has no fallback. A card already up overrides both, whatever is loaded or
    // ready.
    const Case cases[] = {
        {I, true, false, false, "interstitial", "advert: show interstitial: interstitial card shown"},
        {I, true, true, false, "interstitial", "advert: show interstitial: interstitial card shown"},
        {I, false, true, false, "video", "advert: show interstitial: video card shown"},
        {I, false, false, false, "", "advert: show interstitial: nothing loaded or ready"},
        {I, true, true, true, "", "advert: show interstitial: nothing, a card is already up"},
        {I, false, true, true, "", "advert: show interstitial: nothing, a card is already up"},
        {V, false, true, false, "video", "advert: show video: video card shown"},
        {V, true, true, false, "video", "advert: show video: video card shown"},
        {V, true, false, false, "", "advert: show video: nothing, no video ready"},
        {V, false, false, false, "", "advert: show video: nothing, no video ready"},
        {V, false, true, true, "", "advert: show video: nothing, a card is already up"},
    };
    for (const Case& c : cases) {
        // The card of the previous row is removed first, or each row after the first shown card
        // would run as if onScreen were true.
        takeCardsDown();
        if (c.onScreen) {
            // With a load time of 0 the interstitial can be shown at once, so this card is up
            // before `ads` exists.
            earlier = std::make_unique<HouseAdverts>(rt(), HouseAdvertTiming{.loadSeconds = 0});
            earlier->showInterstitial();
        }
        // No frame runs between this line and the request, so 0 seconds means available now and
        // 100 seconds means not available, without waiting for either.
        HouseAdverts ads(rt(), {.loadSeconds = c.loaded ? 0.0 : 100.0, .videoSeconds = c.ready ? 0.0 : 100.0});
        std::string before = cardUp();
        // Rows share log lines: the first two both log "interstitial card shown". The line is
        // therefore counted before and after the request, and has to grow by exactly one.
        int lines = logCount(c.line);
        c.request == I ? ads.showInterstitial() : ads.showVideo();
        std::string row = std::string(c.request == I ? "interstitial" : "video") +
                          " loaded=" + std::to_string(c.loaded) + " ready=" + std::to_string(c.ready) +
                          " onScreen=" + std::to_string(c.onScreen);
        // In the onScreen rows `shown` is "" because no new card comes up, so the check is that
        // the earlier card is still there.
        EXPECT_EQ(cardUp(), c.onScreen ? before : std::string(c.shown)) << row;
        EXPECT_EQ(logCount(c.line), lines + 1) << row;
    }
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(HouseAdvertsTest, LoadsAndVideosAreReadyAfterTheirGameTimeAndAShowUsesThemUp) {
    HouseAdverts& ads = game->useHouseAdverts({.loadSeconds = 2, .videoSeconds = 10});
    // At 60 frames a second the two-second load is due on frame 120. After 119 frames it must
    // still be missing, and the next frame completes it.
    rt().frames(2 * 60 - 1);
    EXPECT_FALSE(ads.interstitialLoaded());
    rt().frame();
    EXPECT_TRUE(ads.interstitialLoaded());
    ads.showInterstitial();
    EXPECT_EQ(cardUp(), "interstitial");
    EXPECT_FALSE(ads.interstitialLoaded()) << "shown once";
    closeCard();
    EXPECT_EQ(cardUp(), "");

    ads.loadInterstitial();
    seconds(1);
    ads.showInterstitial();
    EXPECT_EQ(cardUp(), "") << "a load takes its full time";
    seconds(1);
    // The first load has had its two seconds by now, yet asking again sets it back: nothing is
    // loaded 1.5 seconds later, and the last 0.5 completes it.
    ads.loadInterstitial();
    seconds(1.5);
    EXPECT_FALSE(ads.interstitialLoaded()) << "a new load starts over";
    seconds(0.5);
    EXPECT_TRUE(ads.interstitialLoaded());

    // This stops one frame short of ten seconds on the runtime's clock. With the clock at 8.1, for
    // example, it waits 1.9 seconds less one frame, and the next frame makes the video ready.
    seconds(10 - rt().time() - 1.0 / 60);
    EXPECT_FALSE(ads.videoReady());
    seconds(1.0 / 60);
    ads.showVideo();
    EXPECT_EQ(cardUp(), "video");
    EXPECT_FALSE(ads.videoReady());
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(HouseAdvertsTest, ACardTakesEveryTapUntilItsCloseButtonAndTheSceneGoesOnUnderIt) {
    game->useHouseAdverts({.loadSeconds = 0});
    // The test never asks for the card itself: entering scene 1 is enough to bring it up, given a
    // load that takes no time.
    ASSERT_TRUE(rt().loadSceneNow(1));
    rt().frame();
    ASSERT_EQ(cardUp(), "interstitial");
    seconds(7);
    EXPECT_EQ(object("loading").localScale(), (Vec3{0, 0, 0})) << "the loading sequence ran under the card";

    // Both taps land on the card. Mobile1 would lose its enabled state and Back_Button would leave
    // scene 1, so the checks below show that neither was reached, and that a tap beside the close
    // button does not close the card.
    tap("Mobile1");
    tap("Back_Button");
    EXPECT_TRUE(object("Mobile1").button().enabled) << "the phone under the card got the tap";
    EXPECT_EQ(rt().currentScene(), 1);
    EXPECT_EQ(logCount("advert: card closed"), 0);

    rt().loadScene(2);
    rt().frame();
    EXPECT_EQ(cardUp(), "interstitial") << "a card stays up across a scene load";
    rt().loadScene(1);
    rt().frame();
    rt().frames(2 * 60);
    tap("AdvertClose");
    EXPECT_EQ(logCount("advert: card closed"), 1);
    EXPECT_EQ(cardUp(), "");
    // Scene 1 was loaded afresh, so its loading sequence gets seven seconds again before a phone
    // is tapped.
    seconds(7);
    tap("Mobile2");
    EXPECT_EQ(GameManager::Instance().i_selectedMobile, 2) << "taps reach the scene again";
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(HouseAdvertsTest, TheCloseButtonAppearsAfterTwoSeconds) {
    HouseAdverts& ads = game->useHouseAdverts({.loadSeconds = 0});
    ads.showInterstitial();
    rt().frame();
    tap("AdvertClose");
    EXPECT_EQ(cardUp(), "interstitial") << "a hidden close button takes no tap";
    // The waiting button is an object scaled to zero, not a missing one, which is why it can be
    // looked up and tapped by name.
    EXPECT_EQ(object("AdvertClose").localScale().x, 0.0f);
    seconds(2);
    EXPECT_GT(object("AdvertClose").localScale().x, 1.0f);
    tap("AdvertClose");
    EXPECT_EQ(cardUp(), "");
    EXPECT_EQ(devices.links.opened.size(), 0u) << "a card leads nowhere";
}

}  // namespace
}  // namespace pf
