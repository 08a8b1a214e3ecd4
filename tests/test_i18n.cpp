// The catalogs behind tr(): reading compiled gettext files, choosing the language.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/i18n.hpp"
#include "tests/mo_file.hpp"

namespace pf {
namespace {

// Builds the catalog in memory, so a case can hand the bytes straight to Catalog::read, cut them
// short, or write them to disk first.
std::string mo(const std::vector<std::pair<std::string, std::string>>& pairs, bool bigEndian = false) {
    return moFile(pairs, bigEndian);
}

// Four pairs go in and two texts come out: the header (empty English) and "Later" (empty
// translation) are dropped, and the plural pair counts once, under its singular. The plural
// strings are built with explicit lengths, 3+1+4 = 8 and 4+1+5 = 10 bytes, because a plain literal
// would end at the inner NUL and lose the plural half.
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

// Each case fails at a later stage of reading: no room for a header, a header that is not
// gettext's, then a text whose bytes are cut off. The messages are compared whole, so rewording
// one in the reader means changing it here too.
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

// Entries that all name one long translation.
std::string sharedTranslation(std::uint32_t entries, std::uint32_t length) {
    std::vector<std::string> english;
    // The number makes each English text distinct, and the dots make it long: "text 0" plus 100
    // dots is 106 bytes, which allows 20 × 106 = 2120 bytes of translation. The 1900 bytes used
    // below therefore pass both length limits, and only the sharing can be the reason for refusal.
    for (std::uint32_t i = 0; i < entries; ++i) english.push_back("text " + std::to_string(i) + std::string(100, '.'));
    return moSharedTranslation(english, length);
}

// Catalogs are input: a hostile one that msgfmt -c accepts is refused with one line, and keeps nothing.
TEST(Catalog, AHostileCatalogIsRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Two limits meet here: 20 times the English, and 2000 bytes whatever the English. For 200
    // bytes of English the first would allow 4000, so 2001 breaks only the second; for the 5 bytes
    // of "Later" the first allows 100, so 101 breaks it. The UTF-8 cases are a lead byte followed
    // by an ordinary character, a lead byte with nothing after it, a byte that never occurs in
    // UTF-8, and "/" written in two bytes. "Lat\xFF" "er" is split because the e would otherwise
    // be read as part of the hex escape.
    const Case cases[] = {
        {"translations sharing their bytes", sharedTranslation(2000, 1900),
         "shares its bytes with another; the texts hold more than the file"},
        {"one word of a megabyte", mo({{"Later", std::string(1 << 20, 'x')}}), "over 20 times as long or over 2000"},
        {"over 2,000 bytes for a long English", mo({{std::string(200, 'e'), std::string(2001, 't')}}),
         "is 2001 bytes for 200 in English"},
        {"over 20 times its English", mo({{"Later", std::string(101, 'x')}}), "is 101 bytes for 5 in English"},
        {"a broken translation", mo({{"Later", "Sp\xC3\x28ter"}}), "text 1 of 1 is not valid UTF-8"},
        {"a lone lead byte at the end", mo({{"Tap", "ok"}, {"Later", "Sp\xC3"}}), "text 2 of 2 is not valid UTF-8"},
        {"a broken English", mo({{"Lat\xFF" "er", "Später"}}), "text 1 of 1 is not valid UTF-8"},
        {"an overlong slash", mo({{"Later", "\xC0\xAF"}}), "text 1 of 1 is not valid UTF-8"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Catalog c;
        std::string error;
        EXPECT_FALSE(c.read(k.bytes, error));
        // Only a part of the message is matched, so the absence of a line break is checked
        // separately.
        EXPECT_NE(error.find(k.error), std::string::npos) << "got: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(c.size(), 0u);
    }
    // The accepting side of the limits: 100 bytes for the 5 of "Later" is exactly 20 times and
    // still allowed, and six bytes forming two valid three-byte characters pass for "Tap".
    Catalog fine;
    std::string error;
    EXPECT_TRUE(fine.read(mo({{"Later", std::string(100, 'x')}, {"Tap", "\xE7\x82\xB9\xE5\x87\xBB"}}), error)) << error;
}

TEST(Catalog, TrFallsBackToEnglish) {
    Catalog c;
    std::string error;
    ASSERT_TRUE(c.read(mo({{"Tap to close", "Toca para cerrar"}}), error));
    // The catalog in use is shared by the whole process, so the test ends by installing an empty
    // one; otherwise tests run later in the same process would see Spanish.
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
    // Catalogs left by an earlier run would change which candidate is found first.
    fs::remove_all(locale);
    auto put = [&](const std::string& language, const std::string& bytes) {
        fs::create_directories(locale / language / "LC_MESSAGES");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before useLanguage reads it.
        std::ofstream(locale / language / "LC_MESSAGES" / "phonefixer.mo", std::ios::binary) << bytes;
    };
    put("pt", mo({{"Tap to close", "Toque para fechar"}}));
    put("xx", std::string(40, 'x'));
    std::vector<std::string> notes;
    // There is no pt_BR directory, so that candidate is passed over without a note and pt is
    // taken.
    useLanguage(locale, {"pt_BR", "pt"}, notes);
    EXPECT_EQ(currentLanguage(), "pt");
    EXPECT_EQ(tr("Tap to close"), "Toque para fechar");
    EXPECT_EQ(notes, std::vector<std::string>{"language: pt, 1 texts"});
    notes.clear();
    // A catalog that exists but cannot be read ends the search: pt is not tried although its file
    // is good, and the Portuguese loaded above gives way to English.
    useLanguage(locale, {"xx", "pt"}, notes);
    EXPECT_EQ(currentLanguage(), "");
    EXPECT_EQ(tr("Tap to close"), "Tap to close");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "language: " + (locale / "xx/LC_MESSAGES/phonefixer.mo").string() +
                            ": not a compiled gettext catalog; the texts stay in English");
}

// A language chosen in the settings or by --lang with no catalog is one line, not a silent English.
TEST(Language, AChosenLanguageWithNoCatalogIsOneNote) {
    std::filesystem::path locale = std::filesystem::path(::testing::TempDir()) / "pf-no-locale";
    std::vector<std::string> notes;
    useLanguage(locale, languageCandidates("German", {}), notes);
    EXPECT_EQ(currentLanguage(), "");
    EXPECT_EQ(notes, std::vector<std::string>{"language: no catalog for \"German\" in " + locale.string() +
                                              "; the texts stay in English"});
    notes.clear();
    // No candidates means English is what was wanted, so nothing is reported, unlike a named
    // language that is not found.
    useLanguage(locale, {}, notes);
    EXPECT_TRUE(notes.empty());
}

TEST(Language, ComesFromTheChoiceElseTheLocaleVariablesInOrder) {
    using List = std::vector<std::string>;
    struct Case {
        std::string chosen;
        LocaleEnvironment env;
        List want;
    };
    // The first variable that is set and not empty decides alone; the others are not added as
    // fallbacks. Its encoding and @ suffix are cut off, then the form with the country comes
    // before the bare language: "pt_BR.UTF-8@x" gives pt_BR, pt. A choice overrides the variables,
    // and its hyphen becomes an underscore. C and English give no candidates, and neither does
    // "../../etc", which matters because a candidate becomes a directory name.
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
    // The browser's list is read in order and stops at the first English entry, so the fr after
    // en-US is dropped, and a list that starts with English gives nothing.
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
    // These run against the game's real catalogs, so adding or removing one can change an expected
    // result. With only pt_BR and zh_CN to offer, pt_PT and plain pt get the first, zh_SG and
    // plain zh the second, while zh_TW and zh_HK get neither and go on to the next entry or to
    // English.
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
    // Puts English back whatever the last case chose, since the language outlives the test.
    useLanguage(PF_LOCALE_DIR, {}, notes);
}

}  // namespace
}  // namespace pf
