// The grown-up gate in front of the store pages, the picture, a kiosk's quit and
// tap mode: only a two-second hold, the right five-digit answer and the tick let
// a request through; each wrong answer makes everyone wait longer.
// In this file, in order:
//   The way through         a request approved once, and what the card says it unlocks
//   The hold                two full seconds, let go or slid off, held on
//   Answers and waits       a wrong answer's growing wait, the correction key, the seconds shown
//   Closing                 a card left alone, the close, a tap outside, taps that wander
//   Sums and keys           the sums by seed, the keys in the panel
//   Children and grown-ups  persistent and random children, a grown-up from the dump
//   Gated links             only what the gate let through for them opens
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/core/gate.hpp"
#include "app/core/gated_links.hpp"
#include "platform/null/null_services.hpp"
#include "tests/gate_children.hpp"
#include "tests/gate_fixture.hpp"

namespace pf {
namespace {

using namespace gate_test;

// Most tests pass this as the request to open(), and takeApproved() must hand the same text back.
// The link tests also need it to be https, because GatedLinks refuses a plain http link before the
// gate opens.
const std::string kUrl = "https://play.google.com/store/apps/details?id=com.phonefixer.kids";

// The way through

TEST(GrownUpGate, HoldThenTheRightAnswerAndTheTickApproveTheRequestOnce) {
    GrownUpGate gate;
    gate.open(Unlock::store, kUrl);
    EXPECT_EQ(gate.title(), "For grown-ups: open the store page");
    EXPECT_EQ(gate.question(), "Hold the lock");
    holdLock(gate);
    ASSERT_EQ(gate.state(), GrownUpGate::State::answer);
    EXPECT_FALSE(gate.takeApproved()) << "the hold alone approves nothing";
    // The typed digits take the place of the question mark. With 12345 + 67 the card reads "12345
    // + 67 = ?", then "12345 + 67 = 1" after the first key, and so on up to 12412.
    std::string sum = std::to_string(gate.a()) + " + " + std::to_string(gate.b()) + " = ";
    EXPECT_EQ(gate.question(), sum + "?");

    std::string right = std::to_string(gate.rightAnswer());
    for (std::size_t i = 0; i < right.size(); ++i) {
        // Subtracting '0' turns a digit character into its key number, which works because keys 0
        // to 9 are indexed by the digit they show.
        tap(gate, GrownUpGate::keyButton(right[i] - '0').centre);
        EXPECT_EQ(gate.question(), sum + right.substr(0, i + 1));
    }
    EXPECT_TRUE(gate.isOpen()) << "the digits alone are not an answer: the tick sends it";
    tap(gate, GrownUpGate::keyButton(GrownUpGate::kEnter).centre);
    EXPECT_FALSE(gate.isOpen());
    // Reading the approval also clears it, so this check has to come before the next one, which
    // expects nothing to be left.
    EXPECT_EQ(gate.takeApproved(), kUrl);
    EXPECT_FALSE(gate.takeApproved()) << "the request is handed out once";
}

TEST(GrownUpGate, TheCardSaysWhatItUnlocks) {
    struct Case {
        Unlock what;
        // The name serves three times: as the trace, as the expected result of unlockName(), and
        // as the approval expected when open() is given no request.
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        {Unlock::store, "store", "For grown-ups: open the store page"},
        {Unlock::download, "download", "For grown-ups: save the picture"},
        {Unlock::quit, "quit", "For grown-ups: close the game"},
        {Unlock::tap_mode, "tap_mode", "For grown-ups: change tap mode"},
    };
    std::set<std::string> titles;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh gate for each case keeps a request, an approval or a count of slips from
        // reaching the next one.
        GrownUpGate gate;
        gate.open(c.what);
        EXPECT_EQ(gate.unlocks(), c.what);
        EXPECT_STREQ(unlockName(c.what), c.name);
        EXPECT_EQ(gate.title(), c.title);
        titles.insert(gate.title());
        answer(gate, true);
        EXPECT_EQ(gate.takeApproved(), c.name) << "with no request of its own it hands back what it unlocks";
    }
    EXPECT_EQ(titles.size(), 4u);
}

// The hold

TEST(GrownUpGate, TheHoldIsCountedInStepsAndNeedsTheFullTwoSeconds) {
    GrownUpGate gate;
    gate.open(Unlock::store, kUrl);
    gate.press(GrownUpGate::holdButton().centre);
    // A step is a sixtieth of a second, so two seconds are 120 steps. After 119 the progress is
    // about 0.9917, and the next step alone must tip the gate over. The tolerance is far smaller
    // than one step's share of 1/120, so a count that is one off would show.
    steps(gate, 119);
    EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
    EXPECT_NEAR(gate.holdProgress(), 119.0f / 120, 1e-4);
    gate.step(kStep);
    EXPECT_EQ(gate.state(), GrownUpGate::State::answer);
}

TEST(GrownUpGate, LettingGoEarlyOrSlidingOffResetsTheHold) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; the gate to act
        // on comes in as the argument.
        void (*letGo)(GrownUpGate&);
    };
    const Case cases[] = {
        {"release", [](GrownUpGate& g) { g.release(GrownUpGate::holdButton().centre); }},
        {"slide off",
         [](GrownUpGate& g) {
             // The finger moves off the lock without lifting, so no release follows. The gate has
             // to drop the hold on the move itself, and later accept a new press that had no
             // release before it.
             g.move({3, 1.5f});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate;
        gate.open(Unlock::store, kUrl);
        gate.press(GrownUpGate::holdButton().centre);
        steps(gate, 100);
        c.letGo(gate);
        EXPECT_EQ(gate.holdProgress(), 0);
        // Together with the 100 steps already held this makes 160, past the 120 needed, so a timer
        // still running without a finger would open the sum here.
        steps(gate, 60);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold) << "time without a finger on the lock counts for nothing";
        // A new hold starts from zero: 100 more steps are not enough.
        gate.press(GrownUpGate::holdButton().centre);
        // Had the first hold been kept, this would make 200 steps and pass. Starting from zero it
        // stops at 100, and the 20 steps below bring it to exactly 120.
        steps(gate, 100);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
        steps(gate, 20);
        EXPECT_EQ(gate.state(), GrownUpGate::State::answer);
    }
}

