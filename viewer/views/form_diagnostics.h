#pragma once

#include "status_view.h"

class CItem;
class WindowRegistry;

// The Diagnostics menu's windows: each shows a part of the interface
// counters of Group 20000 (the IMU window Group 44's temperature status
// too). Windows that differ only in the part they read share one layout.

// "Primary GNSS Diagnostics" and "Secondary GNSS Diagnostic".
class TFormPriGpsDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormPriGpsDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

class TFormSecGpsDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormSecGpsDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "Auxiliary GNSS Diagnostic": both auxiliary receivers.
class TFormAuxGpsDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormAuxGpsDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "Base 1 Diagnostic" and "Base 2 Diagnostic": correction messages by type;
// emptied when another ZEL is selected.
class TFormBaseGpsDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormBaseGpsDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

class TFormBase2GpsDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormBase2GpsDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "Control Port Diagnostic": its lamps are red for a set error bit.
class TControlPortDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TControlPortDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "Display, Data Port and NVM": a tab per port and one for NVM.
class TFormDisplayDataNvmDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormDisplayDataNvmDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "NMEA & Binary Output Diagnostic": NMEA, binary output and gimbal counters.
class TFormNmeaRtGimbalDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormNmeaRtGimbalDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "Time & Pulses": hits, time recovery and the DMI.
class TFormTimeAndPulsesDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormTimeAndPulsesDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "IMU Diagnostic": Group 44's temperature status and the IMU counters.
class TFormImuDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormImuDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// "Other Diagnostic": delayed auxiliary messages and the dead task.
class TFormOtherDiagnostic : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormOtherDiagnostic(ViewerContext& context, QWidget* owner = nullptr);
};

// An IP address field as "%u.%u.%u.%u", its four bytes in the order they
// came; "N/A" when not available.
QString IpAddressText(const CItem& address);

void RegisterDiagnosticWindows(WindowRegistry& registry);
