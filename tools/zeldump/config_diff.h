#pragma once

// zeldump --diff: the settings two configuration files or logs hold, field
// by field.

#include "zeldump_cli.h"

#include <string>

namespace zeldump {

// 0 when both hold the same settings, 1 when they differ (one line per
// difference on out), 2 when a file cannot be read or holds no settings
// message (one line on err).
int RunConfigDiff(const std::string& first, const std::string& second, const DumpIo& io);

} // namespace zeldump
