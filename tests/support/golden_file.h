#pragma once

#include <gtest/gtest.h>

#include <string>

// Compares a fixed output (a wire contract, a menu layout, ...) with its
// committed file and names the first line that differs. With
// ZEL_UPDATE_GOLDEN=1 in the environment the file is rewritten instead and
// the test is skipped, after a deliberate change; `regenerate` says which
// test to run for that.
void ExpectMatchesGoldenFile(const std::string& actual, const std::string& path,
                             const std::string& regenerate);
