// The window, the renderer, the back buffer (composed in memory, or two
// render targets with a GPU), window messages, scaling to the window and the
// frame pacing of presentFrame.
#ifdef _WIN32
#include "platform/sdl/windows/program_folder.h"
#else
#include <glob.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/platform.h"
#include "platform/sdl/controller.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/pacing.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/view.h"

namespace vexmoor_sdl {

namespace {
Video state;
FramePacer pacer;
bool windowed = true;
bool rendererDrawingPreferred = false;
// The canvas where a streaming texture cannot be locked (never seen so far).
std::uint32_t canvasPixels[kScreenWidth * kScreenHeight];
char title[256] = "";

bool explicitlyRequested(const char* driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && *wanted && SDL_strcasestr(wanted, driver) != nullptr;
}

// A GPU shows up as a DRM render node. Without one, OpenGL would run on a
// software rasteriser, which costs several times the CPU and tens of MB more
// than SDL's own software renderer.
bool renderNodePresent() {
#ifdef _WIN32
    // Windows gives no cheap way to tell a GPU from a software rasteriser
    // before using it; the composed frame is right on both.
    return false;
#else
    glob_t found{};
    bool any = glob("/dev/dri/renderD*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
#endif
}

bool softwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const char* name = reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */));
    if (!name) return false;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
           std::strstr(name, "Software") || std::strstr(name, "SWR");
}

// Renderer policy: SDL_RENDER_DRIVER, when set, decides. Otherwise the
// accelerated renderer is used only where a GPU render node exists and the
// GL driver behind it is not a software rasteriser. Everywhere else, in this
// order, the first that works:
//  1. SDL's software renderer, the cheapest way to get pixels on screen
//     without a GPU. On X11 its frames go straight into the window (X shared
//     memory); on video drivers without a window framebuffer of their own
//     (Wayland, KMS/DRM) SDL shows them through one texture of a GPU
//     renderer; with frames composed in memory that costs about what
//     OpenGL on a software rasteriser costs, and it is the one path that
//     every driver with some renderer can take.
//  2. Each renderer SDL offers, in SDL's order.
SDL_Renderer* createRenderer(SDL_Window* window, bool* software) {
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    const char* forced = std::getenv("SDL_RENDER_DRIVER");
    if (!(forced && *forced) && renderNodePresent()) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
        if (renderer && !softwareGl(renderer)) {
            *software = false;
            return renderer;
        }
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    SDL_Renderer* renderer = nullptr;
    if (forced && *forced) renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
    for (int i = 0; !renderer && i < SDL_GetNumRenderDrivers(); ++i) {
        renderer = SDL_CreateRenderer(window, i, flags);
    }
    if (renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        *software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    return renderer;
}

// Video drivers known to give a window a framebuffer of its own.
bool ownWindowFramebuffer(const char* driver) {
    for (const char* known : {"x11", "offscreen", "dummy", "windows"}) {
        if (std::strcmp(driver, known) == 0) return true;
    }
    return false;
}

// Whether the frame is composed in memory: wherever the renderer itself
// works without a GPU (SDL's software renderer, or OpenGL on a software
// rasteriser), composing is several times cheaper than its drawing.
bool composeFrames(SDL_Renderer* renderer, bool software) {
    return !rendererDrawingPreferred && (software || softwareGl(renderer));
}

// The texture that shows the composed frame, in the window's own pixel
// layout where that is 32-bit RGB (the copy to the window is then plain).
SDL_Texture* createFrameTexture(SDL_Renderer* renderer, SDL_Window* window) {
    Uint32 format = SDL_GetWindowPixelFormat(window);
    if (format != SDL_PIXELFORMAT_RGB888) format = SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

// The canvas becomes the pixels of the `drawing` texture (written only:
// what they held before is not kept, as platform.h allows).
void openCanvas() {
    void* pixels = nullptr;
    int pitch = 0;
    state.drawingLocked = SDL_LockTexture(state.drawing, nullptr, &pixels, &pitch) == 0;
    if (state.drawingLocked) {
        state.canvas = Canvas{static_cast<std::uint32_t*>(pixels), kScreenWidth, kScreenHeight, pitch / 4};
    } else {
        state.canvas = Canvas{canvasPixels, kScreenWidth, kScreenHeight, kScreenWidth};
    }
}

void closeCanvas() {
    if (state.drawingLocked) {
        SDL_UnlockTexture(state.drawing);
    } else {
        SDL_UpdateTexture(state.drawing, nullptr, canvasPixels, kScreenWidth * 4);
    }
    state.drawingLocked = false;
}

SDL_Texture* createTarget(SDL_Renderer* renderer) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, kScreenWidth, kScreenHeight);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

bool windowInactive() { return state.focusLost || state.minimized; }

// Draws `texture` into the window, scaled and letterboxed, and shows it.
void showInWindow(SDL_Texture* texture, bool waitForDeadline) {
    SDL_Renderer* renderer = state.renderer;
    SDL_SetRenderTarget(renderer, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    Viewport view = fitBackBuffer(width, height);
    SDL_Rect dst{view.x, view.y, kScreenWidth * view.scale, kScreenHeight * view.scale};
    if (dst.x != 0 || dst.y != 0 || dst.w != width || dst.h != height) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    if (waitForDeadline) {
        // Do the drawing first so that only the flip itself waits.
        SDL_RenderFlush(renderer);
        std::int64_t due = nextFrameTime(pacer, monotonicNs());
        sleepUntilNs(due);
    }
    SDL_RenderPresent(renderer);
    if (!state.compose) SDL_SetRenderTarget(renderer, state.back);
}

}  // namespace

void takeEvents(bool representOnExpose) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        inputEvent(event);
        if (handleEvent(event) && representOnExpose) representFront();
    }
    settleInput();
}

