#include "platform/sdl/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace vexmoor_sdl {

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes, const char** why) {
    struct stat info{};
    if (stat(path, &info) != 0) return *why = "no such file", false;
    if (!S_ISREG(info.st_mode)) return *why = "not a regular file", false;
    if (info.st_size == 0) return *why = "empty file", false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return *why = "cannot open it", false;
    bytes.resize(std::size_t(info.st_size));
    std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    if (read != bytes.size()) return *why = "cannot read it", false;
    return true;
}

void silenceStderr(int* saved) {
    std::fflush(stderr);
    *saved = dup(2);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 2);
        close(null);
    }
}

void restoreStderr(int saved) {
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
}

}  // namespace vexmoor_sdl
