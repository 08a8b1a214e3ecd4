/*
 * Builds small scenes in a Runtime, turns them into a DrawList with buildDrawList and reads the
 * items back, so the order, transform and look of what would be drawn are checked without a
 * window. The same scenes go through wantedArt, which gathers the collections and images they
 * need, split into shown and hidden ones. The grown-up gate is tested without a runtime: it is
 * driven from closed to lock to sum, and addGateOverlay puts its panel into a list at each stage.
 * The art library has to be set on a runtime before its sprites are made.
 */
#include "platform/draw_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/gate.hpp"
#include "app/core/gate_overlay.hpp"
#include "platform/art.hpp"
#include "platform/particles.hpp"
#include "platform/runtime.hpp"

namespace pf {
namespace {

// The art is read from the source tree's assets. It is declared before rt, which is given a
// pointer to it, so it is destroyed after rt.
struct DrawListTest : ::testing::Test {
    ArtLibrary art{std::filesystem::path(PF_SOURCE_DIR) / "assets" / "art"};
    Runtime rt;
    void SetUp() override { rt.setArt(&art); }
    // x tells the objects apart in the list.
    GameObject& sprite(float x, int order, float z = 0) {
        // Each object starts with the same picture, menu/play; a test that needs another one
        // changes it on the returned object.
        GameObject& o = rt.createObject("S");
        o.addSprite().collection = "menu";
        o.sprite().setSprite("play");
        o.addRenderer().sortingOrder = order;
        o.setLocalPosition({x, 0, z});
        return o;
    }
};

TEST_F(DrawListTest, ItemsComeInSortingOrderThenFurtherFirstThenSceneOrder) {
    // Sorting order decides first: 4 and 5 (order 0), then 2 and 3 (order 1), then 1 (order 2).
    // Within order 1 the larger z counts as further, so 3 at z 5 precedes 2 at z -1; 4 and 5 tie
    // on both and keep their creation order.
    sprite(1, 2);
    sprite(2, 1, -1);
    sprite(3, 1, 5);
    sprite(4, 0);
    sprite(5, 0);
    DrawList list;
    buildDrawList(rt, list);
    std::vector<float> order;
    for (const DrawItem& item : list.items) order.push_back(item.world.tx);
    EXPECT_EQ(order, (std::vector<float>{4, 5, 3, 2, 1}));
}

TEST_F(DrawListTest, OnlyActiveVisibleObjectsAreListedWithTheirLook) {
    struct Case {
        const char* name;
        // Applied once the sprite and renderer are in place, so each case differs from "as placed"
        // by this one change.
        void (*change)(GameObject&);
        std::size_t items;
    };
    for (const Case& c : std::vector<Case>{
             {"as placed", [](GameObject&) {}, 1},
             {"inactive", [](GameObject& o) { o.setActive(false); }, 0},
             {"fully faded", [](GameObject& o) { o.sprite().color.a = 0; }, 0},
             {"with a label", [](GameObject& o) { o.addText().text = "7"; }, 2},
             {"with particles not yet playing", [](GameObject& o) { o.addParticles(); }, 1},
         }) {
        SCOPED_TRACE(c.name);
        // A runtime for each case, so that the item count covers just the one object.
        Runtime local;
        local.setArt(&art);
        GameObject& o = local.createObject("A");
        o.addSprite().collection = "menu";
        o.sprite().setSprite("play");
        o.addRenderer();
        c.change(o);
        DrawList list;
        buildDrawList(local, list);
        EXPECT_EQ(list.items.size(), c.items);
    }
}

TEST_F(DrawListTest, ASpriteCarriesItsWorldTransformSizeTintFlipAndPressedShade) {
    GameObject& o = sprite(0, 0);
    o.setLocalPosition({1, 2, 0});
    o.setLocalScale({2, 3, 1});
    // The sprite's own scale goes into the item's size, while the object's scale (2, 3) stays in
    // the world matrix as a and d. Applying either in both places would scale the picture twice.
    o.sprite().scale = 0.5f;
    o.sprite().flipX = true;
    o.sprite().color = {1, 0, 0, 0.5f};
    // A pressed button is darkened through shade, apart from the tint, whose alpha must still be
    // 0.5.
    o.addButton().pressed = true;
    DrawList list;
    buildDrawList(rt, list);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    EXPECT_EQ(item.kind, DrawItem::Kind::sprite);
    EXPECT_EQ(item.collection, "menu");
    EXPECT_EQ(item.world.tx, 1);
    EXPECT_EQ(item.world.ty, 2);
    EXPECT_EQ(item.world.a, 2);
    EXPECT_EQ(item.world.d, 3);
    EXPECT_FLOAT_EQ(item.size.x, o.sprite().size().x * 0.5f);
    EXPECT_TRUE(item.flipX);
    EXPECT_EQ(item.tint.a, 0.5f);
    EXPECT_LT(item.shade, 1.0f);
}

TEST_F(DrawListTest, TheWantedArtHasEachCollectionOnceForEachScaleHiddenObjectsToo) {
    sprite(1, 0);
    sprite(2, 0);
    sprite(3, 0).setActive(false);  // a script may show it any frame
    GameObject& off = sprite(6, 0);
    // Nothing else uses "rateus", so it ends up in the hidden list. The inactive object above
    // shares menu/play with visible ones and is therefore not listed as hidden.
    off.setActive(false);
    off.sprite().setSprite("rateus");
    GameObject& wall = sprite(7, 0);  // a wall kept at scale zero until it opens
    wall.sprite().setSprite("title");
    // Still active, but with nothing to see at scale zero, so "title" counts as hidden just like
    // the inactive object's picture.
    wall.setLocalScale({0, 0, 0});
    // A different sprite scale needs its own entry, so menu and menu/play are each wanted at 1 and
    // again at 2.
    sprite(4, 0).sprite().scale = 2;
    GameObject& other = sprite(5, 0);
    other.sprite().collection = "common";
    ArtWants wants;
    wantedArt(rt, wants);
    // Asking again for a collection already wanted adds no second entry but marks the existing one
    // whole; the collections that come only from sprites stay partial.
    wants.collection("common");  // an overlay's, already there
    std::vector<std::pair<std::string, float>> got;
    for (const ArtWants::Collection& c : wants.collections) got.emplace_back(std::string(c.name), c.scale);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{{"menu", 1}, {"menu", 2}, {"common", 1}}));
    std::vector<bool> whole;
    for (const ArtWants::Collection& c : wants.collections) whole.push_back(c.whole);
    EXPECT_EQ(whole, (std::vector<bool>{false, false, true})) << "only the overlay's is wanted whole";
    std::vector<std::pair<std::string, float>> images;
    for (const ArtWants::Image& i : wants.images) images.emplace_back(std::string(i.collection) + "/" + std::string(i.name), i.scale);
    EXPECT_EQ(images, (std::vector<std::pair<std::string, float>>{{"menu/play", 1}, {"menu/play", 2}, {"common/play", 1}}));
    std::vector<std::string> hidden;
    for (const ArtWants::Image& i : wants.hidden) hidden.push_back(std::string(i.collection) + "/" + std::string(i.name));
    EXPECT_EQ(hidden, (std::vector<std::string>{"menu/rateus", "menu/title"})) << "a hidden one also shown is shown";
    EXPECT_TRUE(wants.particles.empty());
}

