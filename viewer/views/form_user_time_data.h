#pragma once

#include "status_view.h"

// "User Time Data": the time synchronisation of Group 17.
class TFormUserTimeData : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormUserTimeData(ViewerContext& context, QWidget* owner = nullptr);
};

// "Event Data": time and count of events 1 to 6 (groups 5, 6, 30 to 33).
class TFormEventData : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormEventData(ViewerContext& context, QWidget* owner = nullptr);
};
