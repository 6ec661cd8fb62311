// What the fuzzers of the desktop loaders share: the platform started on
// SDL's dummy drivers, each input written to a file of its own (the loaders
// take a path), and the loaders' warning lines kept off the fuzzer's output
// while sanitizer reports still reach it.
#pragma once

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/file_bytes.h"

namespace fuzz {

inline std::string& inputPath() {
    static std::string path;
    return path;
}

inline void start(const char* suffix) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Reports go to the stderr the fuzzer started with, also while the
    // loaders' own lines are silenced.
    __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(dup(2))));
    const char* tmp = std::getenv("TMPDIR");
    inputPath() = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexmoor-fuzz-" + std::to_string(getpid()) + suffix;
    if (initPlatform() != 0) std::abort();
    std::atexit([] { unlink(inputPath().c_str()); });
}

inline const char* write(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return inputPath().c_str();
}

template <class F>
void quietly(F body) {
    vexmoor_sdl::withLibraryOutputSilenced(body);
}

}  // namespace fuzz
