#pragma once

// SIGTERM and SIGINT ask a run of the game to end as quitting does (the game is saved); the run
// looks for the request between frames. A blocked read of the script is broken off as well.
void CatchStopSignals();
[[nodiscard]] bool StopSignalled();
// Waits until a stop signal has come or `WakeStopWait` is called (from any thread); true for a
// signal. A loop asleep in a window system's wait, which a signal does not end, is woken so.
bool WaitForStopSignal();
void WakeStopWait();
