#include "gps_raw_data.h"

#include <algorithm>

CGps_raw_data::CGps_raw_data(const char* name, unsigned short number, unsigned char* buffer,
                             unsigned short allocatedSize, unsigned short maxRawBytes)
    : CGroup_base(name, number, buffer, allocatedSize),
      Raw_data(&Group_data, "Raw Data", maxRawBytes, 0), _maxDataBytes(maxRawBytes)
{
    Finish();
    // A view never writes into the buffer it looks at: a shared receive
    // buffer may hold a record that is being read.
    if (OwnsBuffer()) {
        Set_counts(0);
    } else {
        Raw_data.Set_number_used(0);
        Rebind();
    }
}

void CGps_raw_data::Set_counts(unsigned rawChar)
{
    ZEL_ASSERT_TEXT(rawChar <= _maxDataBytes, "rawChar <= _maxDataBytes");
    Variable_data_byte_count.Set(static_cast<unsigned short>(rawChar));
    Raw_data.Set_number_used(static_cast<unsigned short>(rawChar));
    RebindAfterCounts();
}

int CGps_raw_data::Apply_counts()
{
    // A length from the wire never exceeds the declared maximum: clamp it.
    const auto used = std::min(Variable_data_byte_count.Get(), _maxDataBytes);
    Raw_data.Set_number_used(used);
    Rebind();
    return used;
}

unsigned CGps_raw_data::Copy_raw_data(unsigned char* destination, unsigned capacity)
{
    Apply_counts();
    return Raw_data.Copy_data(destination, capacity);
}
