#include "catalogue.h"
#include "extended_groups.h"
#include "wire_contract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The variable groups at full capacity, so that their arrays are frozen too
// (the catalogue builds them empty).
template <class T, int... counts>
std::unique_ptr<CIcd_base> Make_full(unsigned char*, unsigned short)
{
    auto group = std::make_unique<T>();
    group->Set_counts(counts...);
    return group;
}

const CatalogueEntry kFullCapacity[] = {
    {true, CGroup20003::kNumber, "", &Make_full<CGroup20003, 18, 28>},
    {true, CGroup20004::kNumber, "", &Make_full<CGroup20004, 28>},
    {true, CGroup20031::kNumber, "", &Make_full<CGroup20031, 110>},
    {true, CGroup20032::kNumber, "", &Make_full<CGroup20032, 81>},
    {true, CGroup20033::kNumber, "", &Make_full<CGroup20033, 81>},
    {true, CGroup20041::kNumber, "", &Make_full<CGroup20041, 110>},
    {true, CGroup20043::kNumber, "", &Make_full<CGroup20043, 81>},
};

// Compares the described contract with the committed file, or rewrites the
// file when ZEL_UPDATE_CONTRACT=1 (after a deliberate change).
void Expect_committed(const std::string& actual, const std::string& path)
{
    if (const char* update = std::getenv("ZEL_UPDATE_CONTRACT");
        update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << actual;
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path << " is missing; run with ZEL_UPDATE_CONTRACT=1 to write it";
    std::stringstream committed;
    committed << file.rdbuf();

    // Report the first line that differs rather than two whole texts.
    std::istringstream expectedLines(committed.str());
    std::istringstream actualLines(actual);
    std::string expectedLine;
    std::string actualLine;
    for (int line = 1;; ++line) {
        const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expectedLine));
        const bool moreActual = static_cast<bool>(std::getline(actualLines, actualLine));
        if (!moreExpected && !moreActual)
            break;
        ASSERT_TRUE(moreExpected && moreActual && expectedLine == actualLine)
            << path << " differs at line " << line
            << "\n  committed: " << (moreExpected ? expectedLine : "(end)")
            << "\n  built:     " << (moreActual ? actualLine : "(end)");
    }
}

const std::string kFolder = ZEL_EXTENDED_CONTRACT_DIR;

} // namespace

// A renamed, moved or retyped field of an extended group changes these texts.
TEST(ExtendedWireContract, CatalogueMatchesTheCommittedContract)
{
    Expect_committed(Describe_wire_contract(Extended_group_catalogue()),
                     kFolder + "/wire_contract.txt");
}

TEST(ExtendedWireContract, FullCapacityLayoutsMatchTheCommittedContract)
{
    Expect_committed(Describe_wire_contract(kFullCapacity),
                     kFolder + "/wire_contract_full_capacity.txt");
}
