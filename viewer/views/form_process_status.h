#pragma once

#include "status_view.h"

class CItem;

// ZEL's own processes: DAHS (Group 20017), discretes (20010), IMU (20011),
// the status process (20018) and the input manager (20016).

// "DAHS Status": the DAHS process's general status, the messages it
// received, its proxies, errors and sixteen data words.
class TFormDahsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormDahsStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Discrete Processor Status": proxies, pulse hits, time recovery and
// offsets, and the DMI's direction and counters.
class TFormDiscreteStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormDiscreteStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "IMU Status": the IMU's hardware interface, I/O address, counters and
// status word.
class TFormImuStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormImuStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Status Process": the scheduler's count and proxies, the task status and
// the task that died.
class TFormSystemStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormSystemStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Input Manager Process Status": the control socket, the last rejected
// message (its error lamps: a lit lamp is a fault), message statistics, NVM
// read failures and internal errors.
class TFormImgrStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormImgrStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// An IP address field as "%u.%u.%u.%u" of its four bytes in the order they
// came; "N/A" when not available.
QString Ip_address_text(const CItem& address);