Video& video() { return state; }

void warn(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
#ifdef _WIN32
    writeWarningLine(line);
#else
    std::fprintf(stderr, "vexmoor: %s\n", line);
#endif
}

bool handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            state.closed = true;
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: state.closed = true; return false;
                case SDL_WINDOWEVENT_FOCUS_GAINED: state.focusLost = false; return false;
                case SDL_WINDOWEVENT_FOCUS_LOST: state.focusLost = true; return false;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: state.minimized = true; return false;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: state.minimized = false; return true;
                case SDL_WINDOWEVENT_MOVED: noteWindowPlacement(state.window); return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED: noteWindowPlacement(state.window); return true;
                case SDL_WINDOWEVENT_EXPOSED: return true;
                default: return false;
            }
        case SDL_KEYDOWN: {
            SDL_Scancode key = event.key.keysym.scancode;
            bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            bool enter = key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
            if (((enter && alt) || key == SDL_SCANCODE_F11) && !event.key.repeat) {
                toggleFullscreen(state.window);
            }
            return false;
        }
        default:
            return false;
    }
}

void representFront() {
    if (state.renderer) showInWindow(state.compose ? state.frame : state.front, false);
}

void preferRendererDrawing(bool on) { rendererDrawingPreferred = on; }

}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

void setWindowed(bool on) { windowed = on; }

void setWindowTitle(const char* text) {
    if (!text) text = "";
    std::snprintf(title, sizeof title, "%s", text);
    if (state.window) SDL_SetWindowTitle(state.window, title);
}

namespace {
int openPlatform();
}

int initPlatform() {
#ifdef _WIN32
    prepareWindowsProcess();
    if (openPlatform() == 0) return 0;
    reportStartFailure();
    return -1;
#else
    return openPlatform();
#endif
}

