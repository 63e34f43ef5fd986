#pragma once

#include "form_zel_settings.h"

#include <vector>

// The settings dialogs the menus never open (their entries are hidden):
// created at start only so that their messages are registered, follow ZEL
// and go into configuration files. Nothing else of them is built.
class TFormRegisteredSettings : public TFormZelSettings
{
    Q_OBJECT
public:
    TFormRegisteredSettings(ViewerContext& context, const char* name,
                            const std::vector<unsigned short>& messages,
                            const std::vector<unsigned short>& groups = {},
                            QWidget* owner = nullptr);
};
