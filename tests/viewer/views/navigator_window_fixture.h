#pragma once

// Fixtures of the navigator, Kalman filter, faults and position plot window
// tests: the status windows' (windows fed records built in the test, and a
// simulated ZEL with the main window connected as controller).
#include "sim_viewer_fixture.h"
#include "status_window_fixture.h"

using WindowFixture = StatusWindowFixture;
using SimFixture = SimViewerFixture<::testing::Test>;
