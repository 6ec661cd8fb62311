// Windows: the program's own folder, and what a program without a console
// does with the lines that Linux prints on stderr.
#pragma once

#include <cstddef>

namespace vexmoor_sdl {

// `path` unchanged when absolute; a relative one names a file beside the
// program (a shortcut or a double-click may start it in any folder). Writes
// into `out` and returns it.
const char* besideProgram(const char* path, char* out, std::size_t size);

// Called first by initPlatform.
void prepareWindowsProcess();
// One warning line: on stderr when the program has one (started from a
// console, or with stderr redirected), else into vexmoor.log beside the
// program (made at the first line of a run).
void writeWarningLine(const char* line);
// initPlatform is about to return -1: without stderr the last line also
// shows in a message box, which the player closes.
void reportStartFailure();

}  // namespace vexmoor_sdl
