// The catalogs behind tr(): reading compiled gettext files, choosing the language.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/i18n.hpp"

namespace pf {
namespace {

// A compiled catalog of the given pairs, little or big endian, as msgfmt writes it.
std::string mo(const std::vector<std::pair<std::string, std::string>>& pairs, bool bigEndian = false) {
    std::string out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * (bigEndian ? 3 - i : i)));
    };
    auto n = static_cast<std::uint32_t>(pairs.size());
    std::uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
    word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
    std::string data;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> table;  // length and offset of each string
    for (int side = 0; side < 2; ++side)
        for (const auto& p : pairs) {
            const std::string& s = side == 0 ? p.first : p.second;
            table.emplace_back(static_cast<std::uint32_t>(s.size()), strings + static_cast<std::uint32_t>(data.size()));
            data += s + '\0';
        }
    for (const auto& [length, offset] : table) word(length), word(offset);
    return out + data;
}

TEST(Catalog, ReadsBothByteOrdersAndSkipsTheHeaderAndTheUntranslated) {
    for (bool big : {false, true}) {
        Catalog c;
        std::string error;
        ASSERT_TRUE(c.read(mo({{"", "Language: de\n"}, {"Tap to close", "Zum Schließen tippen"}, {"Later", ""},
                               {std::string("one\0many", 8), std::string("eins\0viele", 10)}},
                              big),
                           error))
            << error;
        EXPECT_EQ(c.size(), 2u);
        ASSERT_NE(c.find("Tap to close"), nullptr);
        EXPECT_EQ(*c.find("Tap to close"), "Zum Schließen tippen");
        EXPECT_EQ(c.find("Later"), nullptr);
        ASSERT_NE(c.find("one"), nullptr);
        EXPECT_EQ(*c.find("one"), "eins");
    }
}

TEST(Catalog, ABrokenFileIsOneMessageAndNoTexts) {
    std::string good = mo({{"Tap to close", "Zum Schließen tippen"}});
    std::string pastTheEnd = good.substr(0, good.size() - 10);
    struct Case {
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"", "too short for a catalog"},
        {std::string(40, 'x'), "not a compiled gettext catalog"},
        {pastTheEnd, "text 1 of 1 lies past the end"},
    };
    for (const Case& k : cases) {
        Catalog c;
        std::string error;
        EXPECT_FALSE(c.read(k.bytes, error));
        EXPECT_EQ(error, k.error);
        EXPECT_EQ(c.size(), 0u);
    }
}

TEST(Catalog, TrFallsBackToEnglish) {
    Catalog c;
    std::string error;
    ASSERT_TRUE(c.read(mo({{"Tap to close", "Toca para cerrar"}}), error));
    useCatalog(std::move(c), "es");
    EXPECT_EQ(tr("Tap to close"), "Toca para cerrar");
    EXPECT_EQ(tr("Not in the catalog"), "Not in the catalog");
    EXPECT_EQ(currentLanguage(), "es");
    useCatalog(Catalog{}, "");
    EXPECT_EQ(tr("Tap to close"), "Tap to close");
}

TEST(Language, TheFirstCandidateWithACatalogIsUsedAndABrokenOneIsOneNote) {
    namespace fs = std::filesystem;
    fs::path locale = fs::path(::testing::TempDir()) / "pf-locale";
    fs::remove_all(locale);
    auto put = [&](const std::string& language, const std::string& bytes) {
        fs::create_directories(locale / language / "LC_MESSAGES");
        std::ofstream(locale / language / "LC_MESSAGES" / "phonefixer.mo", std::ios::binary) << bytes;
    };
    put("pt", mo({{"Tap to close", "Toque para fechar"}}));
    put("xx", std::string(40, 'x'));
    std::vector<std::string> notes;
    useLanguage(locale, {"pt_BR", "pt"}, notes);
    EXPECT_EQ(currentLanguage(), "pt");
    EXPECT_EQ(tr("Tap to close"), "Toque para fechar");
    EXPECT_EQ(notes, std::vector<std::string>{"language: pt, 1 texts"});
    notes.clear();
    useLanguage(locale, {"xx", "pt"}, notes);
    EXPECT_EQ(currentLanguage(), "");
    EXPECT_EQ(tr("Tap to close"), "Tap to close");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "language: " + (locale / "xx/LC_MESSAGES/phonefixer.mo").string() +
                            ": not a compiled gettext catalog; the texts stay in English");
}

