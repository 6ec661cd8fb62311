/*
 * Checks a file's type and size with stat before opening it, then reads it in one go into the
 * caller's vector; each refusal sets a reason and returns false through a comma expression.
 */
#include "platform/web/web_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/common/asset_limits.h"

namespace vexmoor_web {

bool readWholeFile(const char* path, std::vector<unsigned char>& bytes, const char** why) {
    struct stat info{};
    if (stat(path, &info) != 0) return *why = errno == ENOENT ? "no such file" : "cannot open it", false;
    if (!S_ISREG(info.st_mode)) return *why = "not a regular file", false;
    if (info.st_size == 0) return *why = "empty file", false;
    if (const char* tooLarge = vexmoor_assets::sizeRefusal(std::uint64_t(info.st_size))) return *why = tooLarge, false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return *why = "cannot open it", false;
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // A short read, as when the file shrank after stat, empties the vector; earlier refusals leave
    // it untouched.
    if (done != bytes.size()) {
        bytes.clear();
        return *why = "cannot read it", false;
    }
    return true;
}

}  // namespace vexmoor_web
