// The committed description of every declared record's wire layout. A rename
// or a moved field must be a deliberate change of wire_contract.txt.

#include "catalogue.h"
#include "golden_file.h"
#include "wire_contract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Current_contract()
{
    return Describe_wire_contract(Navigation_group_catalogue()) +
           Describe_wire_contract(Message_catalogue());
}

} // namespace

TEST(WireContract, MatchesTheCommittedFile)
{
    const GoldenResult result = CompareWithGoldenFile(
        ZEL_WIRE_CONTRACT_FILE, Current_contract(), "ZEL_UPDATE_CONTRACT",
        "<build>/tests/catalogue/test_catalogue --gtest_filter=WireContract.*");
    if (result.rewritten)
        GTEST_SKIP() << result.message;
    EXPECT_TRUE(result.matches) << result.message;
}
