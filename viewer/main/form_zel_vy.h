#pragma once

#include "form_main.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

class CGroup1;
class CGroup8;
class CGroup10;
class CItem;
class CLed_image;
class CMessage51;
class CMessage53;
class FieldBinding;
class QGroupBox;
class QLabel;
class QProgressBar;
class TFloatGauge;
class TImageList;

// The vehicle variant of the main window, the one the program runs. Its
// client area is a one-screen summary of ZEL: operating status, accuracy
// lamps, position, velocity, attitude, speed and track, body rates and
// accelerations, and the latest event and PPS pulses. It also raises the
// "IMU Failed!" and "DMI Failed!" alerts, keeps the groups it shows on the
// display port while it is the controller, and adds a few menu commands.
class TFormZelVy : public TFormMain
{
    Q_OBJECT
public:
    static constexpr double kSpeedGaugeMaximum = 216.0; // km/h
    static constexpr int kDisplayCheckCountdown = 3;
    static constexpr int kImuStatusHold = 20; // Group 10 updates after Shutdown

    TFormZelVy(ViewerContext& context, const WindowRegistry& registry, QWidget* owner = nullptr);
    ~TFormZelVy() override;

    int GroupReceived(int) override;
    int MessageReceived(int) override;
    bool ResetData(int argument) override;

    // The menu command this window adds (Tools > Delete Files).
    void DeleteFiles1Click();

    // State, for tests.
    int DisplayCheckCountdown() const { return _displayCheckCountdown; }
    int ImuHoldCount() const { return _imuHoldCount; }
    std::uint32_t RememberedFdirStatus() const { return _fdirStatus; }
    QSize MinimumTrackingSize() const { return {_minTrackWidth, _minTrackHeight}; }

    // The summary's boxes and controls, named as in the window design.
    QGroupBox* GroupBoxStatus = nullptr;
    QGroupBox* GroupBoxAccuracy = nullptr;
    QGroupBox* GroupBoxPosition = nullptr;
    QGroupBox* GroupBoxDynamics = nullptr;
    QGroupBox* GroupBoxAttitude = nullptr;
    QGroupBox* GroupBoxSpeed = nullptr;
    QGroupBox* GroupBoxVelocity = nullptr;
    QGroupBox* GroupBoxEvents = nullptr;

    QLabel* ZelMode = nullptr;
    QLabel* ImuStatus = nullptr;
    QLabel* DmiStatus = nullptr;
    QLabel* NavStatus = nullptr;
    QLabel* DahsStatus = nullptr;
    QLabel* ScsiStatus = nullptr;
    QProgressBar* ScsiGauge = nullptr;

    TImageList* LedImageList1 = nullptr;
    CLed_image* LedAttitude = nullptr;
    CLed_image* LedHeading = nullptr;
    CLed_image* LedPosition = nullptr;
    CLed_image* LedVelocity = nullptr;

    QLabel* Latitude = nullptr;
    QLabel* Longitude = nullptr;
    QLabel* Altitude = nullptr;
    QLabel* LatitudeAcc = nullptr;
    QLabel* LongitudeAcc = nullptr;
    QLabel* AltitudeAcc = nullptr;

    QLabel* North = nullptr;
    QLabel* East = nullptr;
    QLabel* Down = nullptr;
    QLabel* NorthAcc = nullptr;
    QLabel* EastAcc = nullptr;
    QLabel* DownAcc = nullptr;

    QLabel* Roll = nullptr;
    QLabel* Pitch = nullptr;
    QLabel* Heading = nullptr;
    QLabel* RollAcc = nullptr;
    QLabel* PitchAcc = nullptr;
    QLabel* HeadingAcc = nullptr;

    TFloatGauge* GaugeVesselSpeed = nullptr;
    QLabel* TrackAngle = nullptr;

    QLabel* LongitudinalAngRate = nullptr;
    QLabel* TransverseAngRate = nullptr;
    QLabel* VerticalAngRate = nullptr;
    QLabel* LongitudinalAccel = nullptr;
    QLabel* TransverseAccel = nullptr;
    QLabel* VerticalAccel = nullptr;

    QLabel* EventTime1 = nullptr;
    QLabel* EventTime2 = nullptr;
    QLabel* PpsTime = nullptr;
    QLabel* EventCount1 = nullptr;
    QLabel* EventCount2 = nullptr;
    QLabel* PpsCount = nullptr;

    // The menu item of this window's command (its window items are the
    // menu tree's).
    QAction* DeleteFiles1 = nullptr;

protected:
    void FormShow() override;
    void PaintFrame() override;

private:
    void BuildSummary();
    void BuildStatusBoxes(int left, int top);
    struct ReadingRow {
        const char* caption;
        const char* name;
        const char* accuracy;
        QLabel* TFormZelVy::*value;
        QLabel* TFormZelVy::*rms;
        bool number = true; // formatted as a number (right-aligned)
    };
    QGroupBox* BuildReadingBox(const QString& title, const QString& boxName,
                               const QString& rmsCaption, const QString& rmsName,
                               std::initializer_list<int> columns,
                               std::initializer_list<ReadingRow> rows, int left, int top,
                               int width);
    void BuildPositionBox(int left, int top, int width);
    void BuildDynamicsBox(int left, int top, int width);
    void BuildAttitudeBox(int left, int top, int width);
    void BuildSpeedBox(int left, int top, int width);
    void BuildVelocityBox(int left, int top, int width);
    void BuildEventsBox(int left, int top, int width);
    void BuildMenuItems();
    void UpdateDeleteFilesItem();
    void SizeToSummary();

    // Per record: the status block of a Group 10, and its alerts.
    void KeepStatus(const CGroup10& group);
    void RaiseAlerts(const CGroup10& group);
    // Per frame: what the binding's rows cannot say.
    void PaintSpeedAndTrack(const CGroup1& group);
    void PaintDiskUsage(const CGroup8& group);
    void PaintStatus();
    void CheckDisplayPort();
    bool ConnectedAsController() const;

    std::uint32_t _fdirStatus = 0; // FDIR Level 1 Status as last compared
    int _displayCheckCountdown = kDisplayCheckCountdown;
    int _imuHoldCount = 0;
    int _minTrackWidth = 0;
    int _minTrackHeight = 0;

    CMessage51* _message51 = nullptr;
    CMessage53* _message53 = nullptr;

    // The labels that show a field as it is, and the latest groups 1 to 10.
    std::unique_ptr<FieldBinding> _binding;
    // The status block as worked out from the latest Group 10, for the
    // next frame.
    struct StatusBlock {
        QString mode, imu, nav, dmi, dahs, logging;
        QColor imuColour = Qt::black;
        QColor dmiColour = Qt::black;
        QColor loggingColour = Qt::black;
    } _status;
};

// The heading rule of the summary: "N/A" for a value not available, "0.000"
// above 359.999 degrees, else the value with three decimals.
QString HeadingText(const CItem& angle);

// The disk usage bar: the percentage used, or -1 when it cannot be told
// (total or remaining not available, or a total of 0).
int DiskUsagePercent(const CItem& total, const CItem& remaining);
