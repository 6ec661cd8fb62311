// The JavaScript half of the web platform (library_vexmoor_*.js). The ones
// marked "suspends" return to the browser's event loop and resume later
// (ASYNCIFY), so the game's loop stays a plain blocking loop.
#pragma once

extern "C" {
// 0 when the page has its canvas and a 2D context; -1 after one console line.
int vexmoor_js_start();
// Puts the 640x480 RGBA frame on the canvas at the next frame deadline.
// Suspends.
void vexmoor_js_present(const void* pixels);
// Suspends for `milliseconds`.
void vexmoor_js_sleep(int milliseconds);
// 1 while the tab is hidden or the page has lost the focus.
int vexmoor_js_inactive();
// Suspends until the page is active again, the sound suspended meanwhile.
void vexmoor_js_wait_active();
void vexmoor_js_set_title(const char* text);
void vexmoor_js_show_cursor(int on);
void vexmoor_js_warn(const char* line);
void vexmoor_js_log(const char* line);
// Sound: the bytes are copied; decoding happens in the browser.
void vexmoor_js_sound_load(int index, const char* path, const void* bytes, int size, int voices);
// A sound that is not in the file system: 1 when the page fetches it (its
// bytes then go to vexmoor_web_sound_refusal when they arrive), else 0.
int vexmoor_js_sound_fetch(int index, const char* path, int voices);
void vexmoor_js_sound_play(int index);
void vexmoor_js_sound_stop(int index);
// Reads the game controllers now; their changes come as vexmoor_web_key.
void vexmoor_js_poll_controllers();
// Sound held where it is (the game's pause) or let go on.
void vexmoor_js_sound_hold(int held);
// Music and effects silenced (1) or heard (0); the page's sound button shows it.
void vexmoor_js_sound_mute(int muted);
void vexmoor_js_stop();
double vexmoor_js_seed();
}
