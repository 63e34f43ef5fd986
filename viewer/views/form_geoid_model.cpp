/*
 * Declares two status windows that TFormStatusView builds entirely from constant tables: the geoid
 * model process fields of record 20046 and the correction service fields of record 29. Each
 * StatusItem names its control, the record number and the field path it reads, plus a format. Each
 * StatusBox groups items under a caption with a value width and, optionally, a column and pairs
 * setting. Each StatusLayout lists its boxes. The constructors only hand a layout to the base
 * class. The service window's FormShow adds one visibility rule after the base class has shown the
 * form.
 */
#include "form_geoid_model.h"

#include "sbas_settings.h"
#include "viewer_context.h"
#include "window_names.h"

#include <QGroupBox>

namespace {

// A file-open status: 1 opened, anything else failed.
constexpr const char* kFileOpen[] = {"Error", "Ok"};

// clang-format off
constexpr StatusItem kProcess[] = {
    {.caption = "Time", .field = {.control = "Time", .record = 20046, .path = "Time"}},
    {.caption = "File Open", .field = {.control = "FileOpen", .record = 20046, .path = "Error. of fopen", .format = FieldFormat::Texts, .texts = kFileOpen, .unknown = "Error", .unknownValue = false}},
    {.caption = "Geoid Model Runs", .field = {.control = "GeoidModelRuns", .record = 20046, .path = "No.of Geoid Model runs", .picture = "%u"}},
    {.caption = "IIN Position Messages", .field = {.control = "IinPositionMessages", .record = 20046, .path = "No. of Iin Pos mgs", .picture = "%u"}},
    {.caption = "IIN Mode Messages", .field = {.control = "IinModeMessages", .record = 20046, .path = "No. of Iin Mode mgs", .picture = "%u"}},
    {.caption = "Input Manager Messages", .field = {.control = "InputManagerMessages", .record = 20046, .path = "No. of Input Mgr msgs", .picture = "%u"}},
    {.caption = "Input Manager Rejected", .field = {.control = "InputManagerRejected", .record = 20046, .path = "No. Input Mgr msg Rejected", .picture = "%u"}},
    {.caption = "Proxies Queued", .field = {.control = "ProxiesQueued", .record = 20046, .path = "No. of Iin ZEL proxies queued", .picture = "%u"}},
    {.caption = "Proxy Exceptions", .field = {.control = "ProxyExceptions", .record = 20046, .path = "No. of Iin ZEL proxy exceptions", .picture = "%u"}},
    {.caption = "Geoid Model Mode", .field = {.control = "GeoidModelMode", .record = 20046, .path = "Geoid Model Mode", .picture = "%u"}},
    {.caption = "MPA Status", .field = {.control = "MpaStatus", .record = 20046, .path = "MPA status", .picture = "%d"}},
    {.caption = "Error 1", .field = {.control = "Error1", .record = 20046, .path = "Error 1", .picture = "%u"}},
    {.caption = "Error 2", .field = {.control = "Error2", .record = 20046, .path = "Error 2", .picture = "%u"}},
};
// Expands to one Data item whose caption, control and path all carry the same number, so
// ZEL_GEOID_DATA(3) gives caption "Data 3", control "Data3" and path "Data 3", each shown with the
// six-decimal picture.
#define ZEL_GEOID_DATA(n) {.caption = "Data " #n, .field = {.control = "Data" #n, .record = 20046, .path = "Data " #n, .picture = "0.000000"}}
// Sixteen Data values, all from record 20046. The macro is undefined right after the table so its
// name does not reach later code.
constexpr StatusItem kData[] = {
    ZEL_GEOID_DATA(1),  ZEL_GEOID_DATA(2),  ZEL_GEOID_DATA(3),  ZEL_GEOID_DATA(4),
    ZEL_GEOID_DATA(5),  ZEL_GEOID_DATA(6),  ZEL_GEOID_DATA(7),  ZEL_GEOID_DATA(8),
    ZEL_GEOID_DATA(9),  ZEL_GEOID_DATA(10), ZEL_GEOID_DATA(11), ZEL_GEOID_DATA(12),
    ZEL_GEOID_DATA(13), ZEL_GEOID_DATA(14), ZEL_GEOID_DATA(15), ZEL_GEOID_DATA(16),
};
#undef ZEL_GEOID_DATA
// Both boxes give their values a width of 100. Only the data box sets pairs and column, so the
// process box keeps the base class's defaults for both.
constexpr StatusBox kBoxes[] = {
    {.name = "GroupBoxProcess", .caption = "Geoid Model Process", .items = kProcess, .valueWidth = 100},
    {.name = "GroupBoxData", .caption = "Data", .items = kData, .pairs = 2, .column = 1, .valueWidth = 100},
};

// Status texts indexed from 0. The item that uses them also gives "Unknown Status" as its unknown
// text.
constexpr const char* kServiceStatus[] = {
    "Off or Not Ready",
    "FFT Test Mode Initialization",
    "FFT Test Mode Running",
    "Searching for Satellite - initialization",
    "Searching for Satellite - running",
    "Tracking Initialization",
    "Verifying Data Stream",
    "Fully Tracking Satellite",
};
constexpr const char* kActive[] = {"Not Active", "Active"};
constexpr const char* kEngineModes[] = {"HP", "XP"};

// Every service item reads record 29. The frequency is multiplied by the 1e-6 scale before its
// four-decimal picture, so a field value of 1545500000 shows as 1545.5000 under the MHz caption.
constexpr StatusItem kService[] = {
    {.caption = "Status", .field = {.control = "OmniStarStatus", .record = 29, .path = "OmniSTAR Status", .format = FieldFormat::Texts, .texts = kServiceStatus, .unknown = "Unknown Status", .unknownValue = false}},
    {.caption = "Satellite ID", .field = {.control = "SatelliteId", .record = 29, .path = "Satellite ID", .picture = "%u"}},
    {.caption = "Frequency (MHz)", .field = {.control = "SatelliteFrequency", .record = 29, .path = "Satellite Frequency", .format = FieldFormat::Scaled, .picture = "0.0000", .scale = 1e-6}},
    {.caption = "Bit Rate", .field = {.control = "BitRate", .record = 29, .path = "Bit Rate", .picture = "%d"}},
    {.caption = "Library", .field = {.control = "ActiveFlag", .record = 29, .path = "Active Flag", .format = FieldFormat::Texts, .texts = kActive}},
};
// Both engine-mode fields share the two-entry kEngineModes table. The two thresholds set neither
// picture nor format, so they use the base class's default formatting.
constexpr StatusItem kHpXp[] = {
    {.caption = "Library Engine Mode", .field = {.control = "LibraryEngineMode", .record = 29, .path = "Engine Mode used by Library", .format = FieldFormat::Texts, .texts = kEngineModes}},
    {.caption = "Engine Mode", .field = {.control = "EngineMode", .record = 29, .path = "Engine Mode", .format = FieldFormat::Texts, .texts = kEngineModes}},
    {.caption = "Horizontal Threshold (m)", .field = {.control = "HorizontalThreshold", .record = 29, .path = "Horizontal 3-Sigma precision Threshold"}},
    {.caption = "Vertical Threshold (m)", .field = {.control = "VerticalThreshold", .record = 29, .path = "Vertical 3-Sigma precision Threshold"}},
    {.caption = "Receiver Operation Mode", .field = {.control = "ReceiverOperationMode", .record = 29, .path = "Receiver Operation Mode", .picture = "%u"}},
    {.caption = "Service Operation Mode", .field = {.control = "ServiceOperationMode", .record = 29, .path = "OmniSTAR Operation Mode", .picture = "%u"}},
    {.caption = "Seeding at Start-up", .field = {.control = "StartupSeeding", .record = 29, .path = "Seeding at Start up", .picture = "%u"}},
    {.caption = "Dynamic Seeding", .field = {.control = "DynamicSeeding", .record = 29, .path = "Dynamic Seeding", .picture = "%u"}},
    {.caption = "Seed Quality", .field = {.control = "SeedQuality", .record = 29, .path = "Seed Quality", .picture = "%u"}},
};
constexpr StatusBox kServiceBoxes[] = {
    {.name = "GroupBoxService", .caption = "Correction Service", .items = kService, .valueWidth = 250},
    {.name = "GroupBoxHpXp", .caption = "HP/XP Status", .items = kHpXp, .valueWidth = 250},
};
// clang-format on

constexpr StatusLayout kLayout{.boxes = kBoxes, .clears = false};
// kLayout above sets clears to false, while the service layout leaves clears at StatusLayout's
// default.
constexpr StatusLayout kServiceLayout{.boxes = kServiceBoxes};

} // namespace

TFormGeoidModel::TFormGeoidModel(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormGeoidModel, kLayout)
{
}

TFormOmniStarStatus::TFormOmniStarStatus(ViewerContext& context, QWidget* owner)
    : TFormStatusView(context, owner, kFormOmniStarStatus, kServiceLayout)
{
}

void TFormOmniStarStatus::FormShow()
{
    // The base FormShow runs first, so the visibility set below is the last one applied to the
    // HP/XP box.
    TFormStatusView::FormShow();
    // Looks the settings dialog up among the context's windows; the result may be null when no
    // such dialog exists.
    const ISbasSettings* sbas = FindSbasSettings(Context().windows);
    // Without a settings dialog the box shows. With one, it shows unless the private service index
    // is 0: index 2 shows it and index 0 hides it.
    Box("GroupBoxHpXp")->setVisible(!sbas || sbas->PrivateServiceIndex() != 0);
}
