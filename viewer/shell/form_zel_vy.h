#pragma once

#include "form_main.h"

// The vehicle variant of the main window, the one the program runs. Its
// summary display fills ClientArea.
class TFormZelVy : public TFormMain
{
    Q_OBJECT
public:
    TFormZelVy(ViewerContext& context, const WindowRegistry& registry, QWidget* owner = nullptr);

protected:
    void FormShow() override;
};