TEST(GrownUpGate, HoldingOnAndOnOrTappingWhereTheLockWasTypesNothing) {
    GrownUpGate gate;
    gate.open(Unlock::store, kUrl);
    Vec2 lock = GrownUpGate::holdButton().centre;
    gate.press(lock);
    steps(gate, 600);  // ten seconds of holding
    ASSERT_EQ(gate.state(), GrownUpGate::State::answer);
    gate.release(lock);
    for (int i = 0; i < 20; ++i) tap(gate, lock);
    // Every point of the lock is free of the keys that type; the correction key, which types nothing, lies there.
    GrownUpGate::Circle l = GrownUpGate::holdButton();
    EXPECT_TRUE(GrownUpGate::keyButton(GrownUpGate::kErase).contains(lock));
    for (int k = 0; k <= GrownUpGate::kEnter; ++k) {
        GrownUpGate::Circle c = GrownUpGate::keyButton(k);
        float dx = c.centre.x - l.centre.x, dy = c.centre.y - l.centre.y;
        EXPECT_GT(dx * dx + dy * dy, (c.radius + l.radius) * (c.radius + l.radius)) << "key " << k;
    }
    EXPECT_EQ(gate.state(), GrownUpGate::State::answer);
    EXPECT_EQ(gate.typed(), "");
    EXPECT_FALSE(gate.takeApproved());
}

// Answers and waits

