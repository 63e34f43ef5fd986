// The Diagnostics menu's windows against a simulated ZEL in-process
// (status_window_sim.h): opened from the menu as controller, each asks for
// Group 20000 (the IMU window Group 44 too), fills and follows the records.
#include "status_window_sim.h"
#include "window_names.h"

namespace {

const SimWindow kWindows[] = {
    {kFormPriGpsDiagnostic, {}},
    {kFormSecGpsDiagnostic, {}},
    {kFormAuxGpsDiagnostic, {}},
    {kFormBaseGpsDiagnostic, {}},
    {kFormBase2GpsDiagnostic, {}},
    {kControlPortDiagnostic, {}},
    {kFormDisplayDataNvmDiagnostic, {}},
    {kFormNmeaRtGimbalDiagnostic, {}},
    {kFormTimeAndPulsesDiagnostic, {}},
    {kFormImuDiagnostic, {}},
    // A unit with no dead task may name none.
    {kFormOtherDiagnostic, {"DeadTaskName"}},
};

} // namespace

TEST_P(StatusWindowSimTest, OpensAsksForItsGroupsFillsAndFollows)
{
    OpensAsksForItsGroupsFillsAndFollows();
}

INSTANTIATE_TEST_SUITE_P(Diagnostics, StatusWindowSimTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });
