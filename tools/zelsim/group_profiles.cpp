// What a simulated unit reports in the groups that its vehicle model does not
// make: per group, a generator for each field, declared as data.
#include "group_profiles.h"

#include "gps_raw_data.h"
#include "group20003.h"
#include "group20004.h"
#include "group20031.h"
#include "group20032.h"
#include "group20033.h"
#include "icd_base.h"
#include "item_path.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numbers>
#include <sstream>

namespace {

using enum EGenerator;

// --- Navigation and status groups --------------------------------------------

// Group 4 besides the increments of the vehicle model.
constexpr FieldProfile kImuData[] = {
    {"Bad Raw IMU Frame Status", Toggle, 0, 0x01, 17},
    {"IMU Type", Constant, 17},
    {"Data Rate", Constant, 2}, // the IMU samples at 200 Hz
    {"IMU Status", Constant, 0},
};

// Each row gives a field path (with '*' and '?' wildcards), a generator, and up to three figures
// whose meaning Fill sets per generator. Here the solution status steps through 0 to 6, six
// seconds each. Successive PRN assignment fields each start one code further along the list, so at
// 0 s the first eight read 2, 5, 7 ... 20 and later ones read 0.
constexpr FieldProfile kDahsSolution[] = {
    {"Number of SV's In Solution", Constant, 8},
    {"A priori P DOP", Wave, 1.8, 0.3, 40},
    {"Computed Antenna Separation", Wave, 2.0, 0.002, 10},
    {"Solution Status", Codes, 0, 6, 0, "0 1 2 3 4 5 6"},
    {"PRN to Measurement Assignment*", Codes, 0, 90, 0, "2 5 7 9 12 15 17 20 0 0 0 0"},
    {"Cycle Slip Flags", Toggle, 0, 0x0005, 13},
    {"DAHS heading", State, 0.05, 1, 0, "heading"},
    {"DAHS heading RMS error", Wave, 0.08, 0.01, 25},
};

// FDIR words of Group 10 (the vehicle model makes the general status words):
// transient rejections and gaps that neither fail the IMU nor raise alerts.
constexpr FieldProfile kFdir[] = {
    {"FDIR Level 1 Status", Toggle, 0, 1u << 16, 45},
    {"FDIR Level 1 IMU Failures", Constant, 0},
    {"FDIR Level 2 Status", Constant, 0},
    {"FDIR Level 3 Status", Toggle, 0, 0x0003, 11},
    {"FDIR Level 4 Status", Toggle, 0, 0x0003, 20},
    {"FDIR Level 5 Status", Constant, 0},
    {"Extension Status", Constant, 0},
};

// Groups 12 and 13 besides the satellites of the vehicle model.
constexpr FieldProfile kAuxGnss[] = {
    {"Variable Section Byte Count", Constant, 20},
    {"DGPS Correction Latency", Wave, 3.0, 1.0, 30},
    {"DGPS Reference Station ID", Constant, 102},
    {"GPS Week Number", State, 0, 1, 0, "gpsweek"},
    {"GPS Time Offset", Constant, -18},
    {"GPS Nav Message Latency", Wave, 0.06, 0.01, 9},
    {"Geoidal Separation", Constant, -34.2},
    {"NMEA Messages Received", Toggle, 0x0007, 0x0008, 15},
    {"Aux in Use", Codes, 0, 45, 0, "0 1"},
};

// Calibration Status keeps bit 0 on while bits 1 and 2 come on in turn, giving 3, then 5, then 1,
// forty seconds each. The lever arms that wave move by about 0.002 around their set values.
constexpr FieldProfile kInstallation[] = {
    {"Calibration Status", Toggle, 0x0001, 0x0006, 40},
    {"Ref to Pri GPS Lever Arm/X Component", Wave, 0.520, 0.002, 60},
    {"Ref to Pri GPS Lever Arm/Y Component", Wave, -0.310, 0.002, 70},
    {"Ref to Pri GPS Lever Arm/Z Component", Wave, -1.450, 0.003, 80},
    {"Ref to Aux1 GPS Lever Arm/X Component", Constant, 1.120},
    {"Ref to Aux1 GPS Lever Arm/Y Component", Constant, 0.400},
    {"Ref to Aux1 GPS Lever Arm/Z Component", Constant, -1.380},
    {"Ref to Aux2 GPS Lever Arm/X Component", Constant, -0.800},
    {"Ref to Aux2 GPS Lever Arm/Y Component", Constant, 0.400},
    {"Ref to Aux2 GPS Lever Arm/Z Component", Constant, -1.380},
    {"Ref to DMI Lever Arm/X Component", Constant, -1.600},
    {"Ref to DMI Lever Arm/Y Component", Constant, 0.750},
    {"Ref to DMI Lever Arm/Z Component", Constant, 0.350},
    {"DMI Scale Factor", Wave, 0.2, 0.01, 90},
    {"Ref to DVS GPS Lever Arm/X Component", Constant, 0.000},
    {"Ref to DVS GPS Lever Arm/Y Component", Constant, 0.000},
    {"Ref to DVS GPS Lever Arm/Z Component", Constant, 0.000},
    {"DVS Scale Factor", Constant, 0.0},
    {"*FOM", Codes, 0, 30, 0, "90 75 60 45 30"},
};

// User Time Valid reads 1 for fifteen seconds, then 0 for five. The rejection counter rises by one
// every hundred seconds, the resynch counter by one every five.
constexpr FieldProfile kUserTime[] = {
    {"Num Time Synch Msg Rejections", Counter, 0, 0.01},
    {"Num User Time ReSynchs", Counter, 0, 0.2},
    {"User Time Valid", Codes, 0, 5, 0, "1 1 1 0"},
    {"Time Synch Msg Received", Toggle, 0, 0x01, 2},
};

// Same layout as the DAHS solution, but with ten satellites and separate L1 and L2 slip masks. The
// baseline swings by 0.5 around 12500 over 60 seconds.
constexpr FieldProfile kIinSolution[] = {
    {"Number of SV's In Solution", Constant, 10},
    {"A priori P DOP", Wave, 1.6, 0.25, 45},
    {"Baseline Length", Wave, 12500, 0.5, 60},
    {"Solution Status", Codes, 0, 6, 0, "0 1 2 3 4 5 6"},
    {"PRN to Measurement Assignment*", Codes, 0, 90, 0, "2 5 7 9 12 15 17 20 24 26 0 0"},
    {"L1 Cycle Slip Flags", Toggle, 0, 0x0009, 13},
    {"L2 Cycle Slip Flags", Toggle, 0, 0x0012, 17},
};

// The three twenty-second rows share period and offset, so the response, the status and the redial
// count change together: from 20 s to 40 s they read OK, Dialling base 1 and 1. The disconnect
// counter's 0.0125 per second adds one per 80-second round.
constexpr FieldProfile kModem1[] = {
    {"Modem Response", Texts, 0, 20, 0, "CONNECT 9600|OK|CONNECT 9600|NO CARRIER"},
    {"Connection Status", Texts, 0, 20, 0,
     "Connected to base 1|Dialling base 1|Connected to base 1|Line dropped, redialling"},
    {"No. of Redial/Disconnect", Codes, 0, 20, 0, "0 1 0 1"},
    {"Max No. of Redials/Disconnect", Constant, 5},
    {"No. of Disconnects", Counter, 0, 0.0125},
    {"Data Gap Length", Codes, 0, 2, 0, "0 1 0 2 0 3 1"},
    {"Max Data Gap Length", Constant, 7},
};

constexpr FieldProfile kModem2[] = {
    {"Modem Response", Texts, 0, 25, 0, "CONNECT 19200|RING|CONNECT 19200|BUSY"},
    {"Connection Status", Texts, 0, 25, 0,
     "Connected to base 2|Answering call|Connected to base 2|Base 2 busy, waiting"},
    {"No. of Redial/Disconnect", Codes, 0, 25, 0, "0 2 0 1"},
    {"Max No. of Redials/Disconnect", Constant, 8},
    {"No. of Disconnects", Counter, 0, 0.01},
    {"Data Gap Length", Codes, 0, 3, 0, "0 0 1 0 4 2"},
    {"Max Data Gap Length", Constant, 9},
};

// Raw auxiliary receiver bytes: the receiver's NMEA sentences.
constexpr FieldProfile kRawCounts1[] = {
    {"Raw Data", Nmea, 0, 1, 0, "GGA|VTG|ZDA"},
};
// Same three sentences in another order, so at any given second groups 23 and 24 carry different
// ones.
constexpr FieldProfile kRawCounts2[] = {
    {"Raw Data", Nmea, 0, 1, 0, "GGA|ZDA|VTG"},
};
// Shared by groups 23 and 24, whose raw bytes come from their counts rows instead.
constexpr FieldProfile kRawData[] = {
    {"GPS Receiver Type", Constant, 6},
    {"Reserved Field", Constant, 0},
};

// The status walks through its eight codes five seconds each, a 40-second round. The active flag
// flips every eight seconds.
constexpr FieldProfile kOmnistar[] = {
    {"OmniSTAR Status", Codes, 0, 5, 0, "0 1 2 3 4 5 6 7"},
    {"Satellite ID", Constant, 25},
    {"Satellite Frequency", Constant, 1557845000},
    {"Bit Rate", Constant, 1200},
    {"Active Flag", Codes, 0, 8, 0, "1 0"},
    {"Engine Mode used by Library", Codes, 0, 40, 0, "0 1"},
    {"reserved*", Constant, 0},
    {"Engine Mode", Codes, 0, 40, 0, "0 1"},
    {"Horizontal 3-Sigma precision Threshold", Constant, 0.2},
    {"Vertical 3-Sigma precision Threshold", Constant, 0.3},
    {"Receiver Operation Mode", Constant, 0},
    {"OmniSTAR Operation Mode", Constant, 2},
    {"Seeding at Start up", Constant, 0},
    {"Dynamic Seeding", Constant, 1},
    {"Seed Quality", Codes, 0, 30, 0, "0 1 2"},
};

// The fault status raises bit 4 for fifty seconds out of each hundred. The temperature swings by 2
// around 36 over two minutes.
constexpr FieldProfile kImuFault[] = {
    {"imu fault status", Toggle, 0, 0x00000010, 50},
    {"IMU OP Status", Toggle, 0x0001, 0x0006, 45},
    {"IMU Temperature", Wave, 36, 2, 120},
    {"reserved", Constant, 0},
};

// Total Hours starts at 1234.5 and adds one per 3600 seconds of the context's time, so it runs as
// an hour counter. Current Run does the same, starting from 0.
constexpr FieldProfile kVersion[] = {
    {"System Version and Options", Text, 0, 0, 0, "ZEL SIM 4.12 VY PGPS17 SGPS17 IMU17 DMI"},
    {"Pri Gps Version", Text, 0, 0, 0, "Primary GNSS receiver, simulated, model 17"},
    {"Sec Gps Version", Text, 0, 0, 0, "Secondary GNSS receiver, simulated, model 17"},
    {"Total Hours", State, 1234.5, 1.0 / 3600, 0, "time"},
    {"Number Of Runs", Constant, 321},
    {"Average Length", Constant, 3.8},
    {"Longest Run", Constant, 11.2},
    {"Current Run", State, 0, 1.0 / 3600, 0, "time"},
};

// --- Diagnostic counters --------------------------------------------------------

constexpr FieldProfile kDiagnostic[] = {
    {"No. Rtcm Msgs Delayed", Counter, 0, 0.02},
    {"No. Aux Msgs Delayed", Counter, 0, 0.05},
    {"No. TOV Hits", Counter, 0, 1},
    {"No. PPS Hits", Counter, 0, 1},
    {"No. Event ? Hits", Counter, 0, 0.5},
    {"Current Time Recovery", State, 0, 1, 0, "utc"},
    {"Current Raw PPS Time", State, 0, 1, 0, "pps"},
    {"DMI Direction", Codes, 0, 5, 0, "0 1 2"},
    {"DMI Up Count", Counter, 0, 40},
    {"DMI Up/Down Count", Counter, 0, 38},
    {"Current User Time Recovery", State, 0, 1, 0, "time"},
    {"No. Imu Process Calls", Counter, 0, 200},
    {"No. Imu Data Frames", Counter, 0, 200},
    {"No. Imu Bad Frames", Counter, 0, 0.01},
    {"No. ??? GPS Msgs Rejected", Counter, 0, 0.02},
    {"No. ??? GPS Msgs Received", Counter, 0, 10},
    {"No. ??? GPS Observables Received", Counter, 0, 1},
    {"No. ??? GPS Ephemeris Received", Counter, 0, 0.05},
    {"??? GPS Autoconfig Status", Codes, 0, 8, 0, "0 1"},
    {"No. ??? GPS Bytes Received", Counter, 0, 1800},
    {"No. Base ? GPS Bytes Received", Counter, 0, 120},
    {"No. Base ? GPS Bad *", Counter, 0, 0.01},
    {"No. Base ? GPS Rtcm?? Received", Counter, 0, 0.1},
    {"No. Base ? GPS Rtcm* Received", Counter, 0, 1},
    {"No. Base ? GPS * Received", Counter, 0, 0.02},
    {"No. Aux ? GPS Msgs Received", Counter, 0, 5},
    {"No. Aux ? GPS Msgs Rejected", Counter, 0, 0.01},
    {"No. * Write Failures", Counter, 0, 0.005},
    {"Nmea Com Port In Use", Constant, 3},
    {"Rt_output Com Port In Use", Constant, 4},
    {"No. Gimbal Msgs Received", Counter, 0, 10},
    {"No. Gimbal Msgs Rejected", Counter, 0, 0.01},
    {"Control Port IP Address", Loopback},
    {"Control Port Error Msg Trans Num", Constant, 0},
    {"Control Port Rejected Msg ID", State, 0, 1, 0, "lastrejected"},
    {"Control Port Rejected Msg Size", Constant, 0},
    {"Control Port Rejected Msg Expected Size", Constant, 0},
    {"Control Port Rejected Msg Trans Num", Constant, 0},
    {"Control Port Error Code", Constant, 0},
    {"No. Control Port Msgs Rejected", State, 0, 1, 0, "rejected"},
    {"No. Control Port Msgs Received", State, 0, 1, 0, "received"},
    {"Control Port Last Msg ID", State, 0, 1, 0, "last"},
    {"NVM Read Failure Msg ID", Constant, 0},
    {"Display Port Error", Constant, 0},
    {"No. Display Port Writes", Counter, 0, 12},
    {"Data Port ? Error", Constant, 0},
    {"No. Data Port ? Writes", Counter, 0, 5},
    {"Data Port ? IP Address", Loopback},
    {"NVM Write Failure Error", Constant, 0},
    {"Dead Task Name", Text, 0, 0, 0, "none"},
    {"No. Base Gps Position Msgs", Counter, 0, 0.1},
};

// --- Kalman filters ----------------------------------------------------------------

// The measurement counts of the prefilter and the filters move together.
constexpr FieldProfile kDahsFilterCounts[] = {
    {"Number of States", Constant, 18},
    {"Number of Measurements", Codes, 0, 30, 0, "24 26 28"},
};
// Both counts rows use the same codes on the same 30-second step. So 20003 and 20004 lay out 24
// measurements before 30 s, 26 before 60 s and 28 before 90 s, then repeat.
constexpr FieldProfile kDahsMeasurementCounts[] = {
    {"Number of Measurements", Codes, 0, 30, 0, "24 26 28"},
};
// Wave rows add the field's index k as a phase in radians, so the states within one record do not
// move in step.
constexpr FieldProfile kDahsFilter[] = {
    {"Update Time", State, 0, 1, 0, "time"}, {"x_minus*", Wave, 0, 0.01, 20},
    {"rms_minus*", Wave, 0.05, 0.005, 30},   {"x_plus*", Wave, 0, 0.008, 20},
    {"rms_plus*", Wave, 0.04, 0.004, 30},    {"meas_res*", Wave, 0, 0.02, 7},
    {"RMSmeas_res*", Wave, 0.1, 0.01, 13},   {"Meas reject", Toggle, 0, 0x0002, 11},
};
// Measurement Time trails the record's time by 0.2 seconds. The z values swing by 1.5 on a
// 17-second period.
constexpr FieldProfile kDahsMeasurements[] = {
    {"Measurement Time", State, -0.2, 1, 0, "time"},
    {"z data*", Wave, 0, 1.5, 17},
    {"r data*", Wave, 0.2, 0.05, 23},
};

// Asks for 110 states; SetCounts cuts this to CKf_error_states::MAX_STATES.
constexpr FieldProfile kIinStateCounts[] = {{"Number of States", Constant, 110}};
// Same count for the KAR filter's states; both tables precede kErrorStates.
constexpr FieldProfile kKarStateCounts[] = {{"Number of States", Constant, 110}};
// Shared by 20031 and 20041. The selection index clears bits 8 and 9 of an all-set 29-bit base,
// then sets one of them at a time for 19 seconds. Because k offsets the step, neighbouring words
// show different bits.
constexpr FieldProfile kErrorStates[] = {
    {"Update Time", State, 0, 1, 0, "time"},
    {"State Selection Index*", Toggle, 0x1FFFFFFF, 0x00000300, 19},
    {"x_minus*", Wave, 0, 0.01, 20},
    {"rms_minus*", Wave, 0.05, 0.01, 30},
};

// Shared by 20032, 20033 and 20043 on one 20-second step, so at any time all three carry the same
// count: 72, 76 or 80.
constexpr FieldProfile kMeasurementCounts[] = {
    {"Number of Measurements", Codes, 0, 20, 0, "72 76 80"},
};
// Measurement Time 2 lags half a second behind Time 1. The selection index keeps every bit set
// except 2 and 8, then sets those two in turn, nine seconds each, followed by a nine-second pause.
constexpr FieldProfile kPrefilterMeasurements[] = {
    {"Measurement Time 1", State, -0.1, 1, 0, "time"},
    {"Measurement Time 2", State, -0.6, 1, 0, "time"},
    {"Measurement Selection Index*", Toggle, 0xFFFFFFFF, 0x00000104, 9},
    {"z*", Wave, 0, 2.0, 15},
    {"r*", Wave, 0.5, 0.1, 25},
    {"Measurement Construct*", Constant, 0x7},
};
// Meas reject raises bit 2 for thirteen seconds in every twenty-six, shifted by k for each field.
constexpr FieldProfile kResiduals[] = {
    {"Update Time", State, 0, 1, 0, "time"},
    {"meas_res*", Wave, 0, 0.05, 7},
    {"RMSmeas_res*", Wave, 0.1, 0.02, 11},
    {"Meas reject*", Toggle, 0, 0x0004, 13},
};

// --- Processes ---------------------------------------------------------------------

constexpr FieldProfile kStatistics[] = {
    {"Current CPU Load", Load, 35, 20, 0, "current"},
    {"Average CPU Load", Load, 35, 20, 0, "average"},
    {"Maximum CPU Load", Load, 35, 20, 0, "maximum"},
    {"Minimum CPU Load", Load, 35, 20, 0, "minimum"},
};

// FindFieldProfile takes the first matching row, so the named rows must come before the catch-alls
// 'No. *', 'Data*' and '# *'. The two rows for 'No. of mgs from imgr' are told apart by
// occurrence: the first such leaf counts up, the second stays 0.
constexpr FieldProfile kNavigator[] = {
    {"Error. of fopen", Constant, 1},
    {"No.of iin runs", Counter, 0, 50},
    {"No. of restart iin", Constant, 1},
    {"SNV data status", Codes, 0, 30, 0, "1 1 1 0"},
    {"No. of SDNAV runs", Counter, 0, 200},
    {"No. of closed loop error control runs", Counter, 0, 1},
    {"No. of mgs from imgr", Counter, 0, 0.2, 0, nullptr, 0}, // received
    {"No. of mgs from imgr", Constant, 0, 0, 0, nullptr, 1},  // the rejected ones
    {"No. of bad imu data", Counter, 0, 0.01},
    {"No. Roll PVA Filter Resets", Constant, 1},
    {"No. Pitch PVA Filter Resets", Constant, 1},
    {"No. Heading PVA Filter Resets", Constant, 2},
    {"No. *", Counter, 0, 10},
    {"MPA status", Constant, 0},
    {"Error ?", Constant, 0},
    {"Data*", Wave, 0, 0.5, 30},
    {"# *", Counter, 0, 1},
};

// Shared by 20007 and 20028. The spaces in ' iin mode ' and in the restart names are part of the
// paths they must match.
constexpr FieldProfile kNavigatorUpdate[] = {
    {"Error. of fopen", Constant, 1},
    {"No.of * runs", Counter, 0, 1},
    {"No. of KAR KF restart ", Constant, 1},
    {"No. of Otf restart ", Constant, 2},
    {"No. of Measurements in Use", Codes, 0, 20, 0, "72 76 80"},
    {" iin mode ", Codes, 0, 60, 0, "1 2 3"},
    {"No. *", Counter, 0, 1},
    {"MPA status", Constant, 0},
    {"Error ?", Constant, 0},
    {"Data*", Wave, 0, 0.2, 25},
};

// The named rejection and exception rows sit before 'No. *', so they stay 0. Any 'No.' field not
// named above the catch-all counts from two per second up.
constexpr FieldProfile kPrefilter[] = {
    {"Fopen Error", Constant, 1},
    {"No. iinpref runs", Counter, 0, 50},
    {"No. Pri Gps * msgs", Counter, 0, 1},
    {"No. Rtcm Type 1 or 9 msgs", Counter, 0, 1},
    {"No. Input Mgr msgs Rejected", Constant, 0},
    {"No. Iin Proxy Exceptions", Constant, 0},
    {"No. msg from * Delayed", Counter, 0, 0.02},
    {"No. *", Counter, 0, 2},
    {"Iin Mode", Codes, 0, 60, 0, "1 2 3"},
    {"Estimate Mode", Codes, 0, 60, 0, "0 1"},
    {"KF delay", Codes, 0, 10, 0, "0 1 2"},
    {"MPA status", Constant, 0},
    {"Error ?", Constant, 0},
    {"Data*", Wave, 0, 0.3, 35},
};

// Shared by 20009 and 20029. dx_time takes a new value between 0.48 and 0.52 each second. The
// x_minus time trails the record's time by half a second.
constexpr FieldProfile kExtrapolation[] = {
    {"Error. of fopen", Constant, 1},  {"No.of iinextrap runs", Counter, 0, 50},
    {"No. *", Counter, 0, 1},          {"*x_minus_time", State, -0.5, 1, 0, "time"},
    {"dx_time", Noise, 0.48, 0.52, 1}, {"MPA status", Constant, 0},
    {"Error ?", Constant, 0},          {"Data*", Wave, 0, 0.1, 20},
};

// The previous PPS time, -0.999877 + floor(time), sits exactly one second before the current one
// at 0.000123 + floor(time). The previous time recovery likewise sits one second before the
// current UTC.
constexpr FieldProfile kDiscretes[] = {
    {"No. of Proxy Exceptions", Constant, 0},
    {"No. of Proxies Queued", Codes, 0, 1, 0, "0 1 0 2"},
    {"No. of * Proxies", Counter, 0, 10},
    {"MPA Call Status Code", Constant, 0},
    {"No. of TOV Hits", Counter, 0, 1},
    {"No. of PPS Hits", Counter, 0, 1},
    {"No. of Event-? Hits", Counter, 0, 0.5},
    {"No. of Slope Hits", Counter, 0, 0.1},
    {"Drift Slope", Wave, 0.000012, 0.000002, 60},
    {"Clock Rate", Wave, 1.000001, 0.0000005, 80},
    {"Current Time Recovery in UTC sec", State, 0, 1, 0, "utc"},
    {"Previous Time Recovery in UTC sec", State, -1, 1, 0, "utc"},
    {"Current Raw Time of PPS Signal", State, 0.000123, 1, 0, "pps"},
    {"Previous Raw Time of PPS Signal", State, -0.999877, 1, 0, "pps"},
    {"UTC Offset", Constant, -18},
    {"GPS Offset", Constant, 0},
    {"User Offset", Constant, 0.5},
    {"Direction of travel", Codes, 0, 5, 0, "0 1 2"},
    {"No. Up counter hits", Counter, 0, 40},
    {"No. Up down counter hits", Counter, 0, 38},
    {"No. Up down counter hits at event2", Counter, 0, 19},
    {"User Drift Slope", Wave, 0.000020, 0.000003, 70},
    {"User Clock Rate", Wave, 0.999999, 0.0000005, 90},
    {"User Current Time of Signal", State, 0, 1, 0, "time"},
    {"User Previous Time of Signal", State, -1, 1, 0, "time"},
};

// The catch-all 'No. *' counts from 200 per second up, like the IMU frames. The named rows above
// it take precedence.
constexpr FieldProfile kImuProcess[] = {
    {"IMU Hardware Interface", Text, 0, 0, 0, "SDLC ch.1"},
    {"IMU IO Address", Constant, 0x2E8},
    {"No. Proxy Exceptions", Constant, 0},
    {"No. Proxies Queued", Codes, 0, 1, 0, "0 1 0 0 2"},
    {"No. Bad IMU Data Frame", Counter, 0, 0.01},
    {"No. Time Outs", Counter, 0, 0.005},
    {"No. *", Counter, 0, 200},
    {"IMU Status Summary Word", Toggle, 0x0000, 0x0010, 30},
};

// '?ast Decode Msg Rejected' accepts any first character. The rejected message alternates between
// GPGST and GPVTG every 50 seconds.
constexpr FieldProfile kGnssProcess1[] = {
    {"Gps Serial Port", Text, 0, 0, 0, "COM1"},
    {"# Msgs Rejected", Counter, 0, 0.02},
    {"# of Checksum/Errors", Counter, 0, 0.01},
    {"Autoconfig Status", Codes, 0, 8, 0, "0 1"},
    {"Autoconfig Baud Rate", Constant, 115200},
    {"# of Bytes Received", Counter, 0, 2400},
    {"# of Scheduler Proxy Exceptions", Constant, 0},
    {"# of Setup Msgs Received", Constant, 4},
    {"# of Reset Msgs Received", Constant, 1},
    {"# * Parse Msgs Rejected", Counter, 0, 0.01},
    {"# of Config Msgs Sent", Constant, 12},
    {"# of Baud Rate Detect Msgs Sent", Constant, 3},
    {"# Decode Msgs Rejected", Counter, 0, 0.02},
    {"?ast Decode Msg Rejected", Texts, 0, 50, 0, "GPGST|GPVTG"},
    {"Gps Receiver Cpu Load", Wave, 40, 15, 50},
    {"# *", Counter, 0, 5},
};
// Joined in front of kGnssProcess1 for 20013. Since the first matching row wins, these port and
// load rows override the COM1 row and the load centred on 40.
constexpr FieldProfile kGnssProcess2[] = {
    {"Gps Serial Port", Text, 0, 0, 0, "COM2"},
    {"Gps Receiver Cpu Load", Wave, 30, 10, 70},
};

// Nmea Valid Messages keeps bits 0 to 2 and adds bit 3 for twenty seconds out of forty.
constexpr FieldProfile kNmeaOutput[] = {
    {"Proxy Exceptions", Constant, 0},
    {"Proxy Count", Counter, 0, 10},
    {"COM Write Failures", Counter, 0, 0.005},
    {"Schedule Count", Counter, 0, 10},
    {"Nmea Valid Messages", Toggle, 0x0007, 0x0008, 20},
    {"Com Port", Text, 0, 0, 0, "COM3"},
    {"Num MPA Request Failures", Constant, 0},
    {"Name of Group Failed", Text, 0, 0, 0, "none"},
    {"Last MPA Failure Status", Constant, 0},
};

// The '# of *' catch-all stays last, so the failure and rejection rows keep their constants.
constexpr FieldProfile kOutputManager[] = {
    {"# of MPA Request Failures", Constant, 0},
    {"Name of Group/Message Failed", Text, 0, 0, 0, "none"},
    {"Last MPA Failure Status", Constant, 0},
    {"# of * Task Bytes", Counter, 0, 2000},
    {"# of * Rejected", Constant, 0},
    {"# of *", Counter, 0, 10},
};

// Total Messages Sent reads the same 'received' quantity as Total Messages Received, so the two
// show one figure. The port number is 5601 plus the context's port offset.
constexpr FieldProfile kInputManager[] = {
    {"Number MPA Request Failures", Constant, 0},
    {"CSC Name for Last Message Failed", Text, 0, 0, 0, "none"},
    {"Last MPA Failure Status", Constant, 0},
    {"PCS IP Address", Loopback},
    {"Controller IP Address", Loopback},
    {"Control Port Number", State, 5601, 1, 0, "port"},
    {"Last Control Port Error", Constant, 0},
    {"Last Port Operation Failed", Text, 0, 0, 0, "recv"},
    {"Transaction # for Last Port Failure", Constant, 0},
    {"ID of Last Rejected Message", State, 0, 1, 0, "lastrejected"},
    {"Received Size of Last Rejected Message", Constant, 0},
    {"Expected Size of Last Rejected Message", Constant, 0},
    {"Transaction # of Last Rejected Message", Constant, 0},
    {"Input Manager Error Codes", Constant, 0},
    {"Total Messages Rejected", State, 0, 1, 0, "rejected"},
    {"Total Messages Received", State, 0, 1, 0, "received"},
    {"ID of Last Message Received", State, 0, 1, 0, "last"},
    {"Total Message Sends Missed", Constant, 0},
    {"Total Messages Sent", State, 0, 1, 0, "received"},
    {"Message ID of Last NVM Read Failure", Constant, 0},
    {"Internal Error*", Constant, 0},
};

// The catch-all 'No. *' counts one per second for any 'No.' field not named above it.
constexpr FieldProfile kDahsProcess[] = {
    {"Error of fopen", Constant, 1},
    {"No. of runs", Counter, 0, 10},
    {"No. of restarts", Constant, 1},
    {"Attitude status", Codes, 0, 30, 0, "1 2 3"},
    {"DPOS status", Codes, 0, 30, 0, "0 1"},
    {"Target Mode", Constant, 1},
    {"Estimate Mode", Codes, 0, 60, 0, "0 1"},
    {"No. of Measurements Used", Codes, 0, 30, 0, "6 8"},
    {"No. of mgs from imgr rejected", Constant, 0},
    {"No. *", Counter, 0, 1},
    {"MPA status", Constant, 0},
    {"Error ?", Constant, 0},
    {"Data*", Wave, 0, 0.01, 40},
};

constexpr FieldProfile kTaskStatus[] = {
    {"Schedule Count", Counter, 0, 10},        {"Proxy Exceptions", Constant, 0},
    {"Proxy Count", Counter, 0, 10},           {"ZEL Tasks Status", Constant, 0},
    {"Dead Task Name", Text, 0, 0, 0, "none"},
};

// Event Out Count is the distance times 0.1, so it rises by one per 10 of distance travelled.
constexpr FieldProfile kRealTimeOutput[] = {
    {"Proxy Exceptions", Constant, 0},
    {"Proxy Count", Counter, 0, 10},
    {"COM Write Failures", Counter, 0, 0.005},
    {"Schedule Count", Counter, 0, 10},
    {"Valid Message Flags", Toggle, 0x0001, 0x0002, 25},
    {"Com Port", Text, 0, 0, 0, "COM4"},
    {"Current Distance Traveled", State, 0, 1, 0, "distance"},
    {"Start Distance Traveled", Constant, 0},
    {"Trigger Interval", Constant, 10},
    {"Event Out Count", State, 0, 0.1, 0, "distance"},
};

// Shared by 20020 and 20045. The byte, write and buffer figures all follow the logged KBytes: at
// 16 KBytes they read 16384 bytes, 4 writes and 2 buffers. The logging state has no step period,
// so Fill picks Writing while logging and Idle otherwise.
constexpr FieldProfile kLogging[] = {
    {"No. of MPA Request Failures", Constant, 0},
    {"Name of message failed", Text, 0, 0, 0, "none"},
    {"Last MPA Failure Status", Constant, 0},
    {"Name of current logging state", Texts, 0, 0, 0, "Idle|Writing"},
    {"Last Logging * Error", Constant, 0},
    {"Number of Logging Port Writes", State, 0, 0.25, 0, "logged"},
    {"Number of Bytes Logged", State, 0, 1024, 0, "logged"},
    {"Number of Buffers Logged", State, 0, 0.125, 0, "logged"},
};

// Placed before kBasePort in 20021's rows; the second base's table does the same for 20030.
constexpr FieldProfile kBase1Port[] = {
    {"Input Hardware Port", Text, 0, 0, 0, "COM5"},
    {"Output Hardware Port", Text, 0, 0, 0, "COM5"},
    {"Antenna Descriptor", Text, 0, 0, 0, "ZEL BASE ANT 1"},
};
constexpr FieldProfile kBase2Port[] = {
    {"Input Hardware Port", Text, 0, 0, 0, "COM6"},
    {"Output Hardware Port", Text, 0, 0, 0, "none"},
    {"Antenna Descriptor", Text, 0, 0, 0, "ZEL BASE ANT 2"},
};
// Wait Time draws a new value between 0.5 and 1.2 each second. The used phase and pseudorange
// types switch every thirty seconds, at the same moments.
constexpr FieldProfile kBasePort[] = {
    {"No. of Processor Calls", Counter, 0, 10},
    {"* Baud Rate", Constant, 9600},
    {"No. of Bytes Received", Counter, 0, 120},
    {"No. Rtcm Type 0? Rec'd", Counter, 0, 1},
    {"No. Rtcm Type 18L? Rec'd", Counter, 0, 1},
    {"No. Rtcm Type 19 Rec'd", Counter, 0, 1},
    {"No. Rtcm Type 2? Rec'd", Counter, 0, 0.1},
    {"No. Rtcm Type 59 Rec'd", Counter, 0, 0.1},
    {"No. Rtcm Type 20L? Rec'd", Constant, 0},
    {"No. of Cmr Type * Rec'd", Constant, 0},
    {"No. of Rtca Scat-1 Rec'd", Constant, 0},
    {"No. Other Rec'd", Counter, 0, 0.05},
    {"No. Bad *", Counter, 0, 0.01},
    {"Wait Time", Noise, 0.5, 1.2, 1},
    {"No. of Timeouts", Counter, 0, 0.005},
    {"No. of Raw Groups Posted", Counter, 0, 1},
    {"Antenna ID", Constant, 3},
    {"Posted Base Position Type", Codes, 0, 5, 0, "0 1 2"},
    {"Used Phase Type", Codes, 0, 30, 0, "18 20"},
    {"Used Pseudorange Type", Codes, 0, 30, 0, "19 21"},
    {"Baseline Length", Wave, 12.5, 0.01, 60},
};

constexpr FieldProfile kAux1Process[] = {{"Aux Gps Port", Text, 0, 0, 0, "COM7"}};
constexpr FieldProfile kAux2Process[] = {{"Aux Gps Port", Text, 0, 0, 0, "COM8"}};
// Shared by 20022 and 20023, each behind its own port row. 'No. *' stays last, so the named
// rejection and character rows win.
constexpr FieldProfile kAuxProcess[] = {
    {"No. Messages Rejected", Counter, 0, 0.01},
    {"No. of Checksum Errors", Counter, 0, 0.005},
    {"Aux Gps Baud Rate", Constant, 19200},
    {"No. of Characters Received", Counter, 0, 400},
    {"No. of Scheduler Proxy Exceptions", Constant, 0},
    {"No. * Messages Rejected", Counter, 0, 0.005},
    {"last Decode Message Rejected", Texts, 0, 60, 0, "GPRMC|GPGLL"},
    {"No. *", Counter, 0, 1},
};

// The Message 51 figures come from the context's command callback, asked for message 51 accepted
// or rejected.
constexpr FieldProfile kDisplayPortOutput[] = {
    {"No. of Failed MPA Requests", Constant, 0},
    {"Last MPA Failure Status", Constant, 0},
    {"No. of Port Reconfigurations", Constant, 1},
    {"Last Port Error", Constant, 0},
    {"No. of Port Writes", Counter, 0, 10},
    {"No. of Message 51 Accepted", State, 0, 1, 0, "accepted51"},
    {"No. of Message 51 Rejected", State, 0, 1, 0, "rejected51"},
    {"Scheduler Proxies", Counter, 0, 10},
};

// Data ports 1 and 2 and the logging port: the same figures, each of its port.
constexpr FieldProfile kDataPortOutput[] = {
    {"No. of Failed MPA Requests", Constant, 0},
    {"Last MPA Failure Status", Constant, 0},
    {"No. of Port Reconfigurations", Constant, 1},
    {"Last Port Error", Constant, 0},
    {"No. of Port Writes", Counter, 0, 5},
    {"Scheduler Proxies", Counter, 0, 10},
    {"IP Address", Loopback},
};
// Port Number is 5602 plus the context's port offset. The accepted and rejected figures ask the
// command callback about message 52.
constexpr FieldProfile kDataPort1[] = {
    {"Port Number", State, 5602, 1, 0, "port"},
    {"No. of Message 52 Accepted", State, 0, 1, 0, "accepted52"},
    {"No. of Message 52 Rejected", State, 0, 1, 0, "rejected52"},
};
// Port 5606 plus the offset, used by group 20044.
constexpr FieldProfile kDataPort2[] = {
    {"Port Number", State, 5606, 1, 0, "port"},
    {"No. of Message 52 Accepted", State, 0, 1, 0, "accepted52"},
    {"No. of Message 52 Rejected", State, 0, 1, 0, "rejected52"},
};
// Port 5603 plus the offset, with the counts of message 62.
constexpr FieldProfile kLoggingPort[] = {
    {"Port Number", State, 5603, 1, 0, "port"},
    {"No. of Message 62 Accepted", State, 0, 1, 0, "accepted62"},
    {"No. of Message 62 Rejected", State, 0, 1, 0, "rejected62"},
};

// Save requests and save successes both read the accepted count of message 54, so they show the
// same figure.
constexpr FieldProfile kNvm[] = {
    {"No. of Failed MPA Requests", Constant, 0},
    {"Last MPA Failure Status", Constant, 0},
    {"No. of Write Failures", Constant, 0},
    {"Write Failure Error Num", Constant, 0},
    {"No. of Save Requests", State, 0, 1, 0, "accepted54"},
    {"No. of Save Success", State, 0, 1, 0, "accepted54"},
};

// An ambiguity search (the KAR records of groups 20035 and 20036).
constexpr FieldProfile kKar[] = {
    {"*/Number of Ambiguities", Codes, 0, 20, 0, "8 9 10"},
    {"*/Number of Searches", Counter, 0, 1},
    {"*/SOSR Ratio", Wave, 8, 3, 30},
    {"*/Search Time", Wave, 0.02, 0.01, 10},
    {"*/Ambiguity Correlation", Wave, 0.3, 0.1, 40},
    {"*/ADOP", Wave, 0.05, 0.01, 35},
    {"*/Cycle Slip Flags", Toggle, 0, 0x0008, 17},
    {"*/Cycle Slip Size/*", Codes, 0, 7, 0, "0 0 0 1 0 -1 0 2"},
    {"*/Integer Ambiguities/*", Codes, 0, 1e9, 0, "-12 5 33 -7 18 2 -25 9 14 -3 27 -16"},
    {"*/ Ambiguities Error Status", Toggle, 0x0FFF, 0x0030, 19},
    {"*/ Ambiguities Error Flags", Toggle, 0, 0x0004, 29},
};

constexpr FieldProfile kIinKar[] = {
    {"Number of SV's In Solution", Constant, 10},
    {"Base SV", Codes, 0, 120, 0, "12 15"},
    {"A priori P DOP", Wave, 1.6, 0.25, 45},
    {"Baseline Length", Wave, 12500, 0.5, 60},
    {"Solution Status", Codes, 0, 6, 0, "0 1 2 3 4 5 6"},
    {"PRN to Measurement Assignment*", Codes, 0, 90, 0, "2 5 7 9 12 15 17 20 24 26 0 0"},
};

// The DAHS counterpart for 20036. It adds an a posteriori DOP and the heading, set 0.05 above the
// context's heading.
constexpr FieldProfile kDahsKar[] = {
    {"Number of SV's In Solution", Constant, 8},
    {"Base SV", Codes, 0, 120, 0, "12 15"},
    {"A priori P DOP", Wave, 1.8, 0.3, 40},
    {"A posteriori P DOP", Wave, 1.5, 0.2, 40},
    {"Computed Antenna Separation", Wave, 2.0, 0.002, 10},
    {"Solution Status", Codes, 0, 6, 0, "0 1 2 3 4 5 6"},
    {"PRN to Measurement Assignment*", Codes, 0, 90, 0, "2 5 7 9 12 15 17 20 0 0 0 0"},
    {"DAHS heading", State, 0.05, 1, 0, "heading"},
    {"DAHS heading RMS error", Wave, 0.08, 0.01, 25},
};

// Data* waves slowly around -34.2, the same figure kAuxGnss reports as a constant geoidal
// separation.
constexpr FieldProfile kGeoid[] = {
    {"Time", State, 0, 1, 0, "time"},
    {"Error. of fopen", Constant, 1},
    {"No.of Geoid Model runs", Counter, 0, 1},
    {"No. Input Mgr msg Rejected", Constant, 0},
    {"No. of Iin ZEL proxy exceptions", Constant, 0},
    {"No. *", Counter, 0, 1},
    {"Geoid Model Mode", Codes, 0, 60, 0, "1 2"},
    {"MPA status", Constant, 0},
    {"Error ?", Constant, 0},
    {"Data*", Wave, -34.2, 0.05, 120},
};

// Rows of two tables for one group: the particular ones first.
template <const auto& First, const auto& Second> struct Joined {
    // Built at compile time: First's rows fill the front of the array and Second's follow, so a
    // lookup that stops at the first match prefers First. For 20013 this makes 'Gps Serial Port'
    // read COM2, not COM1.
    static constexpr auto rows = [] {
        std::array<FieldProfile, std::size(First) + std::size(Second)> all{};
        std::copy(std::begin(First), std::end(First), all.begin());
        std::copy(std::begin(Second), std::end(Second), all.begin() + std::size(First));
        return all;
    }();
};

// An empty table. Groups given it lay out no counts, and Fill skips the counts pass for them.
constexpr std::span<const FieldProfile> kNone;

// Each entry holds the group number, the rows that set its counts (or raw bytes), and the rows for
// its fields. Some groups share tables, such as 12 and 13, or 20020 and 20045. Lookup is a linear
// scan that returns the first entry with a matching number.
const GroupProfile kProfiles[] = {
    {4, kNone, kImuData},
    {9, kNone, kDahsSolution},
    {10, kNone, kFdir},
    {12, kNone, kAuxGnss},
    {13, kNone, kAuxGnss},
    {14, kNone, kInstallation},
    {17, kNone, kUserTime},
    {20, kNone, kIinSolution},
    {21, kNone, kModem1},
    {22, kNone, kModem2},
    {23, kRawCounts1, kRawData},
    {24, kRawCounts2, kRawData},
    {29, kNone, kOmnistar},
    {44, kNone, kImuFault},
    {99, kNone, kVersion},
    {20000, kNone, kDiagnostic},
    {20003, kDahsFilterCounts, kDahsFilter},
    {20004, kDahsMeasurementCounts, kDahsMeasurements},
    {20005, kNone, kStatistics},
    {20006, kNone, kNavigator},
    {20007, kNone, kNavigatorUpdate},
    {20008, kNone, kPrefilter},
    {20009, kNone, kExtrapolation},
    {20010, kNone, kDiscretes},
    {20011, kNone, kImuProcess},
    {20012, kNone, kGnssProcess1},
    {20013, kNone, Joined<kGnssProcess2, kGnssProcess1>::rows},
    {20014, kNone, kNmeaOutput},
    {20015, kNone, kOutputManager},
    {20016, kNone, kInputManager},
    {20017, kNone, kDahsProcess},
    {20018, kNone, kTaskStatus},
    {20019, kNone, kRealTimeOutput},
    {20020, kNone, kLogging},
    {20021, kNone, Joined<kBase1Port, kBasePort>::rows},
    {20022, kNone, Joined<kAux1Process, kAuxProcess>::rows},
    {20023, kNone, Joined<kAux2Process, kAuxProcess>::rows},
    {20025, kNone, kDisplayPortOutput},
    {20026, kNone, Joined<kDataPort1, kDataPortOutput>::rows},
    {20027, kNone, kNvm},
    {20028, kNone, kNavigatorUpdate},
    {20029, kNone, kExtrapolation},
    {20030, kNone, Joined<kBase2Port, kBasePort>::rows},
    {20031, kIinStateCounts, kErrorStates},
    {20032, kMeasurementCounts, kPrefilterMeasurements},
    {20033, kMeasurementCounts, kResiduals},
    {20035, kNone, Joined<kIinKar, kKar>::rows},
    {20036, kNone, Joined<kDahsKar, kKar>::rows},
    {20041, kKarStateCounts, kErrorStates},
    {20043, kMeasurementCounts, kResiduals},
    {20044, kNone, Joined<kDataPort2, kDataPortOutput>::rows},
    {20045, kNone, kLogging},
    {20046, kNone, kGeoid},
    {20047, kNone, Joined<kLoggingPort, kDataPortOutput>::rows},
};

// --- Making values -----------------------------------------------------------------

std::vector<std::string> Split(const char* text, char separator)
{
    // Empty pieces are dropped, so doubled or trailing separators add nothing; a null text gives
    // an empty list.
    std::vector<std::string> parts;
    if (!text)
        return parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// Steps of `period` seconds since power-up, plus k.
long long Step(double t, double period, int k)
{
    // Negative times floor downward, and a period of zero or less gives just k. For example, t =
    // 45, period 20 and k = 1 give 3.
    return (period > 0 ? static_cast<long long>(std::floor(t / period)) : 0) + k;
}

// Maps a State row's text to a figure from the context. Names it does not know, including the
// empty one, give 0.
double Quantity(const ProfileContext& c, const std::string& name)
{
    if (name == "time")
        return c.time;
    if (name == "utc")
        return c.utcSeconds;
    if (name == "gpsweek")
        return c.gpsWeek;
    // The start of the current second, so PPS figures step once a second.
    if (name == "pps")
        return std::floor(c.time);
    if (name == "heading")
        return c.heading;
    if (name == "distance")
        return c.distance;
    if (name == "logged")
        return c.loggedKBytes;
    if (name == "port")
        return c.portOffset;
    if (name == "last")
        return c.lastCommand;
    if (name == "lastrejected")
        return c.lastRejected;
    // A prefix with an optional message number. 'accepted52' asks the callback for message 52
    // accepted, 'rejected51' for 51 rejected, and plain 'received' for number 0 with both flags
    // false. Without a callback these fall through to 0.
    for (const char* what : {"received", "accepted", "rejected"}) {
        const size_t length = std::strlen(what);
        if (name.compare(0, length, what) == 0 && c.commands) {
            const int number = name.size() > length ? std::atoi(name.c_str() + length) : 0;
            return c.commands(number, std::strcmp(what, "accepted") == 0,
                              std::strcmp(what, "rejected") == 0);
        }
    }
    return 0;
}

// Builds one NMEA sentence of the named kind from the context, with checksum and CR LF; any kind
// other than GGA or VTG becomes ZDA.
std::string NmeaSentence(const std::string& kind, const ProfileContext& c)
{
    // Time of day from the UTC seconds, with seconds cut (not rounded) to hundredths: 45296.789
    // gives 12:34:56.78.
    const double utc = std::fmod(c.utcSeconds, 86400.0);
    const int hours = static_cast<int>(utc / 3600), minutes = static_cast<int>(utc / 60) % 60;
    const double seconds = std::floor(std::fmod(utc, 60.0) * 100) / 100;
    char body[160];
    if (kind == "GGA") {
        // Degrees, then decimal minutes, then the hemisphere as a letter: latitude -45.5 gives
        // 4530.0000,S.
        const double lat = std::fabs(c.latitude), lon = std::fabs(c.longitude);
        std::snprintf(
            body, sizeof body,
            "GPGGA,%02d%02d%05.2f,%02d%07.4f,%c,%03d%07.4f,%c,1,%02d,0.9,%.1f,M,-34.2,M,,", hours,
            minutes, seconds, static_cast<int>(lat), 60 * (lat - std::floor(lat)),
            c.latitude < 0 ? 'S' : 'N', static_cast<int>(lon), 60 * (lon - std::floor(lon)),
            c.longitude < 0 ? 'W' : 'E', c.satellites, c.altitude);
    } else if (kind == "VTG") {
        // Speed in metres per second becomes knots and km/h: 10 m/s gives 19.44 and 36.00.
        std::snprintf(body, sizeof body, "GPVTG,%.1f,T,,M,%.2f,N,%.2f,K,A", c.track,
                      c.speed * 3600 / 1852, c.speed * 3.6);
    } else {
        // The date comes from the Unix seconds, while the time of day comes from the UTC seconds;
        // gmtime_r is the POSIX reentrant form.
        const std::time_t now = static_cast<std::time_t>(c.unixSeconds);
        std::tm date{};
        gmtime_r(&now, &date);
        std::snprintf(body, sizeof body, "GPZDA,%02d%02d%05.2f,%02d,%02d,%04d,00,00", hours,
                      minutes, seconds, date.tm_mday, date.tm_mon + 1, date.tm_year + 1900);
    }
    // The NMEA checksum: the XOR of every character between '$' and '*', written as two hex
    // digits.
    unsigned char sum = 0;
    for (const char* p = body; *p; ++p)
        sum ^= static_cast<unsigned char>(*p);
    char sentence[192];
    std::snprintf(sentence, sizeof sentence, "$%s*%02X\r\n", body, sum);
    return sentence;
}

// The largest value an unsigned field may hold below its not-available value.
double UnsignedLimit(const CItem& item)
{
    // Size is in bytes, so a 2-byte field gives 65535.
    return std::ldexp(1.0, 8 * item.Get_size()) - 1;
}

// Writes a number according to the field's value kind. wraps is set for counters and for State
// rows on unsigned fields.
void PutValue(CItem& item, double value, bool wraps)
{
    switch (item.ValueKind()) {
    case EValue_kind::Unsigned: {
        // A field of no size gets a limit of 1e18. Wrapping values turn negatives into 0, and a
        // 2-byte field holds 70000 as 4465; other values clamp, so 70000 there becomes 65534.
        const double limit = item.Get_size() ? UnsignedLimit(item) : 1e18;
        value = wraps ? std::fmod(std::max(0.0, value), limit) : std::clamp(value, 0.0, limit - 1);
        item.SetInteger(static_cast<long long>(std::floor(value)));
        break;
    }
    case EValue_kind::Signed:
        // Signed fields round to the nearest whole number. Other kinds, text among them, are left
        // as they are.
        item.SetInteger(std::llround(value));
        break;
    case EValue_kind::Real:
        item.SetReal(value);
        break;
    default:
        break;
    }
}

void PutText(CItem& item, const std::string& text)
{
    // Only text fields with room are written; the cast below depends on this check.
    if (item.ValueKind() != EValue_kind::Text || item.Get_size() == 0)
        return;
    // Always ended by a NUL inside the field.
    const std::string cut = text.substr(0, item.Get_size() - 1u);
    static_cast<TScalar<char*>&>(item).Set_text(cut.c_str());
}

// Lays out a record whose size depends on counts, recognising the record by its class.
bool SetCounts(CIcd_base& record, const std::vector<int>& counts, const std::string& raw)
{
    // Counts the profile does not give read as 0.
    auto count = [&](size_t i) { return i < counts.size() ? counts[i] : 0; };
    if (auto* g = dynamic_cast<CGps_raw_data*>(&record)) {
        // The raw bytes are capped at what the group can hold. The copy then takes as many bytes
        // as Raw_data's size after Set_counts.
        g->Set_counts(static_cast<unsigned>(std::min<size_t>(raw.size(), g->GetMaxDataBytes())));
        std::memcpy(g->Raw_data.Get_data_pointer(), raw.data(), g->Raw_data.Get_size());
    } else if (auto* g3 = dynamic_cast<CGroup20003*>(&record)) {
        // The first count is the number of states and the second the number of measurements, each
        // cut to the class's maximum.
        g3->Set_counts(std::min(count(0), CGroup20003::MAX_STATES),
                       std::min(count(1), CGroup20003::MAX_MEASUREMENTS));
    } else if (auto* g4 = dynamic_cast<CGroup20004*>(&record)) {
        g4->Set_counts(std::min(count(0), CGroup20004::MAX_MEASUREMENTS));
    } else if (auto* states = dynamic_cast<CKf_error_states*>(&record)) {
        states->Set_counts(std::min(count(0), CKf_error_states::MAX_STATES));
    } else if (auto* g32 = dynamic_cast<CGroup20032*>(&record)) {
        g32->Set_counts(std::min(count(0), CGroup20032::MAX_MEASUREMENTS));
    } else if (auto* residuals = dynamic_cast<CKf_residuals*>(&record)) {
        residuals->Set_counts(std::min(count(0), CKf_residuals::MAX_MEASUREMENTS));
    } else {
        // Any other record type: nothing is laid out. Fill ignores this result.
        return false;
    }
    return true;
}

} // namespace

std::span<const GroupProfile> GroupProfiles()
{
    return kProfiles;
}

const GroupProfile* FindGroupProfile(int number)
{
    // A linear scan over kProfiles; returns null for a group without a profile.
    for (const GroupProfile& profile : kProfiles)
        if (profile.number == number)
            return &profile;
    return nullptr;
}

const FieldProfile* FindFieldProfile(const GroupProfile& profile, const std::string& path,
                                     int occurrence)
{
    // Rows are tried in table order and the first match wins. A negative occurrence matches every
    // occurrence of the path.
    for (const FieldProfile& row : profile.fields)
        if ((row.occurrence < 0 || row.occurrence == occurrence) &&
            ProfilePathMatches(row.path, path))
            return &row;
    return nullptr;
}

std::vector<long long> ProfileCodes(const FieldProfile& row)
{
    std::vector<long long> codes;
    // Codes are whole numbers separated by spaces, negatives allowed; std::stoll throws on any
    // other piece.
    for (const std::string& code : Split(row.text, ' '))
        codes.push_back(std::stoll(code));
    return codes;
}

std::vector<std::string> ProfileTexts(const FieldProfile& row)
{
    return Split(row.text, '|');
}

// Backtracks only to the last '*' seen: on a mismatch, that star takes one more character and
// matching retries from there. So 'No. *' matches 'No. Imu Bad Frames', and 'No. Event ? Hits'
// matches 'No. Event 1 Hits'.
bool ProfilePathMatches(const char* pattern, const std::string& path)
{
    // '*' any run of characters, '?' any one character.
    const char* p = pattern;
    const char* s = path.c_str();
    const char *star = nullptr, *resume = nullptr;
    while (*s) {
        if (*p == '*') {
            star = p++;
            resume = s;
        } else if (*p && (*p == '?' || *p == *s)) {
            ++p;
            ++s;
        } else if (star) {
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty remainder, so 'Data*' also matches 'Data'.
    while (*p == '*')
        ++p;
    return *p == '\0';
}

bool ProfileFiller::Fill(CIcd_base& record, const ProfileContext& c)
{
    // Returns false, leaving the record unchanged, for a group without a profile or a record
    // without data.
    const GroupProfile* profile = FindGroupProfile(record.GetNumber());
    if (!profile || !record.Data())
        return false;
    const double t = c.time;

    // Counts (and raw bytes) first: they lay the record out.
    if (!profile->counts.empty()) {
        std::vector<int> counts;
        std::string raw;
        // In table order, each non-Nmea row adds one count, while an Nmea row only chooses the raw
        // bytes. For example, 20003 at 40 s gets {18, 26}.
        for (const FieldProfile& row : profile->counts) {
            if (row.kind == Nmea) {
                const auto kinds = Split(row.text, '|');
                if (!kinds.empty())
                    raw = NmeaSentence(kinds[Step(t, row.b, 0) % kinds.size()], c);
            } else if (row.kind == Codes) {
                const auto codes = ProfileCodes(row);
                counts.push_back(
                    codes.empty()
                        ? 0
                        : static_cast<int>(
                              codes[static_cast<size_t>(Step(t, row.b, 0)) % codes.size()]));
            } else {
                // Any other kind gives its first figure, truncated.
                counts.push_back(static_cast<int>(row.a));
            }
        }
        // Done before the leaves are visited, so the visit walks the record as laid out for these
        // counts.
        SetCounts(record, counts, raw);
    }

    // A load figure once per record, kept for the figures since power-up.
    double load = 0;
    LoadFigures* figures = nullptr;
    // Only the first Load row computes a value, and every Load field of the record then reports
    // from it. Each call to Fill adds one sample to the group's figures, which are kept in _loads
    // by group number across calls.
    for (const FieldProfile& row : profile->fields)
        if (row.kind == Load) {
            // Two sines with periods of 37 and 5.3 seconds keep the swing within -1 to 1. With
            // figures 35 and 20, the load stays between 15 and 55.
            const double swing = 0.6 * std::sin(2 * std::numbers::pi * t / 37) +
                                 0.4 * std::sin(2 * std::numbers::pi * t / 5.3);
            load = std::clamp(std::round(row.a + row.b * swing), 0.0, 100.0);
            figures = &_loads[record.GetNumber()];
            figures->sum += load;
            ++figures->samples;
            figures->minimum = std::min(figures->minimum, load);
            figures->maximum = std::max(figures->maximum, load);
            break;
        }

    // Counts earlier leaves with the same path, so the second 'No. of mgs from imgr' gets
    // occurrence 1.
    std::map<std::string, int> seen;       // occurrences of each path so far
    // k is the row's index among the leaves it has matched. It offsets steps and phases so that
    // leaves sharing a row differ.
    std::map<const FieldProfile*, int> ks; // fields covered so far by each row
    VisitLeaves(*record.Data(), [&](const std::string& path, const CItem& leaf) {
        const int occurrence = seen[path]++;
        const FieldProfile* row = FindFieldProfile(*profile, path, occurrence);
        // Leaves without a row keep whatever the record held.
        if (!row || row->kind == Nmea)
            return;
        // VisitLeaves hands out const leaves of a record that Fill is allowed to change.
        CItem& item = const_cast<CItem&>(leaf);
        const int k = ks[row]++;
        switch (row->kind) {
        case Constant:
            PutValue(item, row->a, false);
            break;
        case Counter:
            // The k-th field of a row starts at a × (k + 1) and runs at b × (1 + (k % 4) / 4) per
            // second. With a = 0 and b = 10, field 1 reads 1250 at 100 s. Counters wrap at the
            // field's limit.
            PutValue(item, row->a * (k + 1) + row->b * (1 + (k % 4) / 4.0) * t, true);
            break;
        case Codes: {
            const auto codes = ProfileCodes(*row);
            // Step(t, b, k): each further field of the row starts one code later, as in the PRN
            // assignments above.
            if (!codes.empty())
                PutValue(item,
                         static_cast<double>(
                             codes[static_cast<size_t>(Step(t, row->b, k)) % codes.size()]),
                         false);
            break;
        }
        case Wave:
            // A swing of ±b around a, with period c and a phase of k radians.
            PutValue(item, row->a + row->b * std::sin(2 * std::numbers::pi * t / row->c + k),
                     false);
            break;
        case Noise: {
            // A sine-based hash of k and the c-second step. Its fractional part, in [0, 1), scales
            // the range from a to b and stays steady for c seconds.
            const double x = std::sin(12.9898 * (k + 1) + 78.233 * Step(t, row->c, 0)) * 43758.5453;
            PutValue(item, row->a + (row->b - row->a) * (x - std::floor(x)), false);
            break;
        }
        case Toggle: {
            // One bit of the mask on at a time, each for c seconds, then a pause.
            const auto base = static_cast<unsigned long long>(row->a);
            const auto mask = static_cast<unsigned long long>(row->b);
            const int bits = std::popcount(mask);
            unsigned long long value = base & ~mask;
            if (bits > 0) {
                const long long step = Step(t, row->c, k) % (bits + 1);
                unsigned long long rest = mask;
                for (long long i = 0; i < step; ++i)
                    rest &= rest - 1;
                if (step < bits)
                    value |= rest & ~(rest - 1);
            }
            // Set directly, without PutValue's limits.
            item.SetInteger(static_cast<long long>(value));
            break;
        }
        case Text:
            PutText(item, row->text ? row->text : "");
            break;
        case Texts: {
            const auto texts = Split(row->text, '|');
            if (texts.empty())
                break;
            size_t i = static_cast<size_t>(Step(t, row->b, k)) % texts.size();
            // A zero period picks by logging state instead: the last text while logging, the first
            // otherwise.
            if (row->b == 0)
                i = c.logging ? texts.size() - 1 : 0;
            PutText(item, texts[i]);
            break;
        }
        case Loopback: {
            // 127.a.a.127: the same bytes whichever end a reader starts from.
            const auto middle = static_cast<unsigned>(row->a) & 0xFF;
            // With a = 0 the field holds 0x7F00007F, that is 127.0.0.127.
            item.SetInteger((127u << 24) | (middle << 16) | (middle << 8) | 127u);
            break;
        }
        case State:
            // Unsigned fields wrap like counters instead of clamping.
            PutValue(item, row->a + row->b * Quantity(c, row->text ? row->text : ""),
                     item.ValueKind() == EValue_kind::Unsigned);
            break;
        case Load: {
            const std::string figure = row->text ? row->text : "";
            double value = load;
            // current reports this call's load. The average is the rounded mean of every sample
            // the group's figures have collected.
            if (figures && figure == "average")
                value = std::round(figures->sum / static_cast<double>(figures->samples));
            else if (figures && figure == "maximum")
                value = figures->maximum;
            else if (figures && figure == "minimum")
                value = figures->minimum;
            PutValue(item, value, false);
            break;
        }
        case Nmea:
            break;
        }
    });
    // Returns true even when no leaf found a row.
    return true;
}
