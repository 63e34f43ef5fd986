/*
 * Builds each fixed status group by constructing its base record and then calling Finish in the
 * body. By then every field declared in its class exists, so Finish sizes and binds the complete
 * layout, or allocates and writes defaults when no buffer is given.
 */
#include "interface_status_groups.h"

CGroup20011::CGroup20011(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20011", kNumber, buffer, size)
{
    Finish();
}

// The caller supplies the name of Last_decode_msg_rejected, so each receiver group labels it its
// own way. The field is still constructed at its declared place among the others.
CGps_processor_status::CGps_processor_status(const char* name, unsigned short number,
                                             unsigned char* buffer, unsigned short size,
                                             const char* lastRejectedName)
    : CGroup_base(name, number, buffer, size),
      Last_decode_msg_rejected(&Group_data, lastRejectedName, 6)
{
    Finish();
}

CGroup20014::CGroup20014(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20014", kNumber, buffer, size)
{
    Finish();
}

CGroup20015::CGroup20015(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20015", kNumber, buffer, size)
{
    Finish();
}

CGroup20016::CGroup20016(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20016", kNumber, buffer, size)
{
    Finish();
}

CGroup20019::CGroup20019(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20019", kNumber, buffer, size)
{
    Finish();
}
