// Reading asset files whole on Windows: UTF-8 names through the wide
// character API (the narrow C runtime would read them in the ANSI code page
// and miss 選択音.mp3), relative names beside the program, in a folder of
// any depth.
#include <windows.h>

#include <cstdio>
#include <io.h>
#include <fcntl.h>

#include "platform/common/asset_limits.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/windows/program_folder.h"

namespace vexmoor_sdl {

FileBytes::~FileBytes() {
    // MEM_RELEASE demands a size of 0 and the exact address VirtualAlloc returned, so data_ must
    // hold that base address.
    if (data_) VirtualFree(data_, 0, MEM_RELEASE);
}

// On failure `why` points to a fixed reason and `bytes` keeps its earlier content; on success
// `why` is left as it was. Checks run from the name to the open handle to the length, so memory is
// allocated only for a file that passed them all.
bool readWholeFile(const char* path, FileBytes& bytes, const char** why) {
    const std::wstring wide = widePath(path);
    // The comma expression sets the reason and then returns false; the early returns below do the
    // same.
    if (wide.empty()) return *why = "cannot open it", false;
    const wchar_t* name = wide.c_str();
    DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        bool absent = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return *why = absent ? "no such file" : "cannot open it", false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return *why = "not a regular file", false;
    // Opening a named pipe or a device could block; only disk files are read.
    HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return *why = "cannot open it", false;
    const char* problem = nullptr;
    LARGE_INTEGER length{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length)) {
        problem = "not a regular file";
    } else if (length.QuadPart == 0) {
        // Caught before the allocation, since VirtualAlloc fails for a size of 0 and the reason
        // would read "out of memory".
        problem = "empty file";
    } else if (const char* tooLarge = vexmoor_assets::sizeRefusal(std::uint64_t(length.QuadPart))) {
        problem = tooLarge;
    } else {
        std::size_t size = std::size_t(length.QuadPart);
        void* memory = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!memory) {
            problem = "out of memory";
        } else {
            std::size_t done = 0;
            // ReadFile may deliver less than asked, so reading goes on from `done`. A successful
            // read of 0 bytes means the file ended before its reported length; the loop then stops
            // with `done` short of `size`, which counts as a failure.
            while (done < size) {
                DWORD got = 0;
                if (!ReadFile(file, static_cast<unsigned char*>(memory) + done, DWORD(size - done), &got,
                              nullptr) || got == 0) {
                    break;
                }
                done += got;
            }
            if (done != size) {
                VirtualFree(memory, 0, MEM_RELEASE);
                problem = "cannot read it";
            } else {
                // The old buffer goes only once the new one is completely read. From here `bytes`
                // owns the memory and its destructor releases it.
                if (bytes.data_) VirtualFree(bytes.data_, 0, MEM_RELEASE);
                bytes.data_ = static_cast<unsigned char*>(memory);
                bytes.size_ = size;
            }
        }
    }
    CloseHandle(file);
    if (problem) *why = problem;
    return problem == nullptr;
}

void silenceStderr(int* saved) {
    // Flushed first, so that text already buffered still reaches the real stderr.
    std::fflush(stderr);
    *saved = _dup(2);
    // If NUL cannot be opened, descriptor 2 stays as it is and output remains visible.
    int null = _open("NUL", _O_WRONLY);
    if (null >= 0) {
        _dup2(null, 2);
        _close(null);
    }
}

void restoreStderr(int saved) {
    // Flushed while descriptor 2 still leads to NUL; otherwise text buffered during the silence
    // would appear after the restore.
    std::fflush(stderr);
    if (saved >= 0) {
        _dup2(saved, 2);
        // Descriptor 2 is now its own duplicate, so the saved one is closed and must not be
        // restored twice.
        _close(saved);
    }
}

}  // namespace vexmoor_sdl
