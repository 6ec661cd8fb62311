// File names for the wide character API, sized to the path: a folder of any
// depth works, not only those that fit MAX_PATH.
#include <windows.h>

#include "platform/sdl/windows/program_folder.h"

namespace vexmoor_sdl {

namespace {
std::wstring widen(const char* utf8) {
    int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, &out[0], size);
    out.resize(std::size_t(size - 1));
    return out;
}

std::string narrow(const std::wstring& wide) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(std::size_t(size - 1));
    return out;
}

// The folder of the exe, ending in a backslash; the buffer grows until the
// whole name fits (GetModuleFileNameW cuts it short without saying so but
// through the returned length).
const std::wstring& programFolder() {
    static const std::wstring folder = [] {
        std::wstring name(MAX_PATH, L'\0');
        for (;;) {
            DWORD got = GetModuleFileNameW(nullptr, &name[0], DWORD(name.size()));
            if (got == 0) return std::wstring();
            if (got < name.size()) {
                name.resize(got);
                break;
            }
            name.resize(name.size() * 2);
        }
        return name.substr(0, name.find_last_of(L"\\/") + 1);
    }();
    return folder;
}

bool relative(const std::wstring& path) {
    if (path[0] == L'\\') return false;  // \folder, \\server\share
    return !(path.size() > 1 && path[1] == L':');
}

bool hasLongPrefix(const std::wstring& path) { return path.rfind(L"\\\\?\\", 0) == 0; }
}  // namespace

std::wstring widePath(const char* path) { return longForm(widen(path)); }

std::wstring longForm(std::wstring name) {
    if (name.empty()) return name;
    for (wchar_t& c : name) {
        if (c == L'/') c = L'\\';
    }
    if (hasLongPrefix(name)) return name;
    if (relative(name)) name = programFolder() + name;
    // Whole and without . or .. (the \\?\ form takes names as they are).
    DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    DWORD got = GetFullPathNameW(name.c_str(), size, &full[0], nullptr);
    if (got == 0 || got >= size) return {};
    full.resize(got);
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
    return L"\\\\?\\" + full;
}

std::string besideProgram(const char* path) { return narrow(widePath(path)); }

std::string shownPath(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return narrow(L"\\\\" + path.substr(8));
    if (hasLongPrefix(path)) return narrow(path.substr(4));
    return narrow(path);
}

}  // namespace vexmoor_sdl
