// Every grown-ups' card text, in English and in every language the build compiled,
// fits the room its card gives it in the game's own font, wrapped and made smaller
// exactly as the window draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/core/card_texts.hpp"
#include "app/core/gate.hpp"
#include "app/core/i18n.hpp"
#include "platform/sdl/text_cache.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

struct Shown {
    std::string where;
    std::string text;
    float size;
    Vec2 box;
};

// The check's lines as the gate says them, for everything it unlocks, then the store notice, in the current language.
std::vector<Shown> cardTexts() {
    std::vector<Shown> out;
    auto add = [&out](const char* where, const std::string& text, const CardRoom& room) {
        out.push_back({where, text, room.size, room.box});
    };
    auto tap = [](GrownUpGate& gate, Vec2 at) {
        gate.press(at);
        gate.release(at);
    };
    for (Unlock what : {Unlock::store, Unlock::download, Unlock::quit, Unlock::tap_mode, Unlock::switch_scan}) {
        GrownUpGate gate;
        gate.open(what);
        add("the check's title", gate.title(), kGateTitle);
        add("the check, holding", gate.question(), kGateHoldHint);
        gate.press(GrownUpGate::holdButton().centre);
        gate.step(GrownUpGate::kHoldSeconds);
        gate.release(GrownUpGate::holdButton().centre);
        add("the check, asking", gate.question(), kGateSum);
        tap(gate, GrownUpGate::keyButton(GrownUpGate::kEnter).centre);  // nothing typed is a wrong answer
        add("the check, waiting", gate.question(), kGateSign);
    }
    for (const CardText& t : kStoreNotice) out.push_back({"the store notice", tr(t.english), t.size, t.box});
    return out;
}

std::vector<std::string> compiledLanguages() {
    std::vector<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(PF_LOCALE_DIR))
        if (fs::exists(e.path() / "LC_MESSAGES" / "phonefixer.mo")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CardTexts, EveryTextFitsItsCardInEveryLanguage) {
    std::vector<std::string> log;
    TextCache fonts(nullptr, [&log](const std::string& line) { log.push_back(line); });
    ASSERT_GT(fonts.width("Tap to close"), 0) << "no font";
    std::vector<std::string> languages = compiledLanguages();
    ASSERT_GE(languages.size(), 10u);
    languages.insert(languages.begin(), "en");
    for (const std::string& language : languages) {
        std::vector<std::string> notes;
        useLanguage(PF_LOCALE_DIR, languageCandidates(language, {}), notes);
        ASSERT_EQ(currentLanguage(), language == "en" ? "" : language);
        for (const Shown& s : cardTexts()) {
            const TextLines& t = fonts.fitted(s.text, s.size, s.box);
            SCOPED_TRACE(language + ", " + s.where + ": \"" + s.text + "\"");
            EXPECT_TRUE(t.fits);
            EXPECT_GE(t.size, s.size * 0.6f) << "shrunk too far to read";
            for (const std::string& line : t.lines) EXPECT_LE(fonts.width(line) * t.size, s.box.x) << line;
            float height = ((static_cast<float>(t.lines.size()) - 1) * kLineSpacing + 1.5f) * t.size;
            EXPECT_LE(height, s.box.y);
        }
    }
    useCatalog(Catalog{}, "");
    EXPECT_TRUE(log.empty()) << log.front();
}

// The rooms themselves lie inside their cards, clear of the screws in the corners.
TEST(CardTexts, EveryRoomLiesInsideItsCardAndClearOfTheScrews) {
    struct Room {
        Vec2 at, box;
        float scale;
    };
    std::vector<Room> rooms;
    for (const CardRoom& r : {kGateTitle, kGateHoldHint, kGateSum, kGateSign}) rooms.push_back({r.at, r.box, 1});
    for (const CardText& t : kStoreNotice) rooms.push_back({t.at, t.box, kNoticeScale});
    // common/panel.svg: its inner border 3.5 out, 2.04 up and 1.9 down from the centre; the screws' edges 3.07 out
    // and 1.61 up or down.
    for (const Room& r : rooms) {
        EXPECT_LE(r.at.x + r.box.x / 2, 3.5f * r.scale);
        EXPECT_LE(r.at.y + r.box.y / 2, 2.04f * r.scale);
        EXPECT_GE(r.at.y - r.box.y / 2, -1.9f * r.scale);
        bool level = std::abs(r.at.y) + r.box.y / 2 > 1.61f * r.scale;
        if (level) {
            EXPECT_LE(r.box.x / 2, 3.07f * r.scale) << "over the screws";
        }
    }
}

}  // namespace
}  // namespace pf