TEST(Language, ComesFromTheChoiceElseTheLocaleVariablesInOrder) {
    using List = std::vector<std::string>;
    struct Case {
        std::string chosen;
        LocaleEnvironment env;
        List want;
    };
    const Case cases[] = {
        {"", {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}, {"de_DE", "de"}},
        {"", {nullptr, "fr_FR.UTF-8", "es_ES.UTF-8"}, {"fr_FR", "fr"}},
        {"", {"", nullptr, "pt_BR.UTF-8@x"}, {"pt_BR", "pt"}},
        {"ar", {"de_DE.UTF-8", nullptr, nullptr}, {"ar"}},
        {"zh-CN", {}, {"zh_CN", "zh"}},
        {"", {nullptr, nullptr, "C.UTF-8"}, {}},
        {"", {nullptr, nullptr, "en_GB.UTF-8"}, {}},
        {"", {}, {}},
        {"", {nullptr, nullptr, "../../etc"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(languageCandidates(c.chosen, c.env), c.want) << c.chosen;
    EXPECT_EQ(browserCandidates("", "de-DE:de:en-US:fr"), (List{"de_DE", "de"}));
    EXPECT_EQ(browserCandidates("", "en-US:de"), List{});
    EXPECT_EQ(browserCandidates("ru", "de-DE"), List{"ru"});
}

// Which of the game's own catalogs a desktop gets, from the command line or the locale variables.
TEST(Language, PicksTheCatalogAsGettextDoesAndANearOneForALanguageWithoutItsOwn) {
    struct Case {
        const char* name;
        std::string chosen;
        LocaleEnvironment env;
        std::string want;
    };
    const Case cases[] = {
        {"LANGUAGE first", "", {nullptr, nullptr, "de_DE.UTF-8", "fr:de"}, "fr"},
        {"LANGUAGE skips a language with no catalog", "", {nullptr, nullptr, "de_DE.UTF-8", "xx:it_IT"}, "it"},
        {"LANGUAGE wanting English first", "", {nullptr, nullptr, "de_DE.UTF-8", "en_GB:de"}, ""},
        {"LANGUAGE is not read in the C locale", "", {nullptr, nullptr, "C", "fr"}, ""},
        {"LANGUAGE beside LC_ALL", "", {"nl_NL.UTF-8", nullptr, "de_DE.UTF-8", "pl"}, "pl"},
        {"pt_PT", "", {nullptr, nullptr, "pt_PT.UTF-8"}, "pt_BR"},
        {"zh_SG", "", {nullptr, nullptr, "zh_SG.UTF-8"}, "zh_CN"},
        {"zh_TW", "", {nullptr, nullptr, "zh_TW.UTF-8"}, ""},
        {"zh_HK", "", {nullptr, nullptr, "zh_HK.UTF-8"}, ""},
        {"zh_TW in LANGUAGE", "", {nullptr, nullptr, "de_DE.UTF-8", "zh_TW:de"}, "de"},
        {"--lang pt", "pt", {nullptr, nullptr, "de_DE.UTF-8", "fr"}, "pt_BR"},
        {"--lang zh", "zh", {}, "zh_CN"},
        {"--lang zh_TW", "zh_TW", {}, ""},
    };
    std::vector<std::string> notes;
    for (const Case& c : cases) {
        useLanguage(PF_LOCALE_DIR, languageCandidates(c.chosen, c.env), notes);
        EXPECT_EQ(currentLanguage(), c.want) << c.name;
    }
    useLanguage(PF_LOCALE_DIR, {}, notes);
}

}  // namespace
}  // namespace pf
