#pragma once

// Every extended group (20000 and up): interface diagnostics and the status
// of ZEL's processes, filters and ports.
#include "aux_gps_status.h"
#include "base_gps_status.h"
#include "diagnostic_group.h"
#include "group20003.h"
#include "group20004.h"
#include "group20031.h"
#include "group20032.h"
#include "group20033.h"
#include "interface_status_groups.h"
#include "kar_solution_groups.h"
#include "navigator_status_groups.h"
#include "port_status_groups.h"
#include "process_status_groups.h"
