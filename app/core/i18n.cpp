#include "app/core/i18n.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/file_io.hpp"
#include "platform/shown_text.hpp"

namespace pf {

namespace {

constexpr std::size_t kMaxCatalogBytes = 1u << 20;
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::size_t kMaxTranslationBytes = 2000;  // the longest grown-ups' text is a few hundred
constexpr std::size_t kMaxGrowth = 20;              // a translation this many times its English is not one

struct Current {
    Catalog catalog;
    std::string language;
};

Current& current() {
    static Current c;
    return c;
}

// Builds a 32-bit value from four bytes, lowest first, or highest first when swapped, whatever the
// machine's own order: DE 12 04 95 unswapped gives 0x950412de. The caller makes sure that four
// bytes are there.
std::uint32_t word(std::string_view b, std::size_t at, bool swapped) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        auto byte = static_cast<unsigned char>(b[at + (swapped ? 3 - i : i)]);
        v |= static_cast<std::uint32_t>(byte) << (8 * i);
    }
    return v;
}

// A singular text: a plural form's other variants follow a NUL, which we do not show.
std::string_view firstForm(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

bool Catalog::read(std::string_view b, std::string& error) {
    texts_.clear();
    if (b.size() < 20) return error = "too short for a catalog", false;
    bool swapped = word(b, 0, false) != kMagic;
    if (swapped && word(b, 0, true) != kMagic) return error = "not a compiled gettext catalog", false;
    std::uint32_t count = word(b, 8, swapped), originals = word(b, 12, swapped), translations = word(b, 16, swapped);
    auto table = [&](std::uint32_t start, std::uint32_t i, std::string_view& out) {
        std::uint64_t at = static_cast<std::uint64_t>(start) + 8ull * i;
        if (at + 8 > b.size()) return false;
        std::uint32_t length = word(b, at, swapped), offset = word(b, at + 4, swapped);
        if (static_cast<std::uint64_t>(offset) + length > b.size()) return false;
        out = b.substr(offset, length);
        return true;
    };
    std::uint64_t kept = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view english, translated;
        auto refuse = [&](const std::string& why) {
            texts_.clear();
            error = "text " + std::to_string(i + 1) + " of " + std::to_string(count) + " " + why;
            return false;
        };
        if (!table(originals, i, english) || !table(translations, i, translated)) return refuse("lies past the end");
        english = firstForm(english);
        translated = firstForm(translated);
        if (!validUtf8(english) || !validUtf8(translated)) return refuse("is not valid UTF-8");
        if (english.empty() || translated.empty()) continue;  // the header, or a text not translated yet
        if (translated.size() > kMaxTranslationBytes || translated.size() > kMaxGrowth * english.size())
            return refuse("is " + std::to_string(translated.size()) + " bytes for " +
                          std::to_string(english.size()) + " in English, over " + std::to_string(kMaxGrowth) +
                          " times as long or over " + std::to_string(kMaxTranslationBytes));
        // Texts of a compiled catalog lie side by side: more than the file holds means entries share their bytes.
        if ((kept += english.size() + translated.size()) > b.size())
            return refuse("shares its bytes with another; the texts hold more than the file");
        texts_[std::string(english)] = std::string(translated);
    }
    return true;
}

const std::string* Catalog::find(std::string_view english) const {
    auto it = texts_.find(std::string(english));
    return it == texts_.end() ? nullptr : &it->second;
}

std::string tr(std::string_view english) {
    const std::string* t = current().catalog.find(english);
    return t ? *t : std::string(english);
}

void useCatalog(Catalog catalog, std::string language) {
    current().catalog = std::move(catalog);
    current().language = std::move(language);
}

const std::string& currentLanguage() { return current().language; }

