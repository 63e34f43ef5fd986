#pragma once

#include "status_view.h"

// "IMU Data": the raw increments, frame status, type and data rate of
// Group 4.
class TFormImuData : public TFormStatusView
{
    Q_OBJECT
public:
    explicit TFormImuData(ViewerContext& context, QWidget* owner = nullptr);
};

// "Data Status" of Group 4's "Bad Raw IMU Frame Status".
QString Imu_frame_status_text(const CItem& status);