// Ten seconds after a grown-up's slip, a minute after the second, ten minutes after each one more; a right
// answer forgets them.
TEST(GrownUpGate, EachWrongAnswerShowsAGentleSignAndAWaitThatGrowsThenTheLockWithANewSum) {
    // The seed is fixed so that the sums repeat from run to run. With a random one, two of the
    // four could be equal by chance and the check on their number would fail now and then.
    GrownUpGate gate(5);
    gate.open(Unlock::store, kUrl);
    // The waits are in steps of a sixtieth of a second, so 600 is ten seconds and 36000 ten
    // minutes. The order of the rows matters, since one gate goes through them all and its count
    // of slips sets each wait. The fourth row shows that the wait stops growing.
    const struct {
        int waitSteps;
        const char* how;
    } wrongs[] = {{600, "an empty tick"}, {3600, "a wrong sum"}, {36000, "too many digits"}, {36000, "a wrong sum"}};
    std::set<int> sums;
    for (const auto& w : wrongs) {
        SCOPED_TRACE(w.how);
        holdLock(gate);
        ASSERT_EQ(gate.state(), GrownUpGate::State::answer);
        sums.insert(gate.rightAnswer());
        if (std::string(w.how) == "an empty tick") {
            tap(gate, GrownUpGate::keyButton(GrownUpGate::kEnter).centre);
        } else if (std::string(w.how) == "too many digits") {
            // The right answer with a 7 behind it has six digits, as 12412 becomes 124127. The
            // gate must keep the sixth digit: if it were dropped, the right answer would remain
            // and the tick would let the request through.
            for (char c : std::to_string(gate.rightAnswer()) + "7") tap(gate, GrownUpGate::keyButton(c - '0').centre);
            EXPECT_EQ(gate.typed().size(), std::size_t(GrownUpGate::kMostTyped));
            tap(gate, GrownUpGate::keyButton(GrownUpGate::kEnter).centre);
        } else {
            typeNumber(gate, wrongAnswer(gate));
        }
        ASSERT_EQ(gate.state(), GrownUpGate::State::wait);
        EXPECT_EQ(gate.question(), "Not quite. Please wait a moment");
        // Rounding to whole steps hides the small error of holding the wait as a fraction in
        // floating point.
        EXPECT_EQ(std::lround(gate.waitSeconds() * 60), w.waitSteps);
        EXPECT_FALSE(gate.takeApproved());
        // Taps on the keys, the lock or the panel during the wait do nothing.
        for (int k = 0; k < GrownUpGate::kKeys; ++k) tap(gate, GrownUpGate::keyButton(k).centre);
        // This finger stays down until the wait is over, to show that a press made during the wait
        // does not become a hold when the lock returns.
        gate.press(GrownUpGate::holdButton().centre);
        steps(gate, w.waitSteps - 1);
        EXPECT_EQ(gate.state(), GrownUpGate::State::wait) << "the whole wait less a step";
        // One step is left, so after the ten-second wait's 599 steps the progress is 599/600,
        // about 0.998.
        EXPECT_NEAR(gate.waitProgress(), 1.0f - 1.0f / w.waitSteps, 1e-3);
        gate.step(kStep);
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
        EXPECT_EQ(gate.holdProgress(), 0) << "a finger held through the wait does not count";
        // Lifting the finger here lets the next round begin its hold with a fresh press.
        gate.release(GrownUpGate::holdButton().centre);
    }
    EXPECT_EQ(sums.size(), 4u) << "a new sum each time (for this seed)";
    answer(gate, true);
    EXPECT_EQ(gate.takeApproved(), kUrl);
    EXPECT_EQ(gate.wrongAnswers(), 0);
    gate.open(Unlock::store, kUrl);
    answer(gate, false);
    EXPECT_EQ(std::lround(gate.waitSeconds()), 10) << "after a pass the first slip waits ten seconds again";
}

// The correction key takes back the last digit and is no try: a grown-up's slip mended costs no wait.
TEST(GrownUpGate, TheCorrectionKeyTakesBackADigitAndIsNoTry) {
    GrownUpGate gate(5);
    gate.open(Unlock::store, kUrl);
    Vec2 erase = GrownUpGate::keyButton(GrownUpGate::kErase).centre;
    holdLock(gate);
    tap(gate, erase);
    EXPECT_EQ(gate.typed(), "") << "nothing to take back";
    const std::string right = std::to_string(gate.rightAnswer());
    const char slip = right[2] == '9' ? '0' : static_cast<char>(right[2] + 1);
    for (char c : right.substr(0, 2) + slip) tap(gate, GrownUpGate::keyButton(c - '0').centre);
    EXPECT_EQ(gate.typed(), right.substr(0, 2) + slip);
    tap(gate, erase);
    EXPECT_EQ(gate.typed(), right.substr(0, 2));
    EXPECT_EQ(gate.question().substr(gate.question().size() - 2), right.substr(0, 2)) << "the card shows it taken back";
    nlohmann::json card = nlohmann::json::parse(gateJson(gate));
    EXPECT_EQ(card["keys"].back()["label"], GrownUpGate::kEraseSign);
    EXPECT_EQ(card["keys"].back()["position"][0].get<float>(), erase.x);
    EXPECT_EQ(gate.state(), GrownUpGate::State::answer);
    EXPECT_EQ(gate.wrongAnswers(), 0);
    typeNumber(gate, std::stoi(right.substr(2)));
    EXPECT_EQ(gate.takeApproved(), kUrl) << "the mended answer lets the request through on the first try";
}

// After a wrong answer the card shows the seconds left under the dots, counting down, and so does the dump.
TEST(GrownUpGate, TheWaitShowsItsSecondsInTheCardAndTheDump) {
    GrownUpGate gate(5);
    gate.open(Unlock::store, kUrl);
    EXPECT_EQ(nlohmann::json::parse(gateJson(gate))["wait"], nullptr);
    const struct {
        int after;  // steps into the wait
        int seconds;
        const char* shown;
    } wrongs[][3] = {{{0, 10, "0:10"}, {1, 10, "0:10"}, {540, 1, "0:01"}},
                     {{0, 60, "1:00"}, {61, 59, "0:59"}, {3000, 10, "0:10"}},
                     {{0, 600, "10:00"}, {60 * 65, 535, "8:55"}, {35999, 1, "0:01"}}};
    for (const auto& wrong : wrongs) {
        answer(gate, false);
        int stepped = 0;
        const Vec2 panel{0, 1.0f};  // a finger resting on the card keeps it up through the long waits
        gate.press(panel);
        for (const auto& w : wrong) {
            steps(gate, w.after - stepped);
            stepped = w.after;
            EXPECT_EQ(gate.secondsLeft(), w.seconds) << w.shown;
            EXPECT_EQ(gate.countdown(), w.shown);
            EXPECT_EQ(nlohmann::json::parse(gateJson(gate))["wait"], w.seconds) << w.shown;
        }
        while (gate.state() == GrownUpGate::State::wait) steps(gate, 1);
        gate.release(panel);
        EXPECT_EQ(gate.countdown(), "");
        EXPECT_EQ(nlohmann::json::parse(gateJson(gate))["wait"], nullptr);
    }
}

// Closing

// A card a child opened and left closes after 20 s as if its cross was tapped; a finger on it keeps it up.
TEST(GrownUpGate, ACardNobodyTouchesForTwentySecondsCloses) {
    struct Case {
        const char* name;
        std::function<void(GrownUpGate&)> before;  // what happens first
        int untouched;                             // then steps with no finger on the card
        bool open;
    };
    Vec2 lock = GrownUpGate::holdButton().centre;
    const Case cases[] = {
        {"left at the lock", [](GrownUpGate&) {}, 1200, false},
        {"left at the lock, a step short", [](GrownUpGate&) {}, 1199, true},
        {"a finger resting on the card for half a minute",
         [&](GrownUpGate& g) {
             g.press({-3, 1});  // a finger resting on the card, off the lock
             steps(g, 1800);
             g.release({-3, 1});
         },
         1199, true},
        {"keys typed every 15 s for a minute",
         [](GrownUpGate& g) {
             holdLock(g);
             for (int i = 0; i < 4; ++i) {
                 steps(g, 900);
                 tap(g, GrownUpGate::keyButton(1 + i).centre);
             }
         },
         1199, true},
        {"digits typed, then left", [](GrownUpGate& g) {
             holdLock(g);
             tap(g, GrownUpGate::keyButton(3).centre);
         },
         1200, false},
        {"left in the wait", [](GrownUpGate& g) { answer(g, false); }, 1200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate(5);
        gate.open(Unlock::store, kUrl);
        c.before(gate);
        ASSERT_TRUE(gate.isOpen());
        steps(gate, c.untouched);
        EXPECT_EQ(gate.isOpen(), c.open);
        EXPECT_FALSE(gate.takeApproved());
    }
    // The lock held (and wobbled) through the 20 s keeps the card; a wait the closing cut short goes on next time.
    GrownUpGate gate(5);
    gate.open(Unlock::store, kUrl);
    gate.press(lock);
    steps(gate, 60);
    gate.move({lock.x + 0.1f, lock.y});
    steps(gate, 1300);
    EXPECT_TRUE(gate.isOpen()) << "held";
    gate.release(lock);
    answer(gate, false);
    steps(gate, 600);
    answer(gate, false);
    steps(gate, 1200);
    EXPECT_FALSE(gate.isOpen());
    gate.open(Unlock::store, kUrl);
    EXPECT_EQ(gate.state(), GrownUpGate::State::wait);
    EXPECT_EQ(gate.secondsLeft(), 41) << "the minute less the 20 s it was up: 40.02 s, shown as 0:41";
}

TEST(GrownUpGate, ClosingTheGateCutsNeitherTheWaitShortNorItsGrowth) {
    GrownUpGate gate(5);
    gate.open(Unlock::store, kUrl);
    answer(gate, false);
    // These 60 steps and the 540 after reopening make up the full 600 of the first wait. The gate
    // is closed and opened in between without a step, so the remaining time has to survive both.
    steps(gate, 60);
    tap(gate, GrownUpGate::closeButton().centre);
    EXPECT_FALSE(gate.isOpen());
    gate.open(Unlock::tap_mode);
    EXPECT_EQ(gate.state(), GrownUpGate::State::wait) << "the rest of the wait comes first, whatever it is for";
    steps(gate, 540);
    EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
    // The gate is closed a second time, now through cancel() and not the close button. The slip
    // must still be counted, so the next wrong answer costs a minute and not ten seconds.
    gate.cancel();
    gate.open(Unlock::store, kUrl);
    answer(gate, false);
    EXPECT_EQ(std::lround(gate.waitSeconds()), 60) << "closing and opening again does not start the count afresh";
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
        gate.open(Unlock::store, kUrl);
        if (c.holdFirst) {
            holdLock(gate);
            // Dividing a five-digit answer by 10000 leaves its first digit, 1 for 12412. This
            // gives the cancelled card something typed, which must be gone when the gate opens
            // again.
            tap(gate, GrownUpGate::keyButton(gate.rightAnswer() / 10000).centre);
        }
        tap(gate, c.where);
        EXPECT_FALSE(gate.isOpen());
        EXPECT_FALSE(gate.takeApproved());
        EXPECT_EQ(gate.wrongAnswers(), 0) << "closing is not a wrong answer";
        // Opening again starts over at the padlock, with nothing typed.
        gate.open(Unlock::store, kUrl);
        // The gate opens at the lock and not in a wait, which also shows that cancelling halfway
        // through an answer carries no penalty.
        EXPECT_EQ(gate.state(), GrownUpGate::State::hold);
        EXPECT_EQ(gate.holdProgress(), 0);
        EXPECT_EQ(gate.typed(), "");
    }
}

TEST(GrownUpGate, TapsThatDoNotEndWhereTheyStartedDoNothing) {
    GrownUpGate gate;
    gate.open(Unlock::store, kUrl);
    Vec2 lock = GrownUpGate::holdButton().centre;
    // Exactly enough steps to bring up the sum while the finger is still down, so the release
    // below happens with the keys already showing.
    gate.press(lock);
    steps(gate, 120);
    // The finger that held the lock lifts over a key: not a tap.
    gate.release(GrownUpGate::keyButton(gate.rightAnswer() / 10000).centre);
    // Down on one key, up on another: nothing.
    gate.press(GrownUpGate::keyButton(1).centre);
    gate.release(GrownUpGate::keyButton(2).centre);
    // Down on the tick, up beside it: nothing.
    gate.press(GrownUpGate::keyButton(GrownUpGate::kEnter).centre);
    gate.release({0, 1.5f});
    // Down outside, up on the panel: not a cancel.
    gate.press({6, 3});
    gate.release({0, 1.5f});
    // Down on the panel's empty part: nothing.
    tap(gate, {-3, 1.8f});
    // Still being at the sum rules out two mistakes at once: a tick sent with nothing typed would
    // have started a wait, and a cancel would have closed the gate.
    EXPECT_EQ(gate.state(), GrownUpGate::State::answer);
    EXPECT_EQ(gate.typed(), "");
}

// Sums and keys

TEST(GrownUpGate, TheSumIsAFiveAndATwoDigitNumberAndTheSameSeedAsksTheSameSums) {
    // Both gates start from the same seed and are opened, held and cancelled the same number of
    // times. If one drew a sum more than the other, their questions would differ from then on.
    GrownUpGate gate(7), twin(7);
    std::set<int> sums;
    for (int round = 0; round < 200; ++round) {
        for (GrownUpGate* g : {&gate, &twin}) {
            g->open(Unlock::store, kUrl);
            holdLock(*g);
        }
        ASSERT_GE(gate.a(), 10000);
        ASSERT_LE(gate.a(), 99999);
        ASSERT_GE(gate.b(), 10);
        ASSERT_LE(gate.b(), 99);
        std::string right = std::to_string(gate.rightAnswer());
        // The ranges alone do not ensure this: 99999 + 10 is 100009, which has six digits. The
        // gate has to avoid such pairs.
        ASSERT_EQ(right.size(), std::size_t(GrownUpGate::kDigits)) << "the answer always has five digits";
        EXPECT_NE(right, std::to_string(gate.a())) << "copying the first number is never the answer";
        EXPECT_EQ(gate.question(), twin.question());
        sums.insert(gate.rightAnswer());
        gate.cancel();
        twin.cancel();
    }
    // Out of 200 rounds a few may repeat a sum by chance, so the bound leaves room for that and
    // still catches a gate that asks the same few sums.
    EXPECT_GT(sums.size(), 190u) << "the answers vary";
}

