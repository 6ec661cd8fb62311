// The program's folder, warnings without a console, and the message box
// that tells a player why the game could not start.
#include <SDL2/SDL.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/windows/program_folder.h"

namespace vexmoor_sdl {

namespace {
char folder[MAX_PATH * 3];  // UTF-8, ending in a backslash; empty if unknown
bool folderKnown = false;
char lastLine[512];
bool stderrChecked = false;
bool stderrPresent = false;
std::FILE* logFile = nullptr;

const char* programFolder() {
    if (!folderKnown) {
        folderKnown = true;
        if (char* base = SDL_GetBasePath()) {
            std::snprintf(folder, sizeof folder, "%s", base);
            SDL_free(base);
        }
    }
    return folder;
}

bool relative(const char* path) {
    if (path[0] == '\\' || path[0] == '/') return false;
    return !(path[0] && path[1] == ':');
}

bool haveStderr() {
    if (!stderrChecked) {
        stderrChecked = true;
        HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
        stderrPresent = handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
    }
    return stderrPresent;
}

void widen(const char* utf8, wchar_t* out, int size) {
    if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, size) <= 0) out[0] = L'\0';
}
}  // namespace

const char* besideProgram(const char* path, char* out, std::size_t size) {
    if (relative(path)) {
        std::snprintf(out, size, "%s%s", programFolder(), path);
    } else {
        std::snprintf(out, size, "%s", path);
    }
    return out;
}

void prepareWindowsProcess() {
    // Our own main() is the entry point; SDL need not wrap it.
    SDL_SetMainReady();
    // Pixels as the screen has them: on a scaled display Windows would
    // otherwise stretch the window's picture by 125 or 150 % and blur it.
    // The window then shows 640x480 screen pixels; made larger or full
    // screen, the picture grows by whole numbers as everywhere.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    programFolder();
}

void writeWarningLine(const char* line) {
    std::snprintf(lastLine, sizeof lastLine, "%s", line);
    if (haveStderr()) {
        std::fprintf(stderr, "vexmoor: %s\n", line);
        return;
    }
    if (!logFile) {
        char path[MAX_PATH * 3];
        wchar_t name[MAX_PATH];
        widen(besideProgram("vexmoor.log", path, sizeof path), name, MAX_PATH);
        logFile = _wfopen(name, L"w");
        if (!logFile) return;
    }
    std::fprintf(logFile, "vexmoor: %s\n", line);
    std::fflush(logFile);
}

void reportStartFailure() {
    if (haveStderr()) return;
    char text[700];
    std::snprintf(text, sizeof text, "Vexmoor cannot start:\n\n%s", lastLine);
    wchar_t wide[700];
    widen(text, wide, 700);
    MessageBoxW(nullptr, wide, L"Vexmoor", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace vexmoor_sdl
