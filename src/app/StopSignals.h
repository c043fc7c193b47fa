#pragma once

// SIGTERM and SIGINT ask a run of the game to end as quitting does (the game is saved); the run
// looks for the request between frames. A blocked read of the script is broken off as well.
void CatchStopSignals();
[[nodiscard]] bool StopSignalled();
