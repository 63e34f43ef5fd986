/*
 * Reports a failed assertion's text, file and line on stderr, flushes it, then aborts.
 */
#include "zel_assert.h"

#include <cstdio>
#include <cstdlib>

void ZelAssertFailed(const char* text, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", text, file, line);
    std::fflush(stderr);
    std::abort();
}
