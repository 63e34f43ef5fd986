#pragma once

#include "status_view.h"

// "DAHS Solution": the dual-antenna heading solution of Group 9 with its
// satellites and cycle slips.
class TFormDahsSolution : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormDahsSolution(ViewerContext& context, QWidget* owner = nullptr);
};

// "DAHS Solution Status": Group 20036, the solution with its ambiguity search.
class TFormDahsSolutionStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormDahsSolutionStatus(ViewerContext& context, QWidget* owner = nullptr);
};

// The ambiguity of measurement `row` of an ambiguity search (a CKar_data):
// "Slip" when its cycle slip flag is set, "Searching" while its error
// status bit is set, otherwise "Fixed".
QString Ambiguity_status_text(const CItem& search, int row);
