#pragma once

// Start-up, the frame loop and shutdown. Returns the process exit code:
// -1 when the platform cannot start, 0 after every normal end.
int runGame();
