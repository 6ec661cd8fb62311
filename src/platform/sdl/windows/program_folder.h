// Windows: the program's own folder, file names for the wide character API,
// and what a program without a console does with the lines that Linux
// prints on stderr.
#pragma once

#include <string>

namespace vexmoor_sdl {

// `path` (UTF-8) as the wide character API takes it: a relative one names a
// file beside the program (a shortcut or a double-click may start it in any
// folder), '/' becomes '\', and the full path carries the \\?\ prefix, so
// that a deep folder is not held to the 260 characters of MAX_PATH. Empty
// when `path` is not UTF-8. Called while loading, never in the frame loop.
std::wstring widePath(const char* path);
// The same for a wide name.
std::wstring longForm(std::wstring name);
// The same in UTF-8, for SDL's own file functions (which widen it again).
std::string besideProgram(const char* path);
// A path from widePath as a player reads it: UTF-8, without the \\?\ prefix.
std::string shownPath(const std::wstring& path);

// Called first by initPlatform.
void prepareWindowsProcess();
// One warning line: on stderr when the program has a real one (a console, a
// file or a pipe: started from a console with stderr redirected), else into
// vexmoor.log beside the program, or, when that folder is read-only, in
// %LOCALAPPDATA%\Vexmoor (made at the first line of a run).
void writeWarningLine(const char* line);
// initPlatform is about to return -1: without stderr the last line also
// shows in a message box, which the player closes; it says where the log is.
void reportStartFailure();

}  // namespace vexmoor_sdl
