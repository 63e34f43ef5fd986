#pragma once

#include "status_view.h"

// The output processes: NMEA output (Group 20014), real-time output (20019)
// and the output manager (20015).

// "NMEA Processor Status": lamps of the messages it has valid data for,
// its proxies, COM port and last MPA failure.
class TFormNmeaStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormNmeaStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Real-time Output": the same for the real-time output, with the event
// out trigger's distances.
class TFormRtStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormRtStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Output Manager Processor Status": posts and bytes per output task, and
// the groups and messages it accepted and rejected.
class TFormOmgrStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormOmgrStatus(ViewerContext& context, QWidget* owner = nullptr);
};
