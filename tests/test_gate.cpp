// The grown-up gate in front of the store pages: only a two-second hold and the
// right answer let a link through.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/core/gate.hpp"
#include "app/core/gated_links.hpp"
#include "platform/null/null_services.hpp"

namespace pf {
namespace {

constexpr float kStep = 1.0f / 60;
const std::string kUrl = "https://play.google.com/store/apps/details?id=com.phonefixer.kids";

void steps(GrownUpGate& gate, int n) {
    for (int i = 0; i < n; ++i) gate.step(kStep);
}

void tap(GrownUpGate& gate, Vec2 at) {
    gate.press(at);
    gate.release(at);
}

// Holds the padlock for the full two seconds (120 steps) and lets go.
void holdLock(GrownUpGate& gate) {
    Vec2 lock = GrownUpGate::holdButton().centre;
    gate.press(lock);
    steps(gate, 120);
    gate.release(lock);
}

int answerIndex(const GrownUpGate& gate, bool right) {
    for (int i = 0; i < 3; ++i)
        if ((gate.answers()[i] == gate.rightAnswer()) == right) return i;
    return -1;
}

TEST(GrownUpGate, HoldThenTheRightAnswerApprovesTheLinkOnce) {
    GrownUpGate gate;
    gate.open(kUrl);
    EXPECT_EQ(gate.prompt(), "For grown-ups: hold the lock");
    holdLock(gate);
    ASSERT_EQ(gate.state(), GrownUpGate::State::question);
    EXPECT_FALSE(gate.takeApproved()) << "the hold alone approves nothing";

    tap(gate, GrownUpGate::answerButton(answerIndex(gate, true)).centre);
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(gate.takeApproved(), kUrl);
    EXPECT_FALSE(gate.takeApproved()) << "the link is handed out once";
}

TEST(GrownUpGate, TheHoldIsCountedInStepsAndNeedsTheFullTwoSeconds) {
    GrownUpGate gate;
    gate.open(kUrl);
    gate.press(GrownUpGate::holdButton().centre);
    steps(gate, 119);
    EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
    EXPECT_NEAR(gate.holdProgress(), 119.0f / 120, 1e-4);
    gate.step(kStep);
    EXPECT_EQ(gate.state(), GrownUpGate::State::question);
}

TEST(GrownUpGate, LettingGoEarlyOrSlidingOffResetsTheHold) {
    struct Case {
        const char* name;
        void (*letGo)(GrownUpGate&);
    };
    const Case cases[] = {
        {"release", [](GrownUpGate& g) { g.release(GrownUpGate::holdButton().centre); }},
        {"slide off",
         [](GrownUpGate& g) {
             g.move({3, 1.5f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate;
        gate.open(kUrl);
        gate.press(GrownUpGate::holdButton().centre);
        steps(gate, 100);
        c.letGo(gate);
        EXPECT_EQ(gate.holdProgress(), 0);
        steps(gate, 60);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold) << "time without a finger on the lock counts for nothing";
        // A new hold starts from zero: 100 more steps are not enough.
        gate.press(GrownUpGate::holdButton().centre);
        steps(gate, 100);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
        steps(gate, 20);
        EXPECT_EQ(gate.state(), GrownUpGate::State::question);
    }
}

TEST(GrownUpGate, AWrongAnswerCloseOrTapOutsideCancelsAndApprovesNothing) {
    struct Case {
        const char* name;
        bool holdFirst;
        Vec2 (*where)(const GrownUpGate&);
    };
    const Case cases[] = {
        {"wrong answer", true,
         [](const GrownUpGate& g) { return GrownUpGate::answerButton(answerIndex(g, false)).centre; }},
        {"close while the lock shows", false, [](const GrownUpGate&) { return GrownUpGate::closeButton().centre; }},
        {"close while the sum shows", true, [](const GrownUpGate&) { return GrownUpGate::closeButton().centre; }},
        {"tap outside the panel", false,
         [](const GrownUpGate&) {
             return Vec2{-5.5f, -3};
         }},
        {"tap outside during the sum", true,
         [](const GrownUpGate&) {
             return Vec2{6, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate;
        gate.open(kUrl);
        if (c.holdFirst) holdLock(gate);
        tap(gate, c.where(gate));
        EXPECT_FALSE(gate.isOpen());
        EXPECT_FALSE(gate.takeApproved());
        // Opening again starts over at the padlock.
        gate.open(kUrl);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
        EXPECT_EQ(gate.holdProgress(), 0);
    }
}

TEST(GrownUpGate, TapsThatDoNotEndWhereTheyStartedDoNothing) {
    GrownUpGate gate;
    gate.open(kUrl);
    holdLock(gate);
    Vec2 right = GrownUpGate::answerButton(answerIndex(gate, true)).centre;
    // The finger that held the lock lifts over an answer: not a tap.
    gate.press(GrownUpGate::holdButton().centre);
    gate.release(right);
    // Down outside, up on the panel: not a cancel.
    gate.press({6, 3});
    gate.release({0, 1.5f});
    // Down on the panel's empty part: nothing.
    tap(gate, {-3, 1.8f});
    EXPECT_EQ(gate.state(), GrownUpGate::State::question);
    EXPECT_FALSE(gate.takeApproved());
}

TEST(GrownUpGate, TheSumUsesSmallNumbersAndOffersOneRightAnswerAmongThree) {
    GrownUpGate gate(7);
    std::set<int> rightSlots;
    for (int round = 0; round < 40; ++round) {
        gate.open(kUrl);
        holdLock(gate);
        ASSERT_GE(gate.a(), 2);
        ASSERT_LE(gate.a(), 9);
        ASSERT_GE(gate.b(), 2);
        ASSERT_LE(gate.b(), 9);
        EXPECT_EQ(gate.question(), std::to_string(gate.a()) + " + " + std::to_string(gate.b()) + " = ?");
        const auto& v = gate.answers();
        EXPECT_EQ(std::set<int>(v.begin(), v.end()).size(), 3u) << "three different numbers";
        int right = answerIndex(gate, true);
        ASSERT_GE(right, 0);
        rightSlots.insert(right);
        gate.cancel();
    }
    EXPECT_EQ(rightSlots.size(), 3u) << "the right answer is not always in the same place";
}

TEST(GrownUpGate, TheSameSeedAsksTheSameSums) {
    GrownUpGate one(99), two(99);
    for (GrownUpGate* g : {&one, &two}) {
        g->open(kUrl);
        holdLock(*g);
    }
    EXPECT_EQ(one.question(), two.question());
    EXPECT_EQ(one.answers(), two.answers());
}

TEST(GrownUpGate, ButtonsLieInsideThePanelAndDoNotOverlapEachOther) {
    for (int i = 0; i < 3; ++i) {
        GrownUpGate::Circle c = GrownUpGate::answerButton(i);
        EXPECT_TRUE(GrownUpGate::insidePanel({c.centre.x - c.radius, c.centre.y - c.radius}));
        EXPECT_TRUE(GrownUpGate::insidePanel({c.centre.x + c.radius, c.centre.y + c.radius}));
        if (i > 0) {
            GrownUpGate::Circle prev = GrownUpGate::answerButton(i - 1);
            EXPECT_GT(c.centre.x - prev.centre.x, c.radius + prev.radius);
        }
    }
    GrownUpGate::Circle lock = GrownUpGate::holdButton();
    EXPECT_TRUE(GrownUpGate::insidePanel({lock.centre.x, lock.centre.y - lock.radius}));
    EXPECT_TRUE(GrownUpGate::insidePanel({lock.centre.x, lock.centre.y + lock.radius}));
}

// The gated opener acts only on the gate's answer to its own request; a gate up for something else
// (closing a kiosk) opens nothing and says nothing about links.
TEST(GatedLinks, OpenOnlyWhatTheGateLetThroughForThem) {
    struct Case {
        const char* name;
        bool ownRequest;
        bool rightAnswer;
        std::vector<std::string> opened;
        std::vector<std::string> log;
    };
    const std::string plain = "http://example.org/";
    for (const Case& c : std::vector<Case>{
             {"let through", true, true, {kUrl}, {"link: waiting for a grown-up: " + kUrl}},
             {"a wrong answer",
              true,
              false,
              {},
              {"link: waiting for a grown-up: " + kUrl, "link: the grown-up gate closed, nothing opened"}},
             {"the gate up to close a kiosk", false, true, {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        NullLinks device;
        GrownUpGate gate(3);
        std::vector<std::string> log;
        GatedLinks links(device, &gate, [&log](const std::string& line) { log.push_back(line); });
        if (c.ownRequest)
            links.open(kUrl);
        else
            gate.open("quit");
        links.poll();
        holdLock(gate);
        links.poll();
        tap(gate, GrownUpGate::answerButton(answerIndex(gate, c.rightAnswer)).centre);
        links.poll();
        links.poll();
        EXPECT_EQ(device.opened, c.opened);
        EXPECT_EQ(log, c.log);
    }
    NullLinks device;
    GrownUpGate gate(3);
    std::vector<std::string> log;
    GatedLinks links(device, &gate, [&log](const std::string& line) { log.push_back(line); });
    links.open(plain);
    EXPECT_FALSE(gate.isOpen()) << "a link that would not open is not worth a grown-up's time";
    EXPECT_EQ(log, (std::vector<std::string>{"link: not opened, only https links open: " + plain}));
}

}  // namespace
}  // namespace pf
