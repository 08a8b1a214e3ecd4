// The grown-up gate in front of the store pages: only a two-second hold and the
// right two-digit answer let a link through; a wrong answer makes everyone wait.
#include <gtest/gtest.h>

#include <random>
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

void typeNumber(GrownUpGate& gate, int n) {
    tap(gate, GrownUpGate::keyButton(n / 10).centre);
    tap(gate, GrownUpGate::keyButton(n % 10).centre);
}

int wrongAnswer(const GrownUpGate& gate) { return gate.rightAnswer() == 99 ? 98 : gate.rightAnswer() + 1; }

TEST(GrownUpGate, HoldThenTheRightAnswerApprovesTheLinkOnce) {
    GrownUpGate gate;
    gate.open(kUrl);
    EXPECT_EQ(gate.prompt(), "For grown-ups: hold the lock");
    holdLock(gate);
    ASSERT_EQ(gate.state(), GrownUpGate::State::question);
    EXPECT_FALSE(gate.takeApproved()) << "the hold alone approves nothing";
    std::string sum = std::to_string(gate.a()) + " + " + std::to_string(gate.b()) + " = ";
    EXPECT_EQ(gate.question(), sum + "?");

    int right = gate.rightAnswer();
    tap(gate, GrownUpGate::keyButton(right / 10).centre);
    EXPECT_EQ(gate.question(), sum + std::to_string(right / 10) + "_");
    EXPECT_TRUE(gate.isOpen()) << "one digit is not an answer";
    tap(gate, GrownUpGate::keyButton(right % 10).centre);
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

TEST(GrownUpGate, HoldingOnAndOnOrTappingWhereTheLockWasTypesNothing) {
    GrownUpGate gate;
    gate.open(kUrl);
    Vec2 lock = GrownUpGate::holdButton().centre;
    gate.press(lock);
    steps(gate, 600);  // ten seconds of holding
    ASSERT_EQ(gate.state(), GrownUpGate::State::question);
    gate.release(lock);
    for (int i = 0; i < 20; ++i) tap(gate, lock);
    // Every point of the lock is free of keys.
    GrownUpGate::Circle l = GrownUpGate::holdButton();
    for (int d = 0; d < 10; ++d) {
        GrownUpGate::Circle k = GrownUpGate::keyButton(d);
        float dx = k.centre.x - l.centre.x, dy = k.centre.y - l.centre.y;
        EXPECT_GT(dx * dx + dy * dy, (k.radius + l.radius) * (k.radius + l.radius)) << "key " << d;
    }
    EXPECT_EQ(gate.state(), GrownUpGate::State::question);
    EXPECT_EQ(gate.typed(), "");
    EXPECT_FALSE(gate.takeApproved());
}

TEST(GrownUpGate, AWrongAnswerShowsAGentleSignAndAPauseThenTheLockAgainWithANewSum) {
    GrownUpGate gate(5);
    gate.open(kUrl);
    holdLock(gate);
    int firstSum = gate.a() * 100 + gate.b();
    typeNumber(gate, wrongAnswer(gate));
    ASSERT_EQ(gate.state(), GrownUpGate::State::pause);
    EXPECT_TRUE(gate.isOpen());
    EXPECT_EQ(gate.prompt(), "Not quite. Please wait a moment");
    EXPECT_FALSE(gate.takeApproved());

    // Taps on the keys, the lock or the panel during the pause do nothing.
    for (int d = 0; d < 10; ++d) tap(gate, GrownUpGate::keyButton(d).centre);
    gate.press(GrownUpGate::holdButton().centre);
    steps(gate, 239);
    EXPECT_EQ(gate.state(), GrownUpGate::State::pause) << "four seconds less a step";
    EXPECT_NEAR(gate.pauseProgress(), 239.0f / 240, 1e-3);
    gate.step(kStep);
    EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
    EXPECT_EQ(gate.holdProgress(), 0) << "a finger held through the pause does not count";
    gate.release(GrownUpGate::holdButton().centre);

    holdLock(gate);
    ASSERT_EQ(gate.state(), GrownUpGate::State::question);
    EXPECT_NE(gate.a() * 100 + gate.b(), firstSum) << "a new sum each time (for this seed)";
    typeNumber(gate, gate.rightAnswer());
    EXPECT_EQ(gate.takeApproved(), kUrl);
}

TEST(GrownUpGate, ClosingTheGateDoesNotCutThePauseShort) {
    GrownUpGate gate(5);
    gate.open(kUrl);
    holdLock(gate);
    typeNumber(gate, wrongAnswer(gate));
    steps(gate, 60);
    tap(gate, GrownUpGate::closeButton().centre);
    EXPECT_FALSE(gate.isOpen());
    gate.open(kUrl);
    EXPECT_EQ(gate.state(), GrownUpGate::State::pause) << "the rest of the pause comes first";
    steps(gate, 180);
    EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
}

TEST(GrownUpGate, CloseOrTapOutsideCancelsAndApprovesNothing) {
    struct Case {
        const char* name;
        bool holdFirst;
        Vec2 where;
    };
    const Case cases[] = {
        {"close while the lock shows", false, GrownUpGate::closeButton().centre},
        {"close while the sum shows", true, GrownUpGate::closeButton().centre},
        {"tap outside the panel", false, {-5.5f, -3}},
        {"tap outside during the sum", true, {6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate;
        gate.open(kUrl);
        if (c.holdFirst) {
            holdLock(gate);
            tap(gate, GrownUpGate::keyButton(gate.rightAnswer() / 10).centre);
        }
        tap(gate, c.where);
        EXPECT_FALSE(gate.isOpen());
        EXPECT_FALSE(gate.takeApproved());
        // Opening again starts over at the padlock, with nothing typed.
        gate.open(kUrl);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
        EXPECT_EQ(gate.holdProgress(), 0);
        EXPECT_EQ(gate.typed(), "");
    }
}

TEST(GrownUpGate, TapsThatDoNotEndWhereTheyStartedDoNothing) {
    GrownUpGate gate;
    gate.open(kUrl);
    Vec2 lock = GrownUpGate::holdButton().centre;
    gate.press(lock);
    steps(gate, 120);
    // The finger that held the lock lifts over a key: not a tap.
    gate.release(GrownUpGate::keyButton(gate.rightAnswer() / 10).centre);
    // Down on one key, up on another: nothing.
    gate.press(GrownUpGate::keyButton(1).centre);
    gate.release(GrownUpGate::keyButton(2).centre);
    // Down outside, up on the panel: not a cancel.
    gate.press({6, 3});
    gate.release({0, 1.5f});
    // Down on the panel's empty part: nothing.
    tap(gate, {-3, 1.8f});
    EXPECT_EQ(gate.state(), GrownUpGate::State::question);
    EXPECT_EQ(gate.typed(), "");
}

TEST(GrownUpGate, TheSumHasTwoTwoDigitNumbersAndTheSameSeedAsksTheSameSums) {
    GrownUpGate gate(7), twin(7);
    std::set<int> sums;
    for (int round = 0; round < 60; ++round) {
        for (GrownUpGate* g : {&gate, &twin}) {
            g->open(kUrl);
            holdLock(*g);
        }
        ASSERT_GE(gate.a(), 10);
        ASSERT_LE(gate.a(), 99);
        ASSERT_GE(gate.b(), 10);
        ASSERT_LE(gate.b(), 99);
        ASSERT_GE(gate.rightAnswer(), 10);
        ASSERT_LE(gate.rightAnswer(), 99) << "the answer always has two digits";
        EXPECT_EQ(gate.question(), twin.question());
        sums.insert(gate.rightAnswer());
        gate.cancel();
        twin.cancel();
    }
    EXPECT_GT(sums.size(), 20u) << "the answers vary";
}

TEST(GrownUpGate, KeysLieInsideThePanelAndDoNotOverlapEachOther) {
    for (int d = 0; d < 10; ++d) {
        GrownUpGate::Circle c = GrownUpGate::keyButton(d);
        EXPECT_TRUE(GrownUpGate::insidePanel({c.centre.x - c.radius, c.centre.y - c.radius})) << d;
        EXPECT_TRUE(GrownUpGate::insidePanel({c.centre.x + c.radius, c.centre.y + c.radius})) << d;
        EXPECT_FALSE(GrownUpGate::closeButton().contains(c.centre)) << d;
        for (int e = 0; e < d; ++e) {
            GrownUpGate::Circle o = GrownUpGate::keyButton(e);
            float dx = c.centre.x - o.centre.x, dy = c.centre.y - o.centre.y;
            EXPECT_GT(dx * dx + dy * dy, (c.radius + o.radius) * (c.radius + o.radius)) << d << " and " << e;
        }
    }
    GrownUpGate::Circle lock = GrownUpGate::holdButton();
    EXPECT_TRUE(GrownUpGate::insidePanel({lock.centre.x, lock.centre.y - lock.radius}));
    EXPECT_TRUE(GrownUpGate::insidePanel({lock.centre.x, lock.centre.y + lock.radius}));
}

// A child who holds the lock whenever it shows, then taps at random three times a second, and opens the gate
// again whenever it closes. A try is one sum asked. Typing two keys at random is right one time in a hundred;
// a child tapping anywhere in the view mostly closes the gate before two keys.
TEST(GrownUpGate, RandomTappingRarelyGetsThrough) {
    struct Case {
        const char* name;
        Vec2 area;  // half width and half height of where the taps land
        double mostPerTry;
    };
    const Case cases[] = {
        {"taps anywhere", {6.4f, 3.6f}, 0.002},
        {"taps on the panel only", {3.8f, 2.3f}, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate(11);
        std::mt19937 child(4242);
        std::uniform_real_distribution<float> x(-c.area.x, c.area.x), y(-c.area.y, c.area.y);
        int tries = 0, passes = 0;
        const long frames = 60L * 60 * 60 * 10;  // ten hours of game time
        for (long frame = 0; frame < frames; ++frame) {
            if (!gate.isOpen()) gate.open(kUrl);
            GrownUpGate::State before = gate.state();
            if (before == GrownUpGate::State::hold && !gate.holding()) gate.press(GrownUpGate::holdButton().centre);
            if (before == GrownUpGate::State::question && frame % 20 == 0) {
                gate.release(GrownUpGate::holdButton().centre);
                tap(gate, {x(child), y(child)});
            }
            gate.step(kStep);
            if (before == GrownUpGate::State::question && gate.state() != before) ++tries;
            if (gate.takeApproved()) ++passes;
        }
        ASSERT_GT(tries, 1000);
        EXPECT_LE(double(passes) / tries, c.mostPerTry) << passes << " passes in " << tries << " tries";
        EXPECT_LT(passes, 60) << "less than one pass in ten minutes";
    }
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
        typeNumber(gate, c.rightAnswer ? gate.rightAnswer() : wrongAnswer(gate));
        links.poll();
        tap(gate, GrownUpGate::closeButton().centre);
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
