// The grown-ups' texts in the player's language. The child reads nothing; every
// text a grown-up reads (the check's card, its notices, the settings file's
// comments) goes through tr(), written in English in the code:
//
//   frame.text(tr("For grown-ups: hold the lock"), ...);
//
// The translations are gettext catalogs (po/LANG.po), compiled by the build into
// LOCALE/LANG/LC_MESSAGES/phonefixer.mo and read here without libintl. A text
// with no translation in the current language is shown in English.
//
//   std::vector<std::string> notes;
//   useLanguage(findLocale(exe, assets), languageCandidates(settings.language, environment()), notes);
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pf {

// The text in the current language, or the English given when there is none.
std::string tr(std::string_view english);
// Marks a text kept in a table for the catalogs; tr() translates it where it is shown.
constexpr const char* N_(const char* english) { return english; }

// One language's texts, English to translated.
class Catalog {
public:
    // Reads a compiled gettext catalog (.mo, either byte order). False with error naming what is wrong.
    bool read(std::string_view bytes, std::string& error);
    const std::string* find(std::string_view english) const;
    std::size_t size() const { return texts_.size(); }

private:
    std::unordered_map<std::string, std::string> texts_;
};

// The catalog tr() reads from now on, and the code of its language ("" for English).
void useCatalog(Catalog catalog, std::string language);
const std::string& currentLanguage();

// The locale variables, each null when unset.
struct LocaleEnvironment {
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;
    const char* language = nullptr;  // LANGUAGE, gettext's list of languages: "fr:de"
};
LocaleEnvironment environment();

// A language code as the setting and --lang take it: "de", "pt_BR", "zh_CN" (letters, digits, _ and -).
bool validLanguage(const std::string& code);

// The languages to try, best first, as gettext picks them: the chosen one, else the languages of LANGUAGE (read
// only while the locale is not C), else the first set of LC_ALL, LC_MESSAGES and LANG. "pt_BR.UTF-8" gives pt_BR
// then pt; a language without a catalog of its own ends with its nearest one (pt_PT, pt: pt_BR; zh, zh_SG:
// zh_CN; never for zh_TW, zh_HK, zh_MO or zh_Hant). Empty for English ("C", "POSIX", "en", or nothing set).
std::vector<std::string> languageCandidates(const std::string& chosen, const LocaleEnvironment& env);
// The same for a browser: the chosen one, else its languages in order ("de-DE:de:en"), up to the first English.
std::vector<std::string> browserCandidates(const std::string& chosen, const std::string& languages);

// Where the compiled catalogs are: $PHONEFIXER_LOCALE, else "locale" beside the executable (a build folder),
// else share/locale of the prefix the assets are installed in.
std::filesystem::path findLocale(const std::filesystem::path& executable, const std::filesystem::path& assets);

// Uses the first candidate with a catalog under localeDir, else English. A catalog that cannot be read is one
// line in notes naming the file; the game goes on in English.
void useLanguage(const std::filesystem::path& localeDir, const std::vector<std::string>& candidates,
                 std::vector<std::string>& notes);

}  // namespace pf
