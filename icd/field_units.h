#pragma once

#include <string_view>

// The unit of a record's field, by the field's path below the record's data
// (the group tags by their own names: "Time 1"); null when the field has no
// unit or none is declared. Declared for the navigation solution (Group 1)
// and the time and distance tags of every group.
const char* FieldUnit(bool isGroup, unsigned short number, std::string_view path);
