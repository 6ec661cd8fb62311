// Warnings without a console, and the message box that tells a player why
// the game could not start.
#include <SDL2/SDL.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

#include "platform/sdl/windows/program_folder.h"

namespace vexmoor_sdl {

namespace {
char lastLine[512];
bool stderrChecked = false;
bool stderrPresent = false;
std::FILE* logFile = nullptr;
bool logTried = false;  // a log that cannot be made is not tried again at every line
std::string logShown;   // where the log is, for the message box

// Only a console, a file or a pipe: a GUI program started from Explorer has
// no handle at all, and one sent to NUL has a character device that takes
// the lines and shows them nowhere.
bool haveStderr() {
    if (!stderrChecked) {
        stderrChecked = true;
        HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
        if (handle && handle != INVALID_HANDLE_VALUE) {
            DWORD type = GetFileType(handle);
            DWORD mode = 0;
            stderrPresent = type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE ||
                            (type == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode));
        }
    }
    return stderrPresent;
}

std::FILE* openLog(const std::wstring& name) {
    if (name.empty()) return nullptr;
    std::FILE* file = _wfopen(name.c_str(), L"w");
    if (file) logShown = shownPath(name);
    return file;
}

// %LOCALAPPDATA%\Vexmoor\vexmoor.log, for a program folder that is read-only
// (unzipped under Program Files, or on a read-only share).
std::FILE* openLogInLocalAppData() {
    PWSTR base = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &base) != S_OK) {
        CoTaskMemFree(base);
        return nullptr;
    }
    std::wstring ours = longForm(std::wstring(base) + L"\\Vexmoor");
    CoTaskMemFree(base);
    if (ours.empty()) return nullptr;
    CreateDirectoryW(ours.c_str(), nullptr);  // or there already
    return openLog(ours + L"\\vexmoor.log");
}
}  // namespace

void prepareWindowsProcess() {
    // Our own main() is the entry point; SDL need not wrap it.
    SDL_SetMainReady();
    // Pixels as the screen has them: on a scaled display Windows would
    // otherwise stretch the window's picture by 125 or 150 % and blur it.
    // The window then shows 640x480 screen pixels; made larger or full
    // screen, the picture grows by whole numbers as everywhere.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
}

void writeWarningLine(const char* line) {
    std::snprintf(lastLine, sizeof lastLine, "%s", line);
    if (haveStderr()) {
        std::fprintf(stderr, "vexmoor: %s\n", line);
        return;
    }
    if (!logFile && !logTried) {
        logTried = true;
        logFile = openLog(widePath("vexmoor.log"));
        if (!logFile) logFile = openLogInLocalAppData();
    }
    if (!logFile) return;
    std::fprintf(logFile, "vexmoor: %s\n", line);
    std::fflush(logFile);
}

void reportStartFailure() {
    if (haveStderr()) return;
    std::string text = std::string("Vexmoor cannot start:\n\n") + lastLine;
    if (logFile) text += "\n\nThis and any warnings before it are in\n" + logShown;
    int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? std::size_t(size) : 1, L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], size);
    MessageBoxW(nullptr, wide.c_str(), L"Vexmoor", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace vexmoor_sdl
