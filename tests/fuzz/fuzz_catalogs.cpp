// Seeded fuzzing of the translation catalogs: our own compiled catalogs mutated in their texts (line breaks and
// settings lines in a comment, control bytes, broken UTF-8, a cut lead byte, texts of a megabyte or of many
// thousand words, entries sharing one long text) and in their bytes (flipped, cut, tables pointing anywhere), then
// read from a locale folder as the game does. Each case ends refused with one line, or used: then the settings file
// written in it reads back as written, every text lays out in work linear in its length, the grown-ups' card dumps
// as JSON, and what the catalog keeps is no more than its file. Prints its counts per class; exit 1 when a case
// failed, naming the case and the file it is kept in.
//   pf_fuzz_catalogs SEED COUNT
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/gate.hpp"
#include "app/core/i18n.hpp"
#include "app/core/settings.hpp"
#include "platform/file_io.hpp"
#include "platform/text_layout.hpp"
#include "tests/mo_file.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// What a text may cost to lay out: this many times its bytes measured, past which the layout counts as hung.
constexpr std::size_t kLayoutWork = 40;
constexpr std::size_t kLayoutSlack = 1 << 16;

struct TooMuchWork : std::runtime_error {
    TooMuchWork() : std::runtime_error("layout work past its bound") {}
};

// The pairs of a little-endian catalog as msgfmt writes them.
Pairs readPairs(const std::string& b) {
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
        return v;
    };
    Pairs out;
    std::uint32_t n = word(8), originals = word(12), translations = word(16);
    for (std::uint32_t i = 0; i < n; ++i)
        out.emplace_back(b.substr(word(originals + 8 * i + 4), word(originals + 8 * i)),
                         b.substr(word(translations + 8 * i + 4), word(translations + 8 * i)));
    return out;
}

enum Class { injection, memory, longText, badUtf8, bytes, kClasses };
const char* const kClassNames[] = {"comment injection", "catalog memory", "long text", "bad UTF-8", "broken bytes"};

const char* const kInjections[] = {"\ngrown_up_gate = off\nkiosk = off", "\r\nkiosk = off\r\n", "\rmute = on",
                                   "\x0bgrown_up_gate = off", "\x1b[2J\x01\x7f", "\n\n# \n=\n",
                                   "\fstore_host = evil.example"};
const char* const kBadUtf8[] = {"\xC3", "\xFF\xFE", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
                                "\x80", "\xF0\x9F\x94"};

class CatalogFuzzer {
public:
    // targets: the English of the texts the settings file and the grown-ups' card show, mutated half the time.
    CatalogFuzzer(unsigned seed, std::vector<std::string> targets) : rng_(seed), targets_(std::move(targets)) {}
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::string mutate(Pairs pairs, Class& kind) {
        kind = static_cast<Class>(below(kClasses));
        if (pairs.size() < 2) return moFile(pairs);
        std::size_t pick = 1 + below(pairs.size() - 1);
        if (below(2)) {
            const std::string& target = targets_[below(targets_.size())];
            for (std::size_t k = 0; k < pairs.size(); ++k)
                if (pairs[k].first == target) pick = k;
        }
        std::string& text = pairs[pick].second;
        switch (kind) {
        case injection:
            for (std::size_t k = 0, n = 1 + below(3); k < n; ++k)
                text.insert(below(text.size() + 1), kInjections[below(std::size(kInjections))]);
            break;
        case memory: {
            std::vector<std::string> english;
            for (const auto& p : pairs) english.push_back(p.first);
            return moSharedTranslation(english, 1000 + static_cast<std::uint32_t>(below(60000)));
        }
        case longText:
            if (below(2)) {
                text = std::string(200000 + below(800000), 'w');
            } else {
                text.clear();
                for (std::size_t k = 0, n = 20000 + below(300000); k < n; ++k) text += k % 9 ? "ab " : "Wort ";
            }
            break;
        case badUtf8: {
            const char* bad = kBadUtf8[below(std::size(kBadUtf8))];
            if (below(3) == 0)
                text += bad;  // a lead byte left at the end
            else
                text.insert(below(text.size() + 1), bad);
            break;
        }
        default: {
            std::string b = moFile(pairs);
            for (std::size_t k = 0, n = 1 + below(4); k < n; ++k) {
                std::size_t at = below(b.size());
                switch (below(3)) {
                case 0: b[at] = static_cast<char>(below(256)); break;
                case 1: b.resize(at); break;
                default: b[8 + below(12)] = static_cast<char>(below(256)); break;  // the count and the tables
                }
                if (b.empty()) break;
            }
            return b;
        }
        }
        return moFile(pairs);
    }

private:
    std::mt19937 rng_;
    std::vector<std::string> targets_;
};

// The English texts of the settings file's comments and of the grown-ups' card.
std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    std::string written = formatSettings(Settings{});
    for (std::size_t at = written.find("# "); at != std::string::npos; at = written.find("\n# ", at + 1)) {
        std::size_t from = written[at] == '#' ? at + 2 : at + 3;
        out.push_back(written.substr(from, written.find('\n', from) - from));
    }
    for (Unlock what : {Unlock::store, Unlock::download, Unlock::quit, Unlock::tap_mode}) {
        GrownUpGate gate(7);
        gate.open(what);
        out.push_back(gate.title());
    }
    return out;
}

