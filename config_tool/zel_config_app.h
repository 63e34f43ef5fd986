#pragma once

// The ZelConfig program: parses the command line, makes the windows and runs
// until the tool ends; returns the exit code.
int RunZelConfig(int argc, char** argv);
