#pragma once

// Reads the options and runs the game in the chosen mode; returns the process's exit code.
int RunCommandLine(int argc, char** argv);
