#pragma once

#include "status_view.h"

// "Base 1 Port Status": the correction input port of base 1 (Group 20021).
class TFormBaseGpsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormBaseGpsStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Base 2 Port Status": the same for base 2 (Group 20030), without the
// network RTK types.
class TFormBase2GpsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormBase2GpsStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Base 1 Modem State" and "Base 2 Modem State": the modems of groups 21 and 22.
class TFormModemState : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormModemState(ViewerContext& context, QWidget* owner = nullptr);
};

class TFormModemState2 : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormModemState2(ViewerContext& context, QWidget* owner = nullptr);
};
