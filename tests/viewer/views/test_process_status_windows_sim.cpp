// The status windows of ZEL's processes against a simulated ZEL in-process
// (status_window_sim.h): opened through their System menu items while the
// viewer is controller, each puts its group on the display port, every
// bound control comes to show a value, and the values move with the records.
#include "status_window_sim.h"
#include "window_names.h"

namespace {

const SimWindow kWindows[] = {
    {kFormNmeaStatus, {"ComPort", "FailedGroup"}},
    {kFormRtStatus, {"ComPort"}},
    {kFormDahsStatus, {}},
    {kFormDiscreteStatus, {}},
    {kFormImuStatus, {"HardwareInterface"}},
    {kFormPriGpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormSecGpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormAuxGpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormAux2GpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormSystemStatus, {"DeadTask"}},
    {kFormOmgrStatus, {"FailedGroup"}},
    {kFormImgrStatus, {"LastPortOperationFailed", "LastMessageFailed"}},
    {kFormScsiLoggingStatus, {}},
};

} // namespace

TEST_P(StatusWindowSimTest, OpensAsksForItsGroupsFillsAndFollows)
{
    OpensAsksForItsGroupsFillsAndFollows();
}

INSTANTIATE_TEST_SUITE_P(ProcessStatus, StatusWindowSimTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });
