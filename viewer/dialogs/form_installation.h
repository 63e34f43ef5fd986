#pragma once

#include "form_zel_settings.h"
#include "main_window_services.h"

class QTabWidget;
class TRadioGroup;

// "Lever Arms & Mounting Angles": where the IMU, the receivers' antennas and
// the DMI sit relative to the reference point, how the frames are turned,
// and the time and distance tags (Messages 20 and 22). Two menu items open
// it, on the first tab and on the Tags tab.
class TFormInstallation : public TFormZelSettings, public IPageSelect
{
    Q_OBJECT
public:
    explicit TFormInstallation(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    void SelectPage(int index) override;

    QTabWidget* PageControl1 = nullptr;
    TRadioGroup* timeTag1 = nullptr;
    TRadioGroup* timeTag2 = nullptr;
    TRadioGroup* distanceTag = nullptr;
    TRadioGroup* autoStart = nullptr;
    TRadioGroup* multipath = nullptr;
};