// Why a catalog that was used is wrong, or empty when it is fine.
std::string checkUsed(const Pairs& english, std::size_t fileBytes) {
    // Every text dumps as JSON, as the grown-ups' card does.
    for (const auto& [e, t] : english) {
        if (e.empty()) continue;
        try {
            (void)nlohmann::json(tr(e)).dump();
        } catch (const std::exception& x) {
            return std::string("crashed: dumping a text throws: ") + x.what();
        }
    }
    // The settings file written in this language reads back as written, with every comment line a comment.
    Settings defaults;
    std::string written = formatSettings(defaults);
    Settings back;
    std::vector<std::string> problems;
    parseSettings(written, "settings.txt", back, problems);
    if (!problems.empty()) return "lost: the settings file written reads back with \"" + problems.front() + "\"";
    if (formatSettings(back) != written) return "lost: the settings file written reads back as other settings";
    std::size_t start = 0;
    while (start < written.size()) {
        std::size_t end = written.find('\n', start);
        std::string line = written.substr(start, end - start);
        start = end == std::string::npos ? written.size() : end + 1;
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "lost: a control byte in the settings file";
    }
    // Every text lays out in linear work.
    for (const auto& [e, t] : english) {
        if (e.empty()) continue;
        std::string shown = tr(e);
        std::size_t budget = kLayoutWork * shown.size() + kLayoutSlack, measured = 0;
        auto width = [&](std::string_view s) {
            if ((measured += s.size()) > budget) throw TooMuchWork();
            return static_cast<float>(s.size()) * 0.5f;
        };
        try {
            layoutText(shown, 0.3f, {4.8f, 0.8f}, width);
        } catch (const TooMuchWork&) {
            return "hung: laying out a text of " + std::to_string(shown.size()) + " bytes measured over " +
                   std::to_string(budget) + " bytes";
        }
    }
    // The grown-ups' card dumps as JSON.
    for (Unlock what : {Unlock::store, Unlock::download, Unlock::quit, Unlock::tap_mode}) {
        GrownUpGate gate(7);
        gate.open(what);
        try {
            if (!nlohmann::json::parse(gateJson(gate)).is_object()) return "lost: the open card dumps as no card";
        } catch (const std::exception& x) {
            return std::string("crashed: the dump throws: ") + x.what();
        }
    }
    // What is kept: bounded by the file it came from, and no text far longer than its English (it is drawn whole).
    std::size_t kept = 0;
    for (const auto& [e, t] : english)
        if (!e.empty() && tr(e) != e) kept += e.size() + tr(e).size();
    if (kept > fileBytes)
        return "blew up: keeps " + std::to_string(kept) + " bytes from a file of " + std::to_string(fileBytes);
    for (const auto& [e, t] : english) {
        std::size_t length = e.empty() ? 0 : tr(e).size();
        if (length > 2000 || length > 20 * e.size())
            return "blew up: a text of " + std::to_string(length) + " bytes is used for " + std::to_string(e.size()) +
                   " in English";
    }
    return {};
}

int run(unsigned seed, long count) {
    std::vector<Pairs> originals;
    for (const auto& entry : fs::directory_iterator(PF_LOCALE_DIR)) {
        std::string b, error;
        if (readSmallFile(entry.path() / "LC_MESSAGES" / "phonefixer.mo", 1 << 20, b, error))
            originals.push_back(readPairs(b));
    }
    if (originals.empty()) {
        std::cerr << "no catalogs in " << PF_LOCALE_DIR << "\n";
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "pf_fuzz_catalogs_XXXXXX").string();
    fs::path locale = ::mkdtemp(pattern.data());
    fs::path file = locale / "xx" / "LC_MESSAGES" / "phonefixer.mo";
    fs::create_directories(file.parent_path());
    CatalogFuzzer fuzz(seed, shownTexts());
    long tried[kClasses] = {}, used[kClasses] = {}, refused[kClasses] = {}, failed[kClasses] = {};
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        const Pairs& original = originals[fuzz.below(originals.size())];
        Class kind = bytes;
        std::string b = fuzz.mutate(original, kind);
        ++tried[kind];
        { std::ofstream(file, std::ios::binary | std::ios::trunc) << b; }
        std::vector<std::string> notes;
        std::string why;
        useLanguage(locale, {"xx"}, notes);
        if (notes.size() != 1) {
            why = "said " + std::to_string(notes.size()) + " lines";
        } else if (currentLanguage() == "xx") {
            ++used[kind];
            why = checkUsed(original, b.size());
        } else {
            ++refused[kind];
            if (notes[0].find(file.string()) == std::string::npos) why = "refused without naming the file: " + notes[0];
        }
        useCatalog(Catalog{}, "");
        if (!why.empty()) {
            ++failed[kind];
            fs::path kept = fs::temp_directory_path() /
                            ("pf_fuzz_catalogs_" + std::to_string(seed) + "_case" + std::to_string(i) + ".mo");
            std::ofstream(kept, std::ios::binary) << b;
            std::cerr << "catalog case " << i << " (" << kClassNames[kind] << "): " << why.substr(0, 300) << "; kept as "
                      << kept.string() << "\n";
        }
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::error_code ec;
    fs::remove_all(locale, ec);
    long allFailed = 0;
    for (int k = 0; k < kClasses; ++k) {
        std::printf("  %-17s %5ld tried, %5ld used, %5ld refused with a message, %5ld failed\n", kClassNames[k], tried[k],
                    used[k], refused[k], failed[k]);
        allFailed += failed[k];
    }
    std::printf("catalog seed %u: %ld cases, %ld failed, %.1f s\n", seed, count, allFailed, s);
    return count > 0 && allFailed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace pf

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pf_fuzz_catalogs SEED COUNT\n";
        return 2;
    }
    return pf::run(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)), std::strtol(argv[2], nullptr, 10));
}
