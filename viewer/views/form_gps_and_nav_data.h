#pragma once

#include "status_view.h"

#include <memory>

class CGroup3;
class QLabel;
class TFloatGauge;
class TSkyPlot;

// "GNSS and Navigation Data": the primary receiver's mode, DOPs and sky
// plot beside the integrated solution (position, attitude, their
// accuracies, speed, status, time, distance and the DAHS baseline).
class TFormGpsAndNavData : public TFormStatusView
{
    Q_OBJECT
public:
    // The plot shows at most this many of the receiver's satellites.
    static constexpr int kMaxPlotted = 12;

    explicit TFormGpsAndNavData(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormGpsAndNavData() override;

    bool ResetData(int argument) override;

    QLabel* primaryMode = nullptr;
    QLabel* primaryHdop = nullptr;
    QLabel* primaryVdop = nullptr;
    QLabel* NavStatus = nullptr;
    QLabel* DmiDistance = nullptr;
    TSkyPlot* Chart1 = nullptr;
    TFloatGauge* GaugeVesselSpeed = nullptr;

protected:
    void RecordReceived(const CGroup_base& group) override;
    void PaintFrame() override;

private:
    void Redraw();
    void ShowNoData();

    std::unique_ptr<unsigned char[]> _buffer;
    std::unique_ptr<CGroup3> _primary;
    bool _redraw = false;
    double _speed = 0;
    QString _navStatus;
    // The distance tag of the last Group 1, made a text on the frame.
    bool _distanceAvailable = false;
    double _distance = 0;
    unsigned _distanceType = 0;
};
