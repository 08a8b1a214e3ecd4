// Renders every SVG below an art folder into one PNG so the art can be checked as nanosvg draws it.
// Usage: contact_sheet ASSETS_ART_DIR OUT.png   (or contact_sheet FILE.svg OUT.png for one file at its own size)

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pf {

namespace fs = std::filesystem;

// With the label strip and the gap, cells repeat every 232 pixels across and every 206 down.
constexpr int kCellW = 220;
constexpr int kCellH = 160;
constexpr int kLabelH = 34;
constexpr int kGap = 12;
constexpr int kColumns = 6;
constexpr int kChecker = 10;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Sprite {
    std::string name;
    // A plain pointer that copies of a Sprite share; renderSheet frees it once for each entry in
    // its list.
    SDL_Surface* surface = nullptr;
    // The SVG's own size before fitting, printed under the picture.
    int nativeW = 0;
    int nativeH = 0;
};

// A width and height of 0 ask for the SVG's own size. The caller frees the surface; null means the
// file could not be opened or drawn.
SDL_Surface* loadSvg(const fs::path& path, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
    if (!rw) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    // The SVG loader leaves the stream open, so it is closed here whether or not the picture
    // loaded.
    SDL_RWclose(rw);
    return surface;
}

void fillChecker(SDL_Surface* target, const SDL_Rect& area) {
    const Uint32 light = SDL_MapRGB(target->format, 0xF2, 0xF2, 0xF2);
    const Uint32 dark = SDL_MapRGB(target->format, 0xD9, 0xD9, 0xD9);
    for (int y = 0; y < area.h; y += kChecker) {
        for (int x = 0; x < area.w; x += kChecker) {
            // Tiles at the right and bottom edges are cut to the area: 25 pixels across gives
            // tiles of 10, 10 and 5.
            SDL_Rect tile{area.x + x, area.y + y, std::min(kChecker, area.w - x), std::min(kChecker, area.h - y)};
            SDL_FillRect(target, &tile, ((x / kChecker + y / kChecker) % 2 == 0) ? light : dark);
        }
    }
}

void drawLabel(SDL_Surface* target, TTF_Font* font, const std::string& text, int cellX, int top) {
    const SDL_Color ink{0x2B, 0x2D, 0x42, 0xFF};
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), ink);
    if (!line) {
        return;
    }
    // A line wider than the cell loses its end and keeps its start; a narrower one is centred, so
    // 100 pixels of text begin 60 into the cell.
    SDL_Rect src{0, 0, std::min(line->w, kCellW), line->h};
    SDL_Rect at{cellX + (kCellW - src.w) / 2, top, src.w, src.h};
    SDL_BlitSurface(line, &src, target, &at);
    SDL_FreeSurface(line);
}

// Loads at the SVG's own size first to learn its aspect, then again fitted into a cell.
bool loadFitted(const fs::path& path, Sprite& sprite, int boxW, int boxH) {
    SDL_Surface* native = loadSvg(path, 0, 0);
    if (!native) {
        return false;
    }
    sprite.nativeW = native->w;
    sprite.nativeH = native->h;
    SDL_FreeSurface(native);
    if (sprite.nativeW <= 0 || sprite.nativeH <= 0) {
        return false;
    }
    // The smaller ratio keeps the whole picture inside the box: 440x160 in 220x160 gives 0.5, so
    // 220x80. Small pictures are enlarged by the same rule.
    const double scale = std::min(double(boxW) / sprite.nativeW, double(boxH) / sprite.nativeH);
    // Rounded to the nearest pixel but never 0, which the loader would take as a size not given. A
    // 1000x1 picture at 0.22 would otherwise come out 0 high.
    const int w = std::max(1, int(sprite.nativeW * scale + 0.5));
    const int h = std::max(1, int(sprite.nativeH * scale + 0.5));
    // Drawn again from the SVG rather than scaled from the first pixels, so the edges are as sharp
    // as the art allows.
    sprite.surface = loadSvg(path, w, h);
    return sprite.surface != nullptr;
}

