/*
 * Lists every command message number with its record type in a constant table written out by hand,
 * with kind false. Unlike the extended-group table, each number is typed next to its class, so it
 * must agree with that class's kNumber. Message 34 alone carries a title other than its record
 * name. FindCatalogueEntry scans this table only for messages, so a message number may equal a
 * group number without clashing, as 20 and 21 do with groups 20 and 21.
 */
#include "catalogue.h"
#include "messages.h"

namespace {
// Every command message, titled by its record name.
constexpr CatalogueEntry kMessages[] = {
    {false, 0, "Message 0", &MakeRecord<CMessage0>},
    {false, 20, "Message 20", &MakeRecord<CMessage20>},
    {false, 21, "Message 21", &MakeRecord<CMessage21>},
    {false, 22, "Message 22", &MakeRecord<CMessage22>},
    {false, 24, "Message 24", &MakeRecord<CMessage24>},
    {false, 25, "Message 25", &MakeRecord<CMessage25>},
    {false, 30, "Message 30", &MakeRecord<CMessage30>},
    {false, 31, "Message 31", &MakeRecord<CMessage31>},
    {false, 32, "Message 32", &MakeRecord<CMessage32>},
    {false, 33, "Message 33", &MakeRecord<CMessage33>},
    {false, 34, "COM Port Setup", &MakeRecord<CMessage34>},
    {false, 35, "Message 35", &MakeRecord<CMessage35>},
    {false, 36, "Message 36", &MakeRecord<CMessage36>},
    {false, 37, "Message 37", &MakeRecord<CMessage37>},
    {false, 38, "Message 38", &MakeRecord<CMessage38>},
    {false, 39, "Message 39", &MakeRecord<CMessage39>},
    {false, 40, "Message 40", &MakeRecord<CMessage40>},
    {false, 41, "Message 41", &MakeRecord<CMessage41>},
    {false, 50, "Message 50", &MakeRecord<CMessage50>},
    {false, 51, "Message 51", &MakeRecord<CMessage51>},
    {false, 52, "Message 52", &MakeRecord<CMessage52>},
    {false, 53, "Message 53", &MakeRecord<CMessage53>},
    {false, 54, "Message 54", &MakeRecord<CMessage54>},
    {false, 55, "Message 55", &MakeRecord<CMessage55>},
    {false, 56, "Message 56", &MakeRecord<CMessage56>},
    {false, 57, "Message 57", &MakeRecord<CMessage57>},
    {false, 58, "Message 58", &MakeRecord<CMessage58>},
    {false, 60, "Message 60", &MakeRecord<CMessage60>},
    {false, 61, "Message 61", &MakeRecord<CMessage61>},
    {false, 62, "Message 62", &MakeRecord<CMessage62>},
    {false, 65, "Message 65", &MakeRecord<CMessage65>},
    {false, 66, "Message 66", &MakeRecord<CMessage66>},
    {false, 90, "Message 90", &MakeRecord<CMessage90>},
    {false, 91, "Message 91", &MakeRecord<CMessage91>},
    {false, 92, "Message 92", &MakeRecord<CMessage92>},
    {false, 93, "Message 93", &MakeRecord<CMessage93>},
};
} // namespace

// Returns a span over static storage that stays valid for the program's lifetime. make_seeds
// writes one seed file per entry, named message_ followed by the number, so a new entry also gains
// a seed.
std::span<const CatalogueEntry> MessageCatalogue()
{
    return kMessages;
}
