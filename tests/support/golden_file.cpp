/*
 * Compares a test's text output with a committed file line by line and fails on the first line
 * that differs, showing both versions and how to regenerate the file. When the update variable is
 * 1, it writes the output to the file and skips the test instead of comparing.
 */
#include "golden_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

void ExpectMatchesGoldenFile(const std::string& actual, const std::string& path,
                             const std::string& regenerate)
{
    const std::string hint = "If the change is deliberate, regenerate the file with\n  "
                             "ZEL_UPDATE_GOLDEN=1 " +
                             regenerate + "\nand commit it with the change.";
    if (const char* update = std::getenv("ZEL_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        // Skipping means a regeneration run never fails on the old contents.
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path << " is missing.\n" << hint;
    std::stringstream committed;
    committed << file.rdbuf();

    std::istringstream expectedLines(committed.str());
    std::istringstream actualLines(actual);
    std::string expectedLine;
    std::string actualLine;
    // getline drops line ends, so only the text of each line is compared and a missing final
    // newline goes unnoticed. When one side runs out first, the check fails and shows that side as
    // (end).
    for (int line = 1;; ++line) {
        const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
        const bool moreActual = static_cast<bool>(std::getline(actualLines, actualLine));
        if (!moreExpected && !moreActual)
            return;
        // ASSERT returns from the function, so only the first difference is reported.
        ASSERT_TRUE(moreExpected && moreActual && expectedLine == actualLine)
            << path << " differs at line " << line
            << "\n  committed: " << (moreExpected ? expectedLine : "(end)")
            << "\n  built:     " << (moreActual ? actualLine : "(end)") << "\n"
            << hint;
    }
}
