#pragma once

// Every command message the viewer knows.

#include "data_port_groups.h"
#include "message34.h"
#include "message35.h"
#include "message36.h"
#include "message51.h"
#include "message53.h"
#include "messages_control.h"
#include "messages_setup.h"
