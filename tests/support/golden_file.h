#pragma once

#include <string>

// A committed text file that a test's output must match (the wire contract,
// the menu layouts). With the environment variable `updateVariable` set to
// 1 the file is rewritten instead and the result says so.
struct GoldenResult {
    bool matches = false;
    bool rewritten = false;
    // What differs, and how to regenerate the file; empty when it matches.
    std::string message;
};

// regenerate: the command line that rewrites the file, for the message.
GoldenResult CompareWithGoldenFile(const std::string& path, const std::string& current,
                                   const char* updateVariable, const std::string& regenerate);
