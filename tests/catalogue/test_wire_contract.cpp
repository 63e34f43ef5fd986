// The committed description of every declared record's wire layout. A rename
// or a moved field must be a deliberate change of wire_contract.txt.

#include "catalogue.h"
#include "wire_contract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Current_contract()
{
    return Describe_wire_contract(Navigation_group_catalogue()) +
           Describe_wire_contract(Message_catalogue());
}

std::string First_difference(const std::string& want, const std::string& got)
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

TEST(WireContract, MatchesTheCommittedFile)
{
    const std::string path = ZEL_WIRE_CONTRACT_FILE;
    const std::string current = Current_contract();
    const char* update = std::getenv("ZEL_UPDATE_CONTRACT");
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << current;
        GTEST_SKIP() << "rewrote " << path;
    }

    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream committed;
    committed << in.rdbuf();
    EXPECT_TRUE(committed.str() == current)
        << "The declared records no longer match " << path << ".\nFirst difference at "
        << First_difference(committed.str(), current)
        << "\nIf the change is deliberate, regenerate the file with\n"
           "  ZEL_UPDATE_CONTRACT=1 <build>/tests/catalogue/test_catalogue "
           "--gtest_filter=WireContract.*\nand commit it with the change.";
}
