// Seeded fuzzing of the art pipeline: our own SVG files mutated in their structure (tags copied, dropped, nested,
// comments that hide an <svg>, a NUL byte, a cut), their sizes (extreme, negative, in other units) and their
// references (gradients naming each other in chains and rings, or missing), then checked and rasterised through the
// art cache as the game does. Each case ends drawn within the pixel and cost limits or refused with one line, never
// a crash, a hang or a blow-up. Prints its counts; exit 1 when a case failed.
//   pf_fuzz_art SEED COUNT
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "platform/art.hpp"
#include "platform/file_io.hpp"
#include "platform/sdl/art_cache.hpp"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Only a hang guard: what bounds the time is the drawing cost, checked exactly below (the dearest takes about 6 s).
constexpr double kHangSeconds = 120;
// Past this a case that still has not ended (a cache that cannot close, say) names itself and stops the run.
constexpr unsigned kStuckSeconds = 200;

// Filled before each alarm is armed, since the handler gets nothing but the signal number and must
// find its text ready made.
char stuckLine[512];  // what the alarm prints: the case running and where it is kept

// Runs inside a signal, perhaps while another call holds a lock, so it keeps to a plain write and
// an exit that runs no destructors or exit handlers. The kept copy of the case therefore stays on
// disk under the name printed.
void stuck(int) {
    ssize_t ignored = ::write(2, stuckLine, std::strlen(stuckLine));
    (void)ignored;
    std::_Exit(1);
}

const char* const kSizes[] = {
    "0",   "-5", "1e9",  "4096", "4097", "1e-30", "100%", "2em",  "3in", "nan",
    "inf", "",   "1e99", "7",    "0.01", "+12",   "1e",   "12mm", "5pc", "99999999999999999999", "1e-7"};
