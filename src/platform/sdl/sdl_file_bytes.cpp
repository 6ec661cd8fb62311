/*
 * Reads a regular file into an anonymous memory mapping owned by a FileBytes, and redirects file
 * descriptor 2 for a while. A read checks type and size first, then maps, fills and hands over the
 * memory only once every byte has arrived. The two stderr functions work as a pair: the descriptor
 * saved by the first must go to the second, which puts it back and closes it.
 */
#include "platform/sdl/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/common/asset_limits.h"

namespace vexmoor_sdl {

FileBytes::~FileBytes() {
    if (data_) munmap(data_, size_);
}

bool readWholeFile(const char* path, FileBytes& bytes, const char** why) {
    // Non-blocking: opening a named pipe (or a device) under an asset's name
    // would otherwise wait for the other end, for ever, with the window up
    // and deaf. Only regular files are read, and nothing waits on those.
    int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // The comma expression sets the reason first and then returns false.
    if (file < 0) return *why = errno == ENOENT ? "no such file" : "cannot open it", false;
    struct stat info{};
    const char* problem = nullptr;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else if (info.st_size == 0) {
        // Caught here because mmap refuses a length of zero.
        problem = "empty file";
    } else if (const char* tooLarge = vexmoor_assets::sizeRefusal(std::uint64_t(info.st_size))) {
        problem = tooLarge;
    } else {
        std::size_t size = std::size_t(info.st_size);
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory == MAP_FAILED) {
            problem = "out of memory";
        } else {
            std::size_t done = 0;
            // read may deliver less than asked, so the loop goes on from done. A signal just
            // retries; end of file or an error stops it, and a file that shrank since fstat fails
            // the size check below.
            while (done < size) {
                ssize_t got = read(file, static_cast<unsigned char*>(memory) + done, size - done);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += std::size_t(got);
            }
            if (done != size) {
                munmap(memory, size);
                problem = "cannot read it";
            } else {
                // An earlier mapping is released only now, so a failed read leaves the previous
                // contents in place.
                if (bytes.data_) munmap(bytes.data_, bytes.size_);
                bytes.data_ = static_cast<unsigned char*>(memory);
                bytes.size_ = size;
            }
        }
    }
    close(file);
    if (problem) *why = problem;
    return problem == nullptr;
}

void silenceStderr(int* saved) {
    // Text buffered so far goes out to the real stderr before the descriptor changes.
    std::fflush(stderr);
    *saved = dup(2);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
}

void restoreStderr(int saved) {
    // Flushed while descriptor 2 is still redirected, so leftover library output does not surface
    // after the restore.
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
}

}  // namespace vexmoor_sdl
