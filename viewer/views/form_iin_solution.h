#pragma once

#include "status_view.h"

// "IIN Solution": the integrated navigator's GNSS solution of Group 20 with
// its satellites and their L1/L2 cycle slips.
class TFormIinSolution : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormIinSolution(ViewerContext& context, QWidget* owner = nullptr);
};

// "IIN Solution Status": Group 20035, the solution with its wide-lane and
// narrow-lane ambiguity searches.
class TFormIinSolutionStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormIinSolutionStatus(ViewerContext& context, QWidget* owner = nullptr);
};
