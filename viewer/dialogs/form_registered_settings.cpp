/*
 * Registers each listed message and group that the shared record buffers do not hold yet, creating
 * it from the catalogue, so that windows built only for this still follow ZEL and reach
 * configuration files. New messages start marked as not received. New groups are built over the
 * groups' buffer and its capacity. Group 10 goes through Get_or_register with the FDIR group type
 * instead of the catalogue.
 */
#include "form_registered_settings.h"

#include "catalogue.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "window_catalogue.h"
#include "zel_assert.h"

TFormRegisteredSettings::TFormRegisteredSettings(ViewerContext& context, const char* name,
                                                 const std::vector<unsigned short>& messages,
                                                 const std::vector<unsigned short>& groups,
                                                 QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, name);
    // A number that another window already registered is skipped, so each number keeps the one
    // record it has.
    for (unsigned short number : messages) {
        if (Messages().Find_record(number))
            continue;
        const CatalogueEntry* entry = FindCatalogueEntry(false, number);
        ZEL_ASSERT(entry);
        std::unique_ptr<CIcd_base> made = entry->make(nullptr, 0);
        auto* message = dynamic_cast<CMessage_base*>(made.get());
        ZEL_ASSERT(message);
        // The object leaves the unique_ptr only after both asserts have passed, and the raw
        // pointer is what Register then receives.
        made.release();
        message->Icd_header.Icd_id.Set(0xFFFF); // not received yet
        Messages().Register(message, number);
    }
    for (unsigned short number : groups) {
        // Group 10 as every window reads it (the summary's object).
        if (number == CGroup10::kNumber) {
            Get_or_register<CGroup_fdir>(Groups());
            continue;
        }
        if (Groups().Find_record(number))
            continue;
        const CatalogueEntry* entry = FindCatalogueEntry(true, number);
        ZEL_ASSERT(entry);
        std::unique_ptr<CIcd_base> made =
            entry->make(Groups().GetBuffer(), Groups().Get_capacity());
        auto* group = dynamic_cast<CGroup_base*>(made.get());
        ZEL_ASSERT(group);
        made.release();
        Groups().Register(group, number);
    }
}
