#pragma once

// The loader program: its command line, windows and flow; returns the exit code.
int RunLoader(int argc, char** argv);
