// Reading an asset file whole, with a short reason when that fails, and
// keeping libraries' own diagnostics off stderr where we print one line.
#pragma once

#include <cstddef>

namespace vexmoor_sdl {

// A file's bytes in memory of their own. The memory is mapped with all its
// pages present up front: faulting in megabytes of music page by page
// costs several times as long at start-up.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    friend bool readWholeFile(const char*, FileBytes&, const char**);
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

// False, with `why` set to a short reason, for a missing, unreadable, empty
// or non-regular file, and for one larger than any asset may be
// (asset_limits.h), which is not read at all.
bool readWholeFile(const char* path, FileBytes& bytes, const char** why);

// Runs `body` with the process's stderr sent to /dev/null, for libraries
// that print their own diagnostics (libpng) where we print one line.
template <class F>
void withLibraryOutputSilenced(F body);

void silenceStderr(int* saved);
void restoreStderr(int saved);

template <class F>
void withLibraryOutputSilenced(F body) {
    int saved = -1;
    silenceStderr(&saved);
    body();
    restoreStderr(saved);
}

}  // namespace vexmoor_sdl