TEST(GateOverlay, ShowsNothingClosedThenTheLockRingOrTheSumOnADimmedView) {
    DrawList list;
    GrownUpGate gate(7);
    addGateOverlay(gate, list);
    EXPECT_TRUE(list.items.empty());

    gate.open(Unlock::store, "https://example.org/");
    addGateOverlay(gate, list);
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.front().kind, DrawItem::Kind::fill) << "the view is dimmed under the panel";
    int dots = 0;
    for (const DrawItem& item : list.items) dots += item.name == "answer";
    EXPECT_EQ(dots, 20) << "the lock's ring";

    // Holding the button for 130 steps of 1/60 s, about 2.17 s, and then letting go on the same
    // spot leads from the lock to the sum.
    gate.press(GrownUpGate::holdButton().centre);
    for (int i = 0; i < 130; ++i) gate.step(1.0f / 60);
    gate.release(GrownUpGate::holdButton().centre);
    ASSERT_EQ(gate.state(), GrownUpGate::State::answer);
    // Without this the lock's items would still be in the list and mix with those of the sum.
    list.clear();
    addGateOverlay(gate, list);
    std::vector<std::string> texts;
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::text) texts.push_back(item.name);
    // One title, one question and ten digits make 12, in that order, so the key for digit d is at
    // index 2 + d.
    ASSERT_EQ(texts.size(), 12u) << "what it unlocks, the sum and ten digit keys";
    EXPECT_EQ(texts[0], gate.title());
    EXPECT_EQ(texts[1], gate.question());
    for (int d = 0; d < 10; ++d) EXPECT_EQ(texts[2 + d], std::to_string(d));
    int ticks = 0;
    for (const DrawItem& item : list.items) ticks += item.name == "enter";
    EXPECT_EQ(ticks, 1) << "the tick is a picture, not a word";
}

