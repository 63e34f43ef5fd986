#include "catalogue.h"
#include "messages.h"

namespace {
// Every command message, titled by its record name.
constexpr CatalogueEntry kMessages[] = {
    {false, 0, "Message 0", &Make_record<CMessage0>},
    {false, 20, "Message 20", &Make_record<CMessage20>},
    {false, 21, "Message 21", &Make_record<CMessage21>},
    {false, 22, "Message 22", &Make_record<CMessage22>},
    {false, 24, "Message 24", &Make_record<CMessage24>},
    {false, 25, "Message 25", &Make_record<CMessage25>},
    {false, 30, "Message 30", &Make_record<CMessage30>},
    {false, 31, "Message 31", &Make_record<CMessage31>},
    {false, 32, "Message 32", &Make_record<CMessage32>},
    {false, 33, "Message 33", &Make_record<CMessage33>},
    {false, 34, "COM Port Setup", &Make_record<CMessage34>},
    {false, 35, "Message 35", &Make_record<CMessage35>},
    {false, 36, "Message 36", &Make_record<CMessage36>},
    {false, 37, "Message 37", &Make_record<CMessage37>},
    {false, 38, "Message 38", &Make_record<CMessage38>},
    {false, 39, "Message 39", &Make_record<CMessage39>},
    {false, 40, "Message 40", &Make_record<CMessage40>},
    {false, 41, "Message 41", &Make_record<CMessage41>},
    {false, 50, "Message 50", &Make_record<CMessage50>},
    {false, 51, "Message 51", &Make_record<CMessage51>},
    {false, 52, "Message 52", &Make_record<CMessage52>},
    {false, 53, "Message 53", &Make_record<CMessage53>},
    {false, 54, "Message 54", &Make_record<CMessage54>},
    {false, 55, "Message 55", &Make_record<CMessage55>},
    {false, 56, "Message 56", &Make_record<CMessage56>},
    {false, 57, "Message 57", &Make_record<CMessage57>},
    {false, 58, "Message 58", &Make_record<CMessage58>},
    {false, 60, "Message 60", &Make_record<CMessage60>},
    {false, 61, "Message 61", &Make_record<CMessage61>},
    {false, 62, "Message 62", &Make_record<CMessage62>},
    {false, 65, "Message 65", &Make_record<CMessage65>},
    {false, 66, "Message 66", &Make_record<CMessage66>},
    {false, 90, "Message 90", &Make_record<CMessage90>},
    {false, 91, "Message 91", &Make_record<CMessage91>},
    {false, 92, "Message 92", &Make_record<CMessage92>},
    {false, 93, "Message 93", &Make_record<CMessage93>},
};
} // namespace

std::span<const CatalogueEntry> Message_catalogue()
{
    return kMessages;
}
