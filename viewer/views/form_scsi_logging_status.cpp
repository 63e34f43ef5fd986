/*
 * Describes seven groups of status figures, each as a table of StatusItem rows, and lays them out
 * as boxes on tabs. Each row binds a caption to a control name and to a field path inside one
 * numbered record. Every row in a box reads the same record: the display port reads 20025, the
 * data ports 20044, 20026 and 20047, logging 20020, backup logging 20045 and NVM 20027. The same
 * path text, such as "Scheduler Proxies", therefore resolves against a different record in each
 * box. The constructor only hands kLayout and the window name to TFormStatusView, so the tables
 * alone decide what the form shows and where.
 */
#include "form_scsi_logging_status.h"

#include "window_names.h"

namespace {

// clang-format off

// Display port.
constexpr StatusItem kDisplayPort[] = {
    {.caption = "MPA Request Failures", .field = {.control = "DisplayMpaFailures", .record = 20025, .path = "No. of Failed MPA Requests"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "DisplayLastMpaStatus", .record = 20025, .path = "Last MPA Failure Status"}},
    {.caption = "Reconfiguration Count", .field = {.control = "DisplayReconfigurations", .record = 20025, .path = "No. of Port Reconfigurations"}},
    {.caption = "Last Error", .field = {.control = "DisplayLastError", .record = 20025, .path = "Last Port Error"}},
    {.caption = "Display Port Writes", .field = {.control = "DisplayWrites", .record = 20025, .path = "No. of Port Writes"}},
    {.caption = "Message 51 Accepted", .field = {.control = "DisplayAccepted", .record = 20025, .path = "No. of Message 51 Accepted"}},
    {.caption = "Message 51 Rejected", .field = {.control = "DisplayRejected", .record = 20025, .path = "No. of Message 51 Rejected"}},
    {.caption = "Scheduler Proxies", .field = {.control = "DisplayProxies", .record = 20025, .path = "Scheduler Proxies"}},
};

// The logging data port (its counters keep Data Port 1's names).
constexpr StatusItem kDataPort[] = {
    {.caption = "MPA Request Failures", .field = {.control = "DataMpaFailures", .record = 20044, .path = "No. of Failed MPA Requests"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "DataLastMpaStatus", .record = 20044, .path = "Last MPA Failure Status"}},
    {.caption = "Reconfiguration Count", .field = {.control = "DataReconfigurations", .record = 20044, .path = "No. of Port Reconfigurations"}},
    {.caption = "Last Error", .field = {.control = "DataLastError", .record = 20044, .path = "Last Port Error"}},
    {.caption = "Data Port Writes", .field = {.control = "DataWrites", .record = 20044, .path = "No. of Port Writes"}},
    {.caption = "Message 61 Accepted", .field = {.control = "DataAccepted", .record = 20044, .path = "No. of Message 52 Accepted"}},
    {.caption = "Message 61 Rejected", .field = {.control = "DataRejected", .record = 20044, .path = "No. of Message 52 Rejected"}},
    {.caption = "Scheduler Proxies", .field = {.control = "DataProxies", .record = 20044, .path = "Scheduler Proxies"}},
    {.caption = "IP Address", .field = {.control = "DataIpAddress", .record = 20044, .path = "IP Address"}},
    {.caption = "Port Number", .field = {.control = "DataPortNumber", .record = 20044, .path = "Port Number"}},
};

// Real-time data port 1.
constexpr StatusItem kDataPort1[] = {
    {.caption = "MPA Request Failures", .field = {.control = "Data1MpaFailures", .record = 20026, .path = "No. of Failed MPA Requests"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "Data1LastMpaStatus", .record = 20026, .path = "Last MPA Failure Status"}},
    {.caption = "Reconfiguration Count", .field = {.control = "Data1Reconfigurations", .record = 20026, .path = "No. of Port Reconfigurations"}},
    {.caption = "Last Error", .field = {.control = "Data1LastError", .record = 20026, .path = "Last Port Error"}},
    {.caption = "Data Port Writes", .field = {.control = "Data1Writes", .record = 20026, .path = "No. of Port Writes"}},
    {.caption = "Message 52 Accepted", .field = {.control = "Data1Accepted", .record = 20026, .path = "No. of Message 52 Accepted"}},
    {.caption = "Message 52 Rejected", .field = {.control = "Data1Rejected", .record = 20026, .path = "No. of Message 52 Rejected"}},
    {.caption = "Scheduler Proxies", .field = {.control = "Data1Proxies", .record = 20026, .path = "Scheduler Proxies"}},
    {.caption = "IP Address", .field = {.control = "Data1IpAddress", .record = 20026, .path = "IP Address"}},
    {.caption = "Port Number", .field = {.control = "Data1PortNumber", .record = 20026, .path = "Port Number"}},
};

// Real-time data port 2.
constexpr StatusItem kDataPort2[] = {
    {.caption = "MPA Request Failures", .field = {.control = "Data2MpaFailures", .record = 20047, .path = "No. of Failed MPA Requests"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "Data2LastMpaStatus", .record = 20047, .path = "Last MPA Failure Status"}},
    {.caption = "Reconfiguration Count", .field = {.control = "Data2Reconfigurations", .record = 20047, .path = "No. of Port Reconfigurations"}},
    {.caption = "Last Error", .field = {.control = "Data2LastError", .record = 20047, .path = "Last Port Error"}},
    {.caption = "Data Port Writes", .field = {.control = "Data2Writes", .record = 20047, .path = "No. of Port Writes"}},
    {.caption = "Message 62 Accepted", .field = {.control = "Data2Accepted", .record = 20047, .path = "No. of Message 62 Accepted"}},
    {.caption = "Message 62 Rejected", .field = {.control = "Data2Rejected", .record = 20047, .path = "No. of Message 62 Rejected"}},
    {.caption = "Scheduler Proxies", .field = {.control = "Data2Proxies", .record = 20047, .path = "Scheduler Proxies"}},
    {.caption = "IP Address", .field = {.control = "Data2IpAddress", .record = 20047, .path = "IP Address"}},
    {.caption = "Port Number", .field = {.control = "Data2PortNumber", .record = 20047, .path = "Port Number"}},
};

// Logging on the removable medium.
constexpr StatusItem kLogging[] = {
    {.caption = "MPA Request Failures", .field = {.control = "LoggingMpaFailures", .record = 20020, .path = "No. of MPA Request Failures"}},
    {.caption = "Failed Message Data", .field = {.control = "LoggingFailedMessage", .record = 20020, .path = "Name of message failed"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "LoggingLastMpaStatus", .record = 20020, .path = "Last MPA Failure Status"}},
    {.caption = "Logging State", .field = {.control = "LoggingState", .record = 20020, .path = "Name of current logging state"}},
    {.caption = "Logging Command Error", .field = {.control = "LoggingCommandError", .record = 20020, .path = "Last Logging Command Error"}},
    {.caption = "Logging Write Error", .field = {.control = "LoggingWriteError", .record = 20020, .path = "Last Logging Write Error"}},
    {.caption = "Total Logging Port Writes", .field = {.control = "LoggingPortWrites", .record = 20020, .path = "Number of Logging Port Writes"}},
    {.caption = "Bytes Logged", .field = {.control = "LoggingBytesLogged", .record = 20020, .path = "Number of Bytes Logged"}},
    {.caption = "Buffer Counter", .field = {.control = "LoggingBuffers", .record = 20020, .path = "Number of Buffers Logged"}},
};

// Backup logging.
constexpr StatusItem kBackupLogging[] = {
    {.caption = "MPA Request Failures", .field = {.control = "BackupMpaFailures", .record = 20045, .path = "No. of MPA Request Failures"}},
    {.caption = "Failed Message Data", .field = {.control = "BackupFailedMessage", .record = 20045, .path = "Name of message failed"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "BackupLastMpaStatus", .record = 20045, .path = "Last MPA Failure Status"}},
    {.caption = "Logging State", .field = {.control = "BackupState", .record = 20045, .path = "Name of current logging state"}},
    {.caption = "Logging Command Error", .field = {.control = "BackupCommandError", .record = 20045, .path = "Last Logging Command Error"}},
    {.caption = "Logging Write Error", .field = {.control = "BackupWriteError", .record = 20045, .path = "Last Logging Write Error"}},
    {.caption = "Total Logging Port Writes", .field = {.control = "BackupPortWrites", .record = 20045, .path = "Number of Logging Port Writes"}},
    {.caption = "Bytes Logged", .field = {.control = "BackupBytesLogged", .record = 20045, .path = "Number of Bytes Logged"}},
    {.caption = "Buffer Counter", .field = {.control = "BackupBuffers", .record = 20045, .path = "Number of Buffers Logged"}},
};

// Non-volatile memory.
constexpr StatusItem kNvm[] = {
    {.caption = "MPA Request Failures", .field = {.control = "NvmMpaFailures", .record = 20027, .path = "No. of Failed MPA Requests"}},
    {.caption = "Last MPA Failure Status", .field = {.control = "NvmLastMpaStatus", .record = 20027, .path = "Last MPA Failure Status"}},
    {.caption = "Write Failures", .field = {.control = "NvmWriteFailures", .record = 20027, .path = "No. of Write Failures"}},
    {.caption = "Write Error Number", .field = {.control = "NvmWriteError", .record = 20027, .path = "Write Failure Error Num"}},
    {.caption = "Save Requests", .field = {.control = "NvmSaveRequests", .record = 20027, .path = "No. of Save Requests"}},
    {.caption = "Save Success Count", .field = {.control = "NvmSaveSuccess", .record = 20027, .path = "No. of Save Success"}},
};

// Tab titles are picked by position through each box's .tab index, so reordering this list moves
// boxes onto other tabs. Tab 5 is "NVM" and tab 6 is "Bckp Logging", which differs from the box
// caption "Backup Logging". The tab order follows this list and kBoxes, not the order in which the
// item tables are declared above. There are seven titles for seven boxes, and indices 0 to 6 are
// each used once.
constexpr const char* kTabs[] = {"Display Port", "Data Port", "Data Port 1", "Data Port 2",
                                 "Logging", "NVM", "Bckp Logging"};
// Each control name carries its own prefix (Display, Data, Data1, Data2, Logging, Backup, Nvm), so
// no two rows in the form share a control name even where captions and paths repeat. Only the two
// logging boxes set valueWidth to 130; the others keep the StatusBox default. A box added here
// needs a matching title in kTabs at the index its .tab names.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxDisplayPort", .caption = "Display Port", .items = kDisplayPort, .tab = 0},
    {.name = "GroupBoxDataPort", .caption = "Data Port", .items = kDataPort, .tab = 1},
    {.name = "GroupBoxDataPort1", .caption = "Data Port 1", .items = kDataPort1, .tab = 2},
    {.name = "GroupBoxDataPort2", .caption = "Data Port 2", .items = kDataPort2, .tab = 3},
    {.name = "GroupBoxLogging", .caption = "Logging", .items = kLogging, .tab = 4, .valueWidth = 130},
    {.name = "GroupBoxNvm", .caption = "NVM", .items = kNvm, .tab = 5},
    {.name = "GroupBoxBackupLogging", .caption = "Backup Logging", .items = kBackupLogging, .tab = 6, .valueWidth = 130},
};
// clang-format on
constexpr StatusLayout kLayout{.boxes = kBoxes, .tabs = kTabs, .clears = false};

} // namespace

// The constructor adds nothing beyond the base call, so this form overrides no record handling,
// painting or reset. It displays the bound fields and sends nothing. The layout sets clears to
// false.
TFormScsiLoggingStatus::TFormScsiLoggingStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormScsiLoggingStatus, kLayout)
{
}