int renderSingle(const fs::path& file, const char* outPath) {
    SDL_Surface* art = loadSvg(file, 0, 0);
    if (!art) {
        std::fprintf(stderr, "contact_sheet: cannot load %s: %s\n", file.string().c_str(), IMG_GetError());
        return 1;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, art->w, art->h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect all{0, 0, art->w, art->h};
    fillChecker(sheet, all);
    // Blending lets the checker show through the transparent parts.
    SDL_SetSurfaceBlendMode(art, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(art, nullptr, sheet, &all);
    // Kept in rc so that both surfaces are freed whether or not the save worked.
    const int rc = IMG_SavePNG(sheet, outPath) == 0 ? 0 : 1;
    if (rc != 0) {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", outPath, IMG_GetError());
    }
    SDL_FreeSurface(art);
    SDL_FreeSurface(sheet);
    return rc;
}

// Returns the exit code. Each picture is loaded before the sheet is made, because the sheet's size
// follows from their number.
int renderSheet(const fs::path& root, const char* outPath) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The extension is compared exactly, so .SVG is passed over.
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the same folder the same layout on each run.
    std::sort(files.begin(), files.end());
    // Also keeps the column count below from being 0, which the row count divides by.
    if (files.empty()) {
        std::fprintf(stderr, "contact_sheet: no .svg files below %s\n", root.string().c_str());
        return 1;
    }

    TTF_Font* font = TTF_OpenFont(kFontPath, 12);
    if (!font) {
        std::fprintf(stderr, "contact_sheet: cannot open font %s: %s\n", kFontPath, TTF_GetError());
        return 1;
    }

    std::vector<Sprite> sprites;
    for (const auto& file : files) {
        Sprite sprite;
        sprite.name = fs::relative(file, root).generic_string();
        // One picture that fails ends the run with no sheet written, after freeing those already
        // loaded.
        if (!loadFitted(file, sprite, kCellW, kCellH)) {
            std::fprintf(stderr, "contact_sheet: cannot load %s: %s\n", file.string().c_str(), IMG_GetError());
            for (auto& s : sprites) {
                SDL_FreeSurface(s.surface);
            }
            TTF_CloseFont(font);
            return 1;
        }
        sprites.push_back(sprite);
    }

    const int count = int(sprites.size());
    const int columns = std::min(kColumns, count);
    // Rounds up: 14 pictures in 6 columns need (14 + 5) / 6 = 3 rows. Fewer than 6 pictures make
    // one row just as wide as they need.
    const int rows = (count + columns - 1) / columns;
    const int pitchX = kCellW + kGap;
    const int pitchY = kCellH + kLabelH + kGap;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, kGap + columns * pitchX, kGap + rows * pitchY, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0xFF, 0xFF, 0xFF));

    for (int i = 0; i < count; ++i) {
        Sprite& sprite = sprites[size_t(i)];
        // Filled row by row: picture 8 lands in column 2 of row 1, at x 12 + 2 * 232 = 476 and y
        // 12 + 206 = 218.
        const int cx = kGap + (i % columns) * pitchX;
        const int cy = kGap + (i / columns) * pitchY;
        SDL_Rect cell{cx, cy, kCellW, kCellH};
        fillChecker(sheet, cell);
        // Centred in the cell: a 220x80 picture starts 40 pixels down.
        SDL_Rect dst{cx + (kCellW - sprite.surface->w) / 2, cy + (kCellH - sprite.surface->h) / 2, sprite.surface->w,
                     sprite.surface->h};
        SDL_SetSurfaceBlendMode(sprite.surface, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(sprite.surface, nullptr, sheet, &dst);

        const std::string size = std::to_string(sprite.nativeW) + "x" + std::to_string(sprite.nativeH);
        drawLabel(sheet, font, sprite.name, cx, cy + kCellH + 2);
        // Half the label strip further down, 17 pixels below the name.
        drawLabel(sheet, font, size, cx, cy + kCellH + 2 + kLabelH / 2);
        // The pixels are on the sheet now, so nothing reads this surface again.
        SDL_FreeSurface(sprite.surface);
    }

    const int rc = IMG_SavePNG(sheet, outPath) == 0 ? 0 : 1;
    if (rc != 0) {
        std::fprintf(stderr, "contact_sheet: cannot write %s: %s\n", outPath, IMG_GetError());
    }
    SDL_FreeSurface(sheet);
    TTF_CloseFont(font);
    return rc;
}

}  // namespace pf

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_ART_DIR OUT.png\n       %s FILE.svg OUT.png\n", argv[0], argv[0]);
        return 2;
    }
    // The dummy driver needs no display; a driver already chosen in the environment is kept. This
    // has to come before SDL_Init.
    if (!std::getenv("SDL_VIDEODRIVER")) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "contact_sheet: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "contact_sheet: TTF_Init failed: %s\n", TTF_GetError());
        IMG_Quit();
        SDL_Quit();
        return 1;
    }

    const pf::fs::path input = argv[1];
    // Stays 1 when the input is neither a folder nor a file; wrong usage returns 2.
    int rc = 1;
    std::error_code ec;
    // The error code form gives false for a path that does not exist instead of throwing.
    if (pf::fs::is_directory(input, ec)) {
        rc = pf::renderSheet(input, argv[2]);
    } else if (pf::fs::is_regular_file(input, ec)) {
        rc = pf::renderSingle(input, argv[2]);
    } else {
        std::fprintf(stderr, "contact_sheet: %s is neither a folder nor a file\n", input.string().c_str());
    }

    // Both render functions have closed their font and freed their surfaces by now, so the
    // libraries can shut down, SDL last.
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