LocaleEnvironment environment() {
    return {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"), std::getenv("LANGUAGE")};
}

// A code becomes a folder name in useLanguage(), so dots and slashes are refused.
bool validLanguage(const std::string& code) {
    if (code.empty() || code.size() > 16) return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

namespace {

// The catalog a language without one of its own reads: Portugal's Portuguese reads Brazil's, Chinese Simplified.
constexpr std::pair<std::string_view, std::string_view> kNearest[] = {{"pt", "pt_BR"}, {"zh", "zh_CN"}};

// "de_DE.UTF-8@euro" is de_DE; "pt-BR", as a browser says it, is pt_BR. Empty for C, POSIX or what is no code.
std::string languageCode(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    for (char& c : locale)
        if (c == '-') c = '_';
    if (!validLanguage(locale) || locale == "C" || locale == "POSIX") return "";
    return locale;
}

// Chinese as Taiwan, Hong Kong and Macao write it is Traditional: the Simplified catalog is no nearer than English.
bool traditionalChinese(const std::string& code) {
    if (code.rfind("zh_", 0) != 0) return false;
    for (std::string_view part : {"_TW", "_HK", "_MO", "_Hant"})
        if (code.find(part) != std::string::npos) return true;
    return false;
}

void addOnce(std::string language, std::vector<std::string>& out) {
    if (std::find(out.begin(), out.end(), language) == out.end()) out.push_back(std::move(language));
}

// A language's code, then the language alone, then the nearest catalog: pt_PT gives pt_PT, pt, pt_BR.
// False for English, which needs no catalog.
bool addLanguage(const std::string& code, std::vector<std::string>& out) {
    std::string alone = code.substr(0, code.find('_'));
    if (alone == "en") return false;
    addOnce(code, out);
    if (traditionalChinese(code)) return true;
    addOnce(alone, out);
    for (const auto& [language, nearest] : kNearest)
        if (alone == language) addOnce(std::string(nearest), out);
    return true;
}

}  // namespace

std::vector<std::string> languageCandidates(const std::string& chosen, const LocaleEnvironment& env) {
    std::vector<std::string> out;
    if (!chosen.empty()) {
        if (std::string code = languageCode(chosen); !code.empty()) addLanguage(code, out);
        return out;
    }
    std::string locale;
    for (const char* v : {env.lcAll, env.lcMessages, env.lang})
        if (v && *v) {
            locale = v;
            break;
        }
    std::string code = languageCode(locale);
    if (code.empty()) return out;  // as gettext does, LANGUAGE is not read while the locale is C
    // LANGUAGE, as GNOME sets it, is a list of languages best first ("fr:de"); English in it ends the list.
    if (env.language && *env.language) {
        std::string list = env.language;
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t end = std::min(list.find(':', start), list.size());
            std::string entry = languageCode(list.substr(start, end - start));
            start = end + 1;
            if (!entry.empty() && !addLanguage(entry, out)) return out;
        }
        if (!out.empty()) return out;
    }
    addLanguage(code, out);
    return out;
}

std::vector<std::string> browserCandidates(const std::string& chosen, const std::string& languages) {
    if (!chosen.empty()) return languageCandidates(chosen, {});
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= languages.size()) {
        std::size_t end = std::min(languages.find(':', start), languages.size());
        std::string tag = languages.substr(start, end - start);
        start = end + 1;
        if (tag.empty()) continue;
        std::vector<std::string> some = languageCandidates(tag, {});
        if (some.empty()) break;  // English is wanted before the rest
        for (std::string& language : some) addOnce(std::move(language), out);
    }
    return out;
}

std::filesystem::path findLocale(const std::filesystem::path& executable, const std::filesystem::path& assets) {
    // A folder named by the environment is taken as it stands, without checking that it exists.
    if (const char* env = std::getenv("PHONEFIXER_LOCALE"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path beside = executable.parent_path() / "locale";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    // Two levels above the assets: /x/share/app gives /x/locale.
    return assets.parent_path().parent_path() / "locale";
}

void useLanguage(const std::filesystem::path& localeDir, const std::vector<std::string>& candidates,
                 std::vector<std::string>& notes) {
    const std::size_t before = notes.size();
    for (const std::string& language : candidates) {
        std::filesystem::path file = localeDir / language / "LC_MESSAGES" / "phonefixer.mo";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        std::string bytes, error;
        Catalog catalog;
        if (!readSmallFile(file, kMaxCatalogBytes, bytes, error)) {
            notes.push_back("language: " + error + "; the texts stay in English");
            break;
        }
        if (!catalog.read(bytes, error)) {
            notes.push_back("language: " + file.string() + ": " + error + "; the texts stay in English");
            break;
        }
        notes.push_back("language: " + language + ", " + std::to_string(catalog.size()) + " texts");
        useCatalog(std::move(catalog), language);
        return;
    }
    if (!candidates.empty() && notes.size() == before)
        notes.push_back("language: no catalog for \"" + candidates.front() + "\" in " + localeDir.string() +
                        "; the texts stay in English");
    useCatalog(Catalog{}, "");
}

}  // namespace pf
