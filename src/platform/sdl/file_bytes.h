// Reading an asset file whole, with a short reason when that fails, and
// keeping libraries' own diagnostics off stderr where we print one line.
#pragma once

#include <vector>

namespace vexmoor_sdl {

// False, with `why` set to a short reason, for a missing, unreadable, empty
// or non-regular file.
bool readWholeFile(const char* path, std::vector<unsigned char>& bytes, const char** why);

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
