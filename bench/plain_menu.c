/* The plain SDL2 program bench/side_by_side measures the game against: a 1280x720 window with SDL's software
 * renderer, the title menu's seven pictures loaded as PNG files with SDL2_image and drawn where the settled menu
 * has them, presented at about 60 frames a second.
 *   plain_menu png ASSETS OUT   writes the seven PNGs (the SVGs at their own size) into OUT, once
 *   plain_menu run DIR FRAMES   draws FRAMES frames from the PNGs in DIR; with SDL_AUDIODRIVER set it also plays
 *                               silence through a sound device, as the game does
 */
#include <SDL.h>
#include <SDL_image.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct Picture {
    const char* svg; /* under assets/art */
    const char* png;
};

static const struct Picture kPictures[] = {
    {"menu/background.svg", "background.png"}, {"deco/cloud.svg", "cloud.png"},
    {"deco/cloud_small.svg", "cloud_small.png"}, {"menu/title.svg", "title.png"},
    {"menu/play.svg", "play.png"},             {"menu/moregames.svg", "moregames.png"},
    {"menu/rateus.svg", "rateus.png"},
};
enum { kCount = sizeof kPictures / sizeof kPictures[0] };

/* The settled menu's sprites, back to front: picture, centre in world units (y up), scale, turn in degrees. */
struct Draw {
    int picture;
    float x, y, scale, degrees;
};

static const struct Draw kDraws[] = {
    {0, 0.0f, 0.0f, 1.0f, 0.0f},          {2, 7.80303f, 0.9f, 0.6f, 0.0f},
    {1, 4.622222f, 1.2f, 0.8f, 0.0f},     {2, -0.3555557f, 3.3f, 0.7f, 0.0f},
    {3, 1.84355f, 1.012354f, 1.0f, 0.0f}, {4, 1.150887f, -1.161543f, 1.08906f, 0.0f},
    {5, -0.3623161f, -2.365712f, 1.08906f, 0.0f}, {6, -2.15f, -2.365712f, 1.0f, -3.666665f},
};

static void silence(void* user, Uint8* stream, int len) {
    (void)user;
    memset(stream, 0, (size_t)len);
}

static int makePngs(const char* assets, const char* out) {
    char in[4096], to[4096];
    for (int i = 0; i < kCount; ++i) {
        snprintf(in, sizeof in, "%s/art/%s", assets, kPictures[i].svg);
        snprintf(to, sizeof to, "%s/%s", out, kPictures[i].png);
        SDL_Surface* s = IMG_Load(in);
        if (!s || IMG_SavePNG(s, to) != 0) {
            fprintf(stderr, "plain_menu: %s: %s\n", in, IMG_GetError());
            return 1;
        }
        SDL_FreeSurface(s);
    }
    return 0;
}

static int run(const char* dir, int frames) {
    /* Without this SDL copies a software renderer's frames to the window through OpenGL. */
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fprintf(stderr, "plain_menu: %s\n", SDL_GetError()), 1;
    if (getenv("SDL_AUDIODRIVER") && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want = {0};
        want.freq = 48000;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = silence;
        SDL_AudioDeviceID dev = SDL_OpenAudioDevice(NULL, 0, &want, NULL, 0);
        if (dev) SDL_PauseAudioDevice(dev, 0);
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* w = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : NULL;
    if (!r) return fprintf(stderr, "plain_menu: %s\n", SDL_GetError()), 1;
    SDL_Texture* tex[kCount];
    int tw[kCount], th[kCount];
    char path[4096];
    for (int i = 0; i < kCount; ++i) {
        snprintf(path, sizeof path, "%s/%s", dir, kPictures[i].png);
        tex[i] = IMG_LoadTexture(r, path);
        if (!tex[i]) return fprintf(stderr, "plain_menu: %s: %s\n", path, IMG_GetError()), 1;
        SDL_QueryTexture(tex[i], NULL, NULL, &tw[i], &th[i]);
        SDL_SetTextureBlendMode(tex[i], SDL_BLENDMODE_BLEND);
    }
    Uint64 hz = SDL_GetPerformanceFrequency(), next = SDL_GetPerformanceCounter();
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0xCD, 0xEA, 0xFE, 255);
        SDL_RenderClear(r);
        for (size_t i = 0; i < sizeof kDraws / sizeof kDraws[0]; ++i) {
            const struct Draw* d = &kDraws[i];
            float dw = (float)tw[d->picture] * d->scale, dh = (float)th[d->picture] * d->scale;
            SDL_FRect at = {(d->x + 6.4f) * 100 - dw / 2, (3.6f - d->y) * 100 - dh / 2, dw, dh};
            SDL_RenderCopyExF(r, tex[d->picture], NULL, &at, d->degrees, NULL, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        next += hz / 60;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) SDL_Delay((Uint32)((next - now) * 1000 / hz));
    }
    SDL_Quit();
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "png") == 0) return makePngs(argv[2], argv[3]);
    if (argc == 4 && strcmp(argv[1], "run") == 0) return run(argv[2], atoi(argv[3]));
    fprintf(stderr, "usage: plain_menu png ASSETS OUT | plain_menu run DIR FRAMES\n");
    return 2;
}
