#include "golden_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string FirstDifference(const std::string& want, const std::string& got)
{
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB)
            return "no line differs";
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(line) + "\n  committed: " + (moreA ? la : "<end>") +
                   "\n  built:     " + (moreB ? lb : "<end>");
    }
}

} // namespace

GoldenResult CompareWithGoldenFile(const std::string& path, const std::string& current,
                                   const char* updateVariable, const std::string& regenerate)
{
    GoldenResult result;
    const char* update = std::getenv(updateVariable);
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << current;
        result.rewritten = true;
        result.message = "rewrote " + path;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.message =
            "missing " + path + "\nCreate it with\n  " + updateVariable + "=1 " + regenerate;
        return result;
    }
    std::stringstream committed;
    committed << in.rdbuf();
    result.matches = committed.str() == current;
    if (!result.matches)
        result.message = "The output no longer matches " + path + ".\nFirst difference at " +
                         FirstDifference(committed.str(), current) +
                         "\nIf the change is deliberate, regenerate the file with\n  " +
                         updateVariable + "=1 " + regenerate + "\nand commit it with the change.";
    return result;
}
