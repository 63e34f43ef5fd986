#include "status_event_log.h"

#include "event_tables.h"
#include "status_groups.h"

CStatus_event_log::CStatus_event_log(bool systemMode)
    : _tables{kGeneralStatusAEvents, kGeneralStatusBEvents,
              kGeneralStatusCEvents, systemMode ? kFdirLevel1SystemEvents : kFdirLevel1Events,
              kFdirLevel2Events,     kFdirLevel3Events,
              kFdirLevel4Events,     kFdirLevel5Events}
{
}

CStatus_event_log::Words CStatus_event_log::WordsOf(const CGroup10& group)
{
    return {static_cast<std::uint32_t>(group.General_status_A.Get()),
            static_cast<std::uint32_t>(group.General_status_B.Get()),
            static_cast<std::uint32_t>(group.General_status_C.Get()),
            static_cast<std::uint32_t>(group.FDIR_level_1_status.Get()),
            group.FDIR_level_2_status.Get(),
            group.FDIR_level_3_status.Get(),
            group.FDIR_level_4_status.Get(),
            group.FDIR_level_5_status.Get()};
}

std::vector<unsigned> CStatus_event_log::Update(Words words)
{
    // A short drop of "DAHS solution in use" is not worth a line: the bit is
    // held set until it has been clear for more than five records.
    std::uint32_t& b = words[1];
    if ((b & kDahsSolutionInUse) == 0 && (_remembered[1] & kDahsSolutionInUse) != 0) {
        if (++_dahsDropCount <= kDahsDropHold)
            b |= kDahsSolutionInUse;
        else
            _dahsDropCount = kDahsDropHold;
    } else {
        _dahsDropCount = 0;
    }

    std::vector<unsigned> ids;
    for (size_t w = 0; w < words.size(); ++w) {
        for (const StatusEvent* entry = _tables[w]; entry->mask != 0; ++entry) {
            if (((words[w] ^ _remembered[w]) & entry->mask) == 0)
                continue;
            // Tested against the whole mask, so a combined entry reports
            // "cleared" only when none of its bits is left.
            ids.push_back((words[w] & entry->mask) != 0 ? entry->setId : entry->clearedId);
        }
    }
    _remembered = words;
    return ids;
}

void CStatus_event_log::Reset()
{
    _remembered = {};
    _dahsDropCount = 0;
}
