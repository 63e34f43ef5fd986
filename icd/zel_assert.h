#pragma once

// Fatal assertion for programming errors inside the library: prints the
// condition text, file and line, then aborts. Never compiled out, because a
// broken declaration must not silently corrupt a record.
[[noreturn]] void ZelAssertFailed(const char* text, const char* file, int line);

#define ZEL_ASSERT(cond)                                                                           \
    ((cond) ? static_cast<void>(0) : ZelAssertFailed(#cond, __FILE__, __LINE__))

// Same, with the text given explicitly (for assertions whose wording is fixed).
#define ZEL_ASSERT_TEXT(cond, text)                                                                \
    ((cond) ? static_cast<void>(0) : ZelAssertFailed(text, __FILE__, __LINE__))
