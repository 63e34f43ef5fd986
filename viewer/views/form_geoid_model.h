#pragma once

#include "status_view.h"

// "Geoid Model Status": the geoid model process of Group 20046.
class TFormGeoidModel : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormGeoidModel(ViewerContext& context, QWidget* owner = nullptr);
};

// "Integrated DGPS Status": the correction service of Group 29. The
// "HP/XP Status" box shows only when the SBAS Settings dialog's private
// service is not its first ("Varnell RTX").
class TFormOmniStarStatus : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormOmniStarStatus(ViewerContext& context, QWidget* owner = nullptr);

protected:
    void FormShow() override;
};
