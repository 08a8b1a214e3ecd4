// Renders one SVG into a square PNG of the given size, for the icon theme's sizes.
// Usage: render_icon IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "render_icon: size %s is not from 8 to 1024\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "render_icon: cannot read %s (%s)\n", argv[1], SDL_GetError());
        return 1;
    }
    int rc = IMG_SavePNG(picture, argv[3]) == 0 ? 0 : 1;
    if (rc != 0) std::fprintf(stderr, "render_icon: cannot write %s (%s)\n", argv[3], SDL_GetError());
    SDL_FreeSurface(picture);
    return rc;
}