// The first four entries are also the ones structure() puts before the whole file, so their place
// in the list matters. The entries are std::string because the last one is a lone NUL byte, which
// a C string would read as empty. The svg delimiter is needed where the text itself holds a
// bracket followed by a quote.
const std::string kInserts[] = {
    R"(<!-- <svg width="1" height="1"> -->)",
    R"(<svg width="99999" height="5">)",
    R"(<svg width="300" height="300"/>)",
    R"(<![CDATA[ > <svg width="4000" height="4000"> ]]>)",
    R"(<?xml version="1.0"?>)",
    R"(<linearGradient id="g" xlink:href="#g"/>)",
    R"svg(<rect width="1e30" height="1e30" stroke-width="1e30" fill="url(#missing)"/>)svg",
    R"(<circle r="1000" stroke="#000" stroke-width="5000"/>)",
    R"(<path d="M0 0 C1e30 1e30 -1e30 -1e30 5 5 Z"/>)",
    R"svg(<g transform="scale(1e20)"><rect width="10" height="10"/></g>)svg",
    R"(<circle r="40" stroke="#000" stroke-dasharray="0.00001"/>)",
    R"(<path d="M0 0L90 90" stroke="#000" style="stroke-dasharray:1e-9 0.5"/>)",
    R"svg(<g stroke="#000" stroke-dasharray="0.3"><circle r="30"/><rect width="50" height="50"/></g>)svg",
    "<",
    ">",
    "\"",
    std::string(1, '\0'),
};

// One generator drives the mutations and, in run(), the choice of file and width. A case depends
// on all the draws before it, so adding or dropping one call of below() changes every later case
// of a seed.
class ArtFuzzer {
public:
    explicit ArtFuzzer(unsigned seed) : rng_(seed) {}
    // Gives 0 to n - 1. With n at 0 the upper bound would wrap round to the largest size_t, so
    // that case answers 0.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    // Applies one to three changes, each on top of the last. It stops once the text is empty,
    // because the steps index a byte of it.
    std::string mutate(std::string svg) {
        int rounds = 1 + static_cast<int>(below(3));
        for (int r = 0; r < rounds && !svg.empty(); ++r) {
            switch (below(4)) {
            case 0: structure(svg); break;
            case 1: size(svg); break;
            case 2: references(svg); break;
            default: cost(svg); break;
            }
        }
        return svg;
    }

private:
    // A whole tag somewhere in the text: [start, end).
    bool tagAt(const std::string& svg, std::size_t& start, std::size_t& end) {
        // Looks onward from a random byte and falls back to the first tag when no '<' follows. The
        // tag ends at the next '>' even inside a comment or a quoted value, so the piece taken may
        // be a fragment.
        start = svg.find('<', below(svg.size()));
        if (start == std::string::npos) start = svg.find('<');
        end = start == std::string::npos ? start : svg.find('>', start);
        if (end == std::string::npos) return false;
        ++end;
        return true;
    }

    void structure(std::string& svg) {
        std::size_t start = 0, end = 0;
        std::size_t at = below(svg.size());
        switch (below(6)) {
        case 0:
            if (tagAt(svg, start, end)) svg.insert(start, svg.substr(start, end - start));
            break;
        case 1:
            if (tagAt(svg, start, end)) svg.erase(start, end - start);
            break;
        case 2: svg.insert(at, kInserts[below(std::size(kInserts))]); break;
        // Since at is below the size, at least one byte is lost; at 0 the file becomes empty and
        // mutate() ends its rounds.
        case 3: svg.resize(at); break;
        case 4: svg[at] = static_cast<char>(below(256)); break;
        default: svg.insert(0, kInserts[below(4)]); break;
        }
    }

    // Changes the first match in the text, whichever element it belongs to, and leaves the text
    // alone when the attribute is absent.
    void size(std::string& svg) {
        static const char* const kNames[] = {"width=\"", "height=\"", "viewBox=\""};
        const char* name = kNames[below(std::size(kNames))];
        std::size_t at = svg.find(name);
        if (at == std::string::npos) return;
        at += std::char_traits<char>::length(name);
        std::size_t end = svg.find('"', at);
        if (end == std::string::npos) return;
        std::string value = kSizes[below(std::size(kSizes))];
        // A viewBox takes four numbers, so two sizes are drawn, giving for example "0 0 -5 1e9".
        if (name[0] == 'v') value = "0 0 " + value + " " + kSizes[below(std::size(kSizes))];
        svg.replace(at, end - at, value);
    }

    void references(std::string& svg) {
        // Without "<svg" the inner find gives npos, and a search from there finds nothing either,
        // so the next line covers both a missing root and an unclosed one.
        std::size_t root = svg.find('>', svg.find("<svg"));
        if (root == std::string::npos) return;
        // One time in eight a long chain of 300 to 599 gradients, otherwise 1 to 12.
        int count = below(8) == 0 ? 300 + static_cast<int>(below(300)) : 1 + static_cast<int>(below(12));
        bool ring = below(2);
        std::string defs = "<defs>";
        for (int i = 0; i < count; ++i) {
            // With a count of 3, f0 names f1 and f1 names f2; f2 then names f0 in a ring, or
            // nothing in a chain. A ring of one names itself.
            int next = i + 1 < count ? i + 1 : (ring ? 0 : -1);
            defs +=
                std::string(below(2) ? "<linearGradient" : "<radialGradient") + " id=\"f" + std::to_string(i) + "\"";
            if (next >= 0) defs += " xlink:href=\"#f" + std::to_string(next) + "\"";
            defs += below(3) ? "/>" : "><stop offset=\"0\" stop-color=\"#f00\"/></linearGradient>";
        }
        // The fill may point two past the end: with a count of 3 it picks f0 to f4, and f3 and f4
        // are not among these gradients.
        defs += "</defs><rect width=\"50\" height=\"50\" fill=\"url(#f" + std::to_string(below(count + 2)) + ")\"/>";
        svg.insert(root + 1, defs);
    }

    void cost(std::string& svg) {
        std::size_t start = 0, end = 0;
        if (!tagAt(svg, start, end)) return;
        std::size_t times = below(8) ? 10 + below(100) : 3000 + below(3000);
        std::string tag = svg.substr(start, end - start);
        std::string many;
        // The size is tested before each copy, so the total can pass 2 MiB by less than one tag. A
        // tag of 1000 bytes stops at 2098 copies.
        for (std::size_t i = 0; i < times && many.size() < (2u << 20); ++i) many += tag;
        // Copies of an opening tag nest inside each other, while self-closed ones lie side by
        // side.
        svg.insert(end, many);
    }

    std::mt19937 rng_;
};

int run(unsigned seed, long count) {
    std::vector<std::string> originals;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PF_SOURCE_DIR) / "assets"))
        if (entry.path().extension() == ".svg") {
            std::string text, error;
            if (readSmallFile(entry.path(), ArtLibrary::kMaxFileBytes, text, error)) originals.push_back(text);
        }
    // Directory order is unspecified; sorting by content lets a seed pick the same files on each
    // run.
    std::sort(originals.begin(), originals.end());
    std::string pattern = (fs::temp_directory_path() / "pf_fuzz_art_XXXXXX").string();
    fs::path root = ::mkdtemp(pattern.data());
    fs::create_directories(root / "art" / "fuzz");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 36, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ArtFuzzer fuzz(seed);
    std::signal(SIGALRM, stuck);
    long drawn = 0, refused = 0, failed = 0;
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < count; ++i) {
        long failedBefore = failed;
        std::string svg = fuzz.mutate(originals[fuzz.below(originals.size())]);
        std::string name = "case" + std::to_string(i);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library looks for it.
        std::ofstream(root / "art" / "fuzz" / (name + ".svg"), std::ios::binary) << svg;
        fs::path kept = fs::temp_directory_path() / ("pf_fuzz_art_" + std::to_string(seed) + "_" + name + ".svg");
        std::ofstream(kept, std::ios::binary) << svg;  // kept before it is drawn, so a case that never ends is too
        std::snprintf(stuckLine, sizeof stuckLine, "art case %ld: still not ended after %u s; kept as %s\n", i,
                      kStuckSeconds, kept.c_str());
        ::alarm(kStuckSeconds);
        ArtLibrary art(root / "art");
        std::vector<std::string> lines;
        {
            // The callback writes to lines, which is declared outside this block so that it
            // outlives the cache. The block also closes the cache before the alarm is cancelled,
            // which keeps a stuck close under the guard.
            ArtCache cache(renderer, art, root / "cache", 2, [&](const std::string& line) { lines.push_back(line); });
            const float widths[] = {32, 128, 512, 1280, 4100};  // the large ones now and then: they cost the most
            std::size_t pick = fuzz.below(50);
            // Of 50 picks, one gives 4100, three give 1280, six give 512, and the other forty
            // split between 32 and 128.
            float width = widths[pick == 0 ? 4 : pick < 4 ? 3 : pick < 10 ? 2 : fuzz.below(2)];
            // This result is dropped: the call asks for the drawing, the wait lets it finish, and
            // the second call fetches what came of it.
            cache.texture("fuzz", name, width, true);
            bool ready = cache.waitReady(kHangSeconds);
            ArtCache::Version* v = cache.texture("fuzz", name, width, false);
            std::string label = "art case " + std::to_string(i);
            if (!ready) {
                ++failed;
                std::cerr << label << ": not drawn in time\n";
            } else if (v) {
                ++drawn;
                // The cast comes first so that the product is taken in double and cannot overflow
                // an int.
                double pixels = static_cast<double>(v->texW) * v->texH;
                double cost = pixels * readSvg(svg).partsPerPixel();
                if (pixels > ArtLibrary::kMaxRasterPixels || cost > SvgLimits::kMaxDrawCost * 1.01) {
                    ++failed;
                    std::cerr << label << ": drawn at " << v->texW << "x" << v->texH << ", costing " << cost << "\n";
                }
            } else {
                ++refused;
                // A refusal must say exactly one line; silence or a repeated message fails, though
                // the case still counts as refused.
                if (lines.size() != 1) {
                    ++failed;
                    std::cerr << label << ": refused with " << lines.size() << " lines\n";
                }
            }
        }
        ::alarm(0);
        if (failed > failedBefore)
            std::cerr << "art case " << i << " kept as " << kept.string() << "\n";
        else
            fs::remove(kept);
        fs::remove(root / "art" / "fuzz" / (name + ".svg"));
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::error_code ec;
    // The error code form does not throw, so a failed clean-up leaves the result of the run as it
    // is.
    fs::remove_all(root, ec);
    std::printf("art seed %u: %ld cases, %ld drawn, %ld refused with a message, %ld failed, %.1f s\n", seed, count,
                drawn, refused, failed, s);
    // A COUNT that is not a number reads as 0, and a run that tried nothing must not pass.
    return count > 0 && failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace pf

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pf_fuzz_art SEED COUNT\n";
        return 2;
    }
    return pf::run(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)), std::strtol(argv[2], nullptr, 10));
}