TEST_F(DrawListTest, AButtonShowsWhetherItCanBeUsedWasUsedOrWasChosen) {
    rt.setButtonMarks({"common", "tick", "glow"});
    struct Case {
        const char* name;
        // The used flag changes the look only while the button is disabled: enabled again, it is
        // drawn as a plain usable one. Disabled and unused, it is dimmed whichever UsedLook it
        // has.
        bool enabled, used;
        SpriteButton::UsedLook look;
        // The order shows the layering: the tick comes after the button and so lies over it, while
        // the glow comes before and lies under it.
        std::vector<std::string> art;  // names drawn, in order
        float alpha, shade, lift;
    };
    using L = SpriteButton::UsedLook;
    for (const Case& c : std::vector<Case>{
             {"usable", true, false, L::tick, {"play"}, 1, 1, 0},
             {"used, then enabled again", true, true, L::tick, {"play"}, 1, 1, 0},
             {"not yet due", false, false, L::tick, {"play"}, 0.45f, 0.7f, 0},
             {"not yet due, a choice", false, false, L::chosen, {"play"}, 0.45f, 0.7f, 0},
             {"used", false, true, L::tick, {"play", "tick"}, 1, 1, 0},
             {"chosen", false, true, L::chosen, {"glow", "play"}, 1, 1, 0.18f},
         }) {
        SCOPED_TRACE(c.name);
        GameObject& o = sprite(1, 0);
        o.addCollider();
        SpriteButton& b = o.addButton();
        b.enabled = c.enabled;
        b.used = c.used;
        b.usedLook = c.look;
        DrawList list;
        buildDrawList(rt, list);
        std::vector<std::string> art;
        const DrawItem* button = nullptr;
        for (const DrawItem& item : list.items) {
            art.push_back(item.name);
            // Found by name because its index varies: the glow puts the button second for
            // "chosen", and it is first otherwise.
            if (item.name == "play") button = &item;
        }
        EXPECT_EQ(art, c.art);
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(button->tint.a, c.alpha);
        EXPECT_FLOAT_EQ(button->shade, c.shade);
        EXPECT_FLOAT_EQ(button->world.ty, c.lift);
        EXPECT_EQ(o.sprite().color.a, 1) << "the look is drawn, the sprite's own tint stays";
        // The next case places its button in the same runtime, so this one must be gone or its
        // items would be listed too.
        rt.destroy(o);
        rt.frame();
    }
}

// "Not yet": a sideways shake, easy to see on a round button, where a turn is not.
TEST_F(DrawListTest, ATappedDisabledButtonShakesSidewaysForAMomentThenStandsStill) {
    GameObject& o = sprite(0, 0);
    o.addCollider();
    o.addButton().enabled = false;
    // Builds a new list on each call and returns the transform of its first item, because the
    // shake is looked for in what is drawn.
    auto drawn = [&] {
        DrawList list;
        buildDrawList(rt, list);
        return list.items.front().world;
    };
    // Taken before the refusal is set, so this is the place the button must return to.
    const float restX = drawn().tx, restY = drawn().ty;
    // Stamps the refusal directly instead of tapping, so the shake is timed from the current
    // moment.
    o.button().refusedAt = rt.time();
    float widest = 0;
    // The widest swing is gathered over 27 frames, as the offset at a single frame may be near
    // zero. By the 28th frame the button must be exactly at rest again.
    for (int i = 0; i < 27; ++i) {
        rt.frame();
        widest = std::fmax(widest, std::fabs(drawn().tx - restX));
        EXPECT_FLOAT_EQ(drawn().rotationDegrees(), 0) << "turned, not shaken";
        EXPECT_FLOAT_EQ(drawn().ty, restY);
    }
    EXPECT_GT(widest, 0.06f);
    EXPECT_LT(widest, 0.2f);
    rt.frame();
    EXPECT_FLOAT_EQ(drawn().tx, restX);
}

}  // namespace
}  // namespace pf
