#include "catalogue.h"
#include "extended_groups.h"
#include "wire_contract.h"

#include "golden_file.h"

#include <string>

namespace {

// The variable groups at full capacity, so that their arrays are frozen too
// (the catalogue builds them empty).
template <class T, int... counts>
std::unique_ptr<CIcd_base> MakeFull(unsigned char*, unsigned short)
{
    auto group = std::make_unique<T>();
    group->Set_counts(counts...);
    return group;
}

const CatalogueEntry kFullCapacity[] = {
    {true, CGroup20003::kNumber, "", &MakeFull<CGroup20003, 18, 28>},
    {true, CGroup20004::kNumber, "", &MakeFull<CGroup20004, 28>},
    {true, CGroup20031::kNumber, "", &MakeFull<CGroup20031, 110>},
    {true, CGroup20032::kNumber, "", &MakeFull<CGroup20032, 81>},
    {true, CGroup20033::kNumber, "", &MakeFull<CGroup20033, 81>},
    {true, CGroup20041::kNumber, "", &MakeFull<CGroup20041, 110>},
    {true, CGroup20043::kNumber, "", &MakeFull<CGroup20043, 81>},
};

const std::string kFolder = ZEL_EXTENDED_CONTRACT_DIR;
const std::string kRegenerate =
    "<build>/tests/extended/test_extended_groups --gtest_filter=ExtendedWireContract.*";

} // namespace

// A renamed, moved or retyped field of an extended group changes these texts.
TEST(ExtendedWireContract, CatalogueMatchesTheCommittedContract)
{
    ExpectMatchesGoldenFile(DescribeWireContract(ExtendedGroupCatalogue()),
                            kFolder + "/wire_contract.txt", kRegenerate);
}

TEST(ExtendedWireContract, FullCapacityLayoutsMatchTheCommittedContract)
{
    ExpectMatchesGoldenFile(DescribeWireContract(kFullCapacity),
                            kFolder + "/wire_contract_full_capacity.txt", kRegenerate);
}
