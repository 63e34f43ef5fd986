#pragma once

#include "form_zel_base.h"

class CGroup10;
class QGroupBox;
class QLabel;
class QTimer;

// The user accuracy alarm: comes up, always on top, when the four user
// accuracy bits of General Status B stop being all met (if the operator
// enabled the alarms), and sounds every five seconds until they are met
// again or it is closed.
class TFormAlarm : public TFormZelBase
{
    Q_OBJECT
public:
    static constexpr unsigned kAllMet = 0x0F; // attitude, heading, position, velocity
    static constexpr int kTicksPerSound = 5;
    static constexpr int kClientWidth = 375;
    static constexpr int kClientHeight = 116;

    explicit TFormAlarm(ViewerContext& context, QWidget* owner = nullptr);

    int GroupReceived(int) override;
    bool ResetData(int value) override;

    // Timer1's tick (every second).
    void Timer1Timer();

    int TickCount() const { return _ticks; }

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void FormShow() override;

private:
    void Stop();

    CGroup10* _group10 = nullptr;
    unsigned _lastBits = 0;
    int _ticks = 0;
};
