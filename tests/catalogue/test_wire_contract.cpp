// The committed description of every declared record's wire layout. A rename
// or a moved field must be a deliberate change of wire_contract.txt.

#include "catalogue.h"
#include "wire_contract.h"

#include "golden_file.h"

#include <string>

namespace {

std::string CurrentContract()
{
    return DescribeWireContract(NavigationGroupCatalogue()) +
           DescribeWireContract(MessageCatalogue());
}

} // namespace

TEST(WireContract, MatchesTheCommittedFile)
{
    ExpectMatchesGoldenFile(CurrentContract(), ZEL_WIRE_CONTRACT_FILE,
                            "<build>/tests/catalogue/test_catalogue --gtest_filter=WireContract.*");
}
