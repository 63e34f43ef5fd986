#pragma once

#include "status_view.h"

// "Ethernet, Logging and NVM": ZEL's own figures of its display port, its
// three data ports, its logging (and backup logging) and its non-volatile
// memory, a tab each (groups 20025, 20044, 20026, 20047, 20020, 20027, 20045).
// It only shows; it never sends anything.
class TFormScsiLoggingStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormScsiLoggingStatus(ViewerContext& context, QWidget* owner = nullptr);
};
