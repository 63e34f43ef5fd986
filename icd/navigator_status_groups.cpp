/*
 * Constructors for the navigator status groups. Each passes a display name and group number to
 * CGroup_base and calls Finish() in its body. C++ runs that body only after the base and every
 * member field are constructed. The extrapolation constructor also picks the labels of eleven
 * fields from karNames.
 */
#include "navigator_status_groups.h"

CGroup20006::CGroup20006(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20006", kNumber, buffer, size)
{
    Finish();
}

CIin_update_status::CIin_update_status(const char* name, unsigned short number,
                                       unsigned char* buffer, unsigned short size)
    : CGroup_base(name, number, buffer, size)
{
    // Shared by groups 20007 and 20028, whose own constructors add no fields, so this one Finish()
    // call runs after all their fields exist.
    Finish();
}

CGroup20008::CGroup20008(unsigned char* buffer, unsigned short size)
    : CGroup_base("Group 20008", kNumber, buffer, size)
{
    Finish();
}

// The KAR extrapolation process names its first ten data words "Data" and
// its state time " x_minus_time".
CIin_extrapolation_status::CIin_extrapolation_status(const char* name, unsigned short number,
                                                     unsigned char* buffer, unsigned short size,
                                                     bool karNames)
    : CGroup_base(name, number, buffer, size),
      X_minus_time(&Group_data, karNames ? " x_minus_time" : "x_minus_time"),
      Data_1(&Group_data, karNames ? "Data" : "Data 1"),
      Data_2(&Group_data, karNames ? "Data" : "Data 2"),
      Data_3(&Group_data, karNames ? "Data" : "Data 3"),
      Data_4(&Group_data, karNames ? "Data" : "Data 4"),
      Data_5(&Group_data, karNames ? "Data" : "Data 5"),
      Data_6(&Group_data, karNames ? "Data" : "Data 6"),
      Data_7(&Group_data, karNames ? "Data" : "Data 7"),
      Data_8(&Group_data, karNames ? "Data" : "Data 8"),
      Data_9(&Group_data, karNames ? "Data" : "Data 9"),
      Data_10(&Group_data, karNames ? "Data" : "Data 10")
{
    Finish();
}