TEST(GrownUpGate, KeysLieInsideThePanelAndDoNotOverlapEachOther) {
    ASSERT_EQ(GrownUpGate::keys().size(), std::size_t(GrownUpGate::kKeys));
    for (int d = 0; d < GrownUpGate::kKeys; ++d) {
        GrownUpGate::Circle c = GrownUpGate::keyButton(d);
        const std::string label = d == GrownUpGate::kEnter   ? GrownUpGate::kTick
                                  : d == GrownUpGate::kErase ? GrownUpGate::kEraseSign
                                                             : std::to_string(d);
        EXPECT_EQ(GrownUpGate::keys()[d].label, label);
        EXPECT_TRUE(GrownUpGate::insidePanel({c.centre.x - c.radius, c.centre.y - c.radius})) << d;
        EXPECT_TRUE(GrownUpGate::insidePanel({c.centre.x + c.radius, c.centre.y + c.radius})) << d;
        // common/panel.svg's inner border: 3.5 out and 1.9 down from the centre.
        EXPECT_LE(std::abs(c.centre.x) + c.radius, 3.5f) << d << " over the card's edge";
        EXPECT_GE(c.centre.y - c.radius, -1.9f) << d << " over the card's edge";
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

// Children and grown-ups

// The short run of the benchmark's child sessions (bench/bench_gate.cpp plays ten thousand of each): no
// persistent child gets through in ten minutes, and the growing wait leaves the masher few tries.
TEST(GrownUpGate, PersistentChildrenDoNotGetThroughInTenMinuteSessions) {
    using children::Model;
    // The bounds follow from the waits. In a session that starts with no slips, the first two
    // wrong answers cost 70 seconds and the third another 600, longer than what is left of the ten
    // minutes. Three tries fit, and the upper bound allows one more. A least of 0 asks nothing of
    // how often that child answers.
    const struct {
        Model model;
        long leastTries;  // in all sessions
        long mostTries;
    } cases[] = {
        {Model::mash, 3 * 200, 4 * 200},
        {Model::inOrder, 3 * 200, 4 * 200},
        {Model::oneKey, 0, 4 * 200},
        {Model::copyDigits, 3 * 200, 4 * 200},
        {Model::anywhere, 0, 4 * 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(children::modelName(c.model));
        // The last argument is the session's length in steps: 60 a second for 600 seconds.
        children::Tally t = children::playSessions(c.model, 200, 60L * 600);
        EXPECT_EQ(t.passes, 0);
        EXPECT_GE(t.tries, c.leastTries);
        EXPECT_LE(t.tries, c.mostTries) << "at most four sums in ten minutes";
    }
}

// A child who holds the lock whenever it shows, then taps at random three times a second for ten hours, and
// opens the gate again whenever it closes. A try is one sum answered; after the third, each waits ten minutes.
TEST(GrownUpGate, RandomTappingNeverGetsThroughInTenHours) {
    struct Case {
        const char* name;
        Vec2 area;  // half width and half height of where the taps land
    };
    const Case cases[] = {
        {"taps anywhere", {6.4f, 3.6f}},
        {"taps on the panel only", {3.8f, 2.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrownUpGate gate(11);
        // The child has a generator of its own, apart from the gate's, so the taps do not affect
        // which sums are asked. Both seeds are fixed to make a failure repeatable.
        std::mt19937 child(4242);
        std::uniform_real_distribution<float> x(-c.area.x, c.area.x), y(-c.area.y, c.area.y);
        int tries = 0, passes = 0;
        const long frames = 60L * 60 * 60 * 10;  // ten hours of game time
        for (long frame = 0; frame < frames; ++frame) {
            if (!gate.isOpen()) gate.open(Unlock::store, kUrl);
            // The state is noted before the taps and the step, so that a change from the sum to
            // the wait within this frame counts as one try. A tap that closes the gate does not
            // count.
            GrownUpGate::State before = gate.state();
            // The press is made only when no hold is running, which leaves a started hold to reach
            // its 120 steps undisturbed.
            if (before == GrownUpGate::State::hold && !gate.holding()) gate.press(GrownUpGate::holdButton().centre);
            if (before == GrownUpGate::State::answer && frame % 20 == 0) {
                // The finger that held the lock is still down when the sum appears, so it is
                // lifted before the first tap. On later taps there is nothing left to lift.
                gate.release(GrownUpGate::holdButton().centre);
                tap(gate, {x(child), y(child)});
            }
            gate.step(kStep);
            if (before == GrownUpGate::State::answer && gate.state() == GrownUpGate::State::wait) ++tries;
            if (gate.takeApproved()) ++passes;
        }
        EXPECT_GT(tries, 40) << "the child keeps trying";
        // Ten hours are 36000 seconds. The first two waits take 70 of them, and tries 600 seconds
        // apart fit 60 times into the rest, counting the one at its start. With the first two that
        // makes 62.
        EXPECT_LE(tries, 62) << "ten minutes a try once the wait has grown";
        EXPECT_EQ(passes, 0);
    }
}

// A grown-up who reads the card, driven only by the dump's "gate": the lock's point, then the keys by the
// labels of "answer". Every kind of request passes on the first try in well under ten seconds.
TEST(GrownUpGate, AGrownUpPassesFromTheDumpOnTheFirstTryForEveryUnlock) {
    constexpr int kReadSteps = 60;  // a second to read the card, and half a second between keys
    constexpr int kKeySteps = 30;
    for (Unlock what : {Unlock::store, Unlock::download, Unlock::quit, Unlock::tap_mode}) {
        SCOPED_TRACE(unlockName(what));
        // The seed differs for each kind of request, so the four passes do not all rest on one
        // sum.
        GrownUpGate gate(static_cast<std::uint32_t>(what) + 3);
        EXPECT_EQ(gateJson(gate), "null");
        gate.open(what, "request");
        int spent = 0;
        // Game time goes through this helper so that the gate's clock and the total checked at the
        // end stay equal.
        auto wait = [&](int n) {
            steps(gate, n);
            spent += n;
        };
        auto point = [](const nlohmann::json& p) { return Vec2{p[0].get<float>(), p[1].get<float>()}; };
        nlohmann::json card = nlohmann::json::parse(gateJson(gate));
        EXPECT_EQ(card["unlocks"], unlockName(what));
        EXPECT_EQ(card["phase"], "hold");
        EXPECT_EQ(card["title"], gate.title());
        EXPECT_TRUE(card["keys"].empty()) << "no keys show while the lock does";
        wait(kReadSteps);
        gate.press(point(card["lock"]));
        while (gate.state() == GrownUpGate::State::hold && spent < 600) wait(1);
        gate.release(point(card["lock"]));
        // The dump is a snapshot, so it has to be taken again once the sum shows; the earlier card
        // has no keys in it.
        card = nlohmann::json::parse(gateJson(gate));
        ASSERT_EQ(card["phase"], "answer");
        EXPECT_EQ(card["question"], gate.question());
        ASSERT_EQ(card["keys"].size(), std::size_t(GrownUpGate::kKeys));
        ASSERT_EQ(card["answer"].size(), std::size_t(GrownUpGate::kDigits + 1));
        EXPECT_EQ(card["answer"].back(), GrownUpGate::kTick);
        for (const nlohmann::json& label : card["answer"]) {
            wait(kKeySteps);
            // The labels come in the order to press them, and each is looked up among the keys
            // shown. A digit that occurs twice in the answer simply finds the same key again.
            auto key = std::find_if(card["keys"].begin(), card["keys"].end(),
                                    [&](const nlohmann::json& k) { return k["label"] == label; });
            ASSERT_NE(key, card["keys"].end()) << label;
            tap(gate, point((*key)["position"]));
        }
        EXPECT_EQ(gate.takeApproved(), "request");
        EXPECT_EQ(gateJson(gate), "null");
        // The expected time is 60 steps of reading, 120 of holding and six keys at 30 each: 360
        // steps, or six seconds. The limit leaves four seconds to spare.
        EXPECT_LE(spent, 600) << "ten seconds of game time at most";
    }
}

// Gated links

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
        // The opener works on the device and gate declared above it, and the lambda writes to the
        // local log by reference. Being declared last, it is destroyed first, while all three
        // still exist.
        GatedLinks links(device, &gate, [&log](const std::string& line) { log.push_back(line); });
        if (c.ownRequest)
            links.open(kUrl);
        else
            gate.open(Unlock::quit, "quit");
        links.poll();
        holdLock(gate);
        links.poll();
        // A wrong answer leaves the gate open in its wait, so the poll that follows has no outcome
        // to report yet. The opener can tell that nothing was let through only after the close
        // button is tapped. After a right answer the gate is already shut and that tap changes
        // nothing.
        typeNumber(gate, c.rightAnswer ? gate.rightAnswer() : wrongAnswer(gate));
        links.poll();
        tap(gate, GrownUpGate::closeButton().centre);
        links.poll();
        // The second poll in a row shows that an outcome is acted on once: a repeat would add a
        // second opened link or log line.
        links.poll();
        EXPECT_EQ(device.opened, c.opened);
        EXPECT_EQ(log, c.log);
    }
    NullLinks device;
    GrownUpGate gate(3);
    std::vector<std::string> log;
    GatedLinks links(device, &gate, [&log](const std::string& line) { log.push_back(line); });
    // The refusal happens inside open() itself, so the log line is there without a poll.
    links.open(plain);
    EXPECT_FALSE(gate.isOpen()) << "a link that would not open is not worth a grown-up's time";
    EXPECT_EQ(log, (std::vector<std::string>{"link: not opened, only https links open: " + plain}));
}

}  // namespace
}  // namespace pf
