// Every status window on the table-driven base against a simulated ZEL
// in-process: opened through its menu item while the viewer is controller,
// it puts its groups on the display port, every bound control comes to show
// a value, and the values move with the records.
#include "status_window_sim.h"
#include "window_names.h"

namespace {

const SimWindow kWindows[] = {
    {kFormImuData, {}},
    {kFormStatistics, {}},
    {kFormStatisticsStatus, {}},
    {kFormDahsSolution, {"NumberOfSvs", "SvTable"}},
    {kFormDahsSolutionStatus, {}},
    {kFormIinSolution, {"NumberOfSvs", "SvTable"}},
    {kFormIinSolutionStatus, {}},
    {kFormUserTimeData, {}},
    {kFormEventData, {}},
    {kFormBaseGpsStatus, {"InputPort", "OutputPort", "AntennaDescriptor"}},
    {kFormBase2GpsStatus, {"InputPort", "OutputPort", "AntennaDescriptor"}},
    {kFormModemState, {"ConnectionStatus", "ModemResponse"}},
    {kFormModemState2, {"ConnectionStatus", "ModemResponse"}},
    {kFormGeoidModel, {}},
    {kFormOmniStarStatus, {}},
};

} // namespace

TEST_P(StatusWindowSimTest, OpensAsksForItsGroupsFillsAndFollows)
{
    OpensAsksForItsGroupsFillsAndFollows();
}

INSTANTIATE_TEST_SUITE_P(Windows, StatusWindowSimTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });
