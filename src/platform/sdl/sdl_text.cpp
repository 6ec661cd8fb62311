// Text in the 16-pixel default font (GNU Unifont's Japanese face, a bitmap
// design that stays sharp when rendered without anti-aliasing).
//
// Rendering a string makes a surface and, to draw it, a texture or (where
// the frame is composed in memory) 32-bit pixels of our own; the last few
// strings drawn are kept so that a text drawn every frame costs one copy
// and no allocation. Only a string not among them allocates.
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/common/compose.h"
#include "platform/common/text.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#ifdef _WIN32
#include "platform/sdl/windows/program_folder.h"
#endif

namespace vexmoor_sdl {
namespace {

constexpr int kFontPixels = 16;
#ifdef _WIN32
// Windows has no Unifont: the zip and the installer carry it beside the program.
const char* const kFontPaths[] = {"unifont_jp.otf"};
const char* const kNoFont = "no font for text (unifont_jp.otf beside vexmoor.exe is missing)";
#else
// The portable build carries the font beside file/ in its working folder;
// an installed game uses the system's.
const char* const kFontPaths[] = {
    "unifont_jp.otf",
    "/usr/share/fonts/opentype/unifont/unifont_jp.otf",
    "/usr/share/fonts/opentype/unifont/unifont.otf",
    "/usr/share/fonts/truetype/unifont/unifont.ttf",
};
const char* const kNoFont = "no font for text (install fonts-unifont)";
#endif

constexpr int kCachedTexts = 16;
using vexmoor_text::cutLength;
using vexmoor_text::kLongestText;

struct CachedText {
    char text[kLongestText + 1];
    Colour colour;
    SDL_Texture* texture;
    std::vector<std::uint32_t> pixels;
    Blend blend;
    int width, height;
    unsigned lastUse;
    bool used;
};

TTF_Font* font = nullptr;
bool textStarted = false;
CachedText cache[kCachedTexts];
unsigned useClock = 0;

CachedText* cachedFor(const char* text, Colour colour) {
    CachedText* oldest = &cache[0];
    for (CachedText& entry : cache) {
        if (entry.used && entry.colour == colour && std::strcmp(entry.text, text) == 0) {
            entry.lastUse = ++useClock;
            return &entry;
        }
        if (!entry.used || (oldest->used && entry.lastUse < oldest->lastUse)) oldest = &entry;
    }
    SDL_Color fg{Uint8(colour >> 16), Uint8(colour >> 8), Uint8(colour), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, text, fg);
    if (!surface) return nullptr;
    int width = surface->w, height = surface->h;
    SDL_Texture* texture = nullptr;
    SDL_Surface* argb = nullptr;
    if (video().compose) {
        // The key colour of the rendered surface becomes alpha 0.
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    } else {
        texture = SDL_CreateTextureFromSurface(video().renderer, surface);
    }
    SDL_FreeSurface(surface);
    if (!texture && !argb) return nullptr;
    if (oldest->texture) SDL_DestroyTexture(oldest->texture);
    oldest->texture = nullptr;
    oldest->pixels.clear();
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        oldest->texture = texture;
    } else {
        oldest->pixels.resize(std::size_t(width) * std::size_t(height));
        SDL_LockSurface(argb);
        for (int y = 0; y < height; ++y)
            std::memcpy(&oldest->pixels[std::size_t(y) * std::size_t(width)],
                        static_cast<const Uint8*>(argb->pixels) + y * argb->pitch, std::size_t(width) * 4);
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        oldest->blend = blendFor(PixelView{oldest->pixels.data(), width, height, width});
    }
    std::snprintf(oldest->text, sizeof oldest->text, "%s", text);
    oldest->colour = colour;
    oldest->width = width;
    oldest->height = height;
    oldest->lastUse = ++useClock;
    oldest->used = true;
    return oldest;
}

}  // namespace

bool startText() {
    if (TTF_Init() != 0) {
        warn("cannot start text: %s", TTF_GetError());
        return false;
    }
    textStarted = true;
    for (const char* path : kFontPaths) {
#ifdef _WIN32
        font = TTF_OpenFont(besideProgram(path).c_str(), kFontPixels);
#else
        font = TTF_OpenFont(path, kFontPixels);
#endif
        if (font) return true;
    }
    warn("%s; texts will not be shown", kNoFont);
    return false;
}

void stopText() {
    for (CachedText& entry : cache) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry = CachedText{};
    }
    if (font) TTF_CloseFont(font);
    font = nullptr;
    if (textStarted) TTF_Quit();
    textStarted = false;
}

}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

void drawText(int x, int y, const char* text, Colour colour) {
    if (!font || !text || !*text || !video().started) return;
    char clipped[kLongestText + 1];
    const std::size_t length = std::strlen(text);
    const std::size_t end = cutLength(text, length);
    if (end < length) {
        std::memcpy(clipped, text, end);
        clipped[end] = '\0';
        text = clipped;
    }
    CachedText* entry = cachedFor(text, colour & 0xFFFFFFu);
    if (!entry) return;
    if (video().compose) {
        settleClear();
        PixelView view{entry->pixels.data(), entry->width, entry->height, entry->width};
        drawBlocks(video().canvas, view, x, y, 1, false, entry->blend, Rounding::Shift8);
        return;
    }
    SDL_Rect dst{x, y, entry->width, entry->height};
    SDL_RenderCopy(video().renderer, entry->texture, nullptr, &dst);
}
