#pragma once

#include "status_view.h"

// The receiver processes. The primary and secondary windows share one
// layout over groups 20012 and 20013, the two auxiliary windows one over
// groups 20022 and 20023.

// "Primary GNSS Processor Status": auto-configuration, execution, messages
// received by type, rejected and sent, and the last decode message rejected.
class TFormPriGpsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormPriGpsStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Secondary GNSS Processor Status": the same for the secondary receiver.
class TFormSecGpsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormSecGpsStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Auxiliary 1 GNSS Processor Status": the auxiliary receiver's port and
// message counters.
class TFormAuxGpsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormAuxGpsStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// "Auxiliary 2 GNSS Processor Status": the same for auxiliary receiver 2.
class TFormAux2GpsStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormAux2GpsStatus(ViewerContext& context, QWidget* owner = nullptr);
};