namespace {
int openPlatform() {
    if (state.started) return 0;
    // Scale by nearest neighbour.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // mouseButtons is a level: a button held is held, also when its press
    // was the one that activated the window.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Probing for Wayland prints its own complaint when there is no
    // compositor; the line below says what matters.
    int initialised = -1;
    withLibraryOutputSilenced([&] { initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS); });
    if (initialised != 0) {
        warn("cannot open a display: %s", SDL_GetError());
        return -1;
    }
    // SDL falls back on an invisible window when no display can be opened;
    // the game would then run unseen. Accept such drivers only on request.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || ((std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
                    !explicitlyRequested(driver))) {
        warn("cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)");
        SDL_Quit();
        return -1;
    }
    // Where the video driver has a window framebuffer of its own (X11: the X
    // server's shared memory), software frames go there rather than through
    // an OpenGL texture. Elsewhere (Wayland) that texture is the only way;
    // turning it off there leaves the software renderer nothing to draw
    // into. SDL reads this hint when it first makes a window framebuffer.
    if (ownWindowFramebuffer(driver)) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    state.window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    kScreenWidth, kScreenHeight, flags);
    if (!state.window) {
        warn("cannot open the window: %s", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    SDL_SetWindowMinimumSize(state.window, kScreenWidth, kScreenHeight);
    state.renderer = createRenderer(state.window, &state.software);
    if (state.renderer) {
        state.compose = composeFrames(state.renderer, state.software);
        if (state.compose) {
            state.drawing = createFrameTexture(state.renderer, state.window);
            state.frame = createFrameTexture(state.renderer, state.window);
        } else {
            state.back = createTarget(state.renderer);
            state.front = createTarget(state.renderer);
        }
    }
    if (!state.renderer || (state.compose ? !state.frame || !state.drawing : !state.back || !state.front)) {
        warn("cannot start graphics: %s", SDL_GetError());
        if (state.frame) SDL_DestroyTexture(state.frame);
        if (state.drawing) SDL_DestroyTexture(state.drawing);
        if (state.back) SDL_DestroyTexture(state.back);
        if (state.front) SDL_DestroyTexture(state.front);
        if (state.renderer) SDL_DestroyRenderer(state.renderer);
        SDL_DestroyWindow(state.window);
        state = Video{};
        SDL_Quit();
        return -1;
    }
    if (state.compose) {
        for (int i = 0; i < 2; ++i) {
            openCanvas();
            fill(state.canvas, 0xFF000000u);
            closeCanvas();
            std::swap(state.drawing, state.frame);
        }
        openCanvas();
    } else {
        for (SDL_Texture* target : {state.front, state.back}) {
            SDL_SetRenderTarget(state.renderer, target);
            SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
            SDL_RenderClear(state.renderer);
        }
    }
    state.started = true;
    pacer = FramePacer{};
    startFullscreenTracking(state.window);
    startInput();
    startText();
    startSound();
    seedRandom();
    return 0;
}
}  // namespace

void setScreenMode(int, int, int, int) {
    // The back buffer and client area are 640x480 whatever is asked; colour
    // depth and refresh rate are ours to choose.
}

void drawToBackBuffer() {
    if (state.started && !state.compose) SDL_SetRenderTarget(state.renderer, state.back);
}

void shutdownPlatform() {
    if (!state.started) return;
    stopInput();
    stopSoundSystem();
    stopText();
    releaseImages();
    if (state.drawing) closeCanvas();
    if (state.drawing) SDL_DestroyTexture(state.drawing);
    if (state.frame) SDL_DestroyTexture(state.frame);
    if (state.back) SDL_DestroyTexture(state.back);
    if (state.front) SDL_DestroyTexture(state.front);
    SDL_DestroyRenderer(state.renderer);
    SDL_DestroyWindow(state.window);
    state = Video{};
    SDL_Quit();
}

void showCursor(bool on) {
    if (state.started) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

int pumpMessages() {
    if (!state.started) return -1;
    takeEvents(false);
    if (!state.closed && windowInactive()) {
        pauseSoundOutput(true);
        SDL_Event event;
        while (!state.closed && windowInactive()) {
            if (!SDL_WaitEventTimeout(&event, 250)) continue;
            inputEvent(event);
            if (handleEvent(event)) representFront();
        }
        settleInput();
        pauseSoundOutput(false);
    }
    inputNewFrame();
    return state.closed ? -1 : 0;
}

void presentFrame() {
    if (!state.started) return;
    if (state.compose) {
        settleClear();
        closeCanvas();
        showInWindow(state.drawing, true);
        std::swap(state.drawing, state.frame);
        openCanvas();
        return;
    }
    showInWindow(state.back, true);
    SDL_Texture* shown = state.back;
    state.back = state.front;
    state.front = shown;
    SDL_SetRenderTarget(state.renderer, state.back);
}

void pauseMs(int milliseconds) {
    std::int64_t end = monotonicNs() + std::int64_t(milliseconds > 0 ? milliseconds : 0) * 1'000'000;
    const std::int64_t slice = 4'000'000;
    for (;;) {
        if (state.started) takeEvents(true);
        std::int64_t now = monotonicNs();
        if (now >= end) break;
        sleepUntilNs(end - now > slice ? now + slice : end);
    }
    if (state.started) inputEndPause();
}
