#pragma once

#include "sky_plot.h"
#include "status_view.h"

#include <QFont>

#include <array>
#include <memory>
#include <vector>

class CGps_data;
class CGps_aux_data;
class CGroup_base;
class CLed_image;
class CMessage39;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTableWidget;

// The constellations of the sky plot, in the order ZEL lists satellites.
enum GnssConstellation : int { kGps, kGlonass, kSbas, kBeidou, kConstellations };

// Mode text of a receiver's "GPS Mode".
QString Gps_mode_text(unsigned mode);
// Status text of a satellite's "SV Status".
QString Sv_status_text(unsigned status);
// DGPS mode and station texts of an auxiliary receiver in protocol 1, by its
// reference station ID.
QString Aux_dgps_mode_text(unsigned stationId);
QString Aux_dgps_station_text(unsigned stationId);
// An auxiliary receiver's PRN in the primary receiver's numbering.
unsigned Remap_aux_prn(unsigned prn);
// The constellation of a PRN and its number within it; -1 for numbers that
// are not plotted.
int Constellation_of(unsigned prn, int* number);

// "GNSS Data": the four receivers of ZEL on a tab each, with a satellite
// table and a sky plot. Each receiver's last record is kept, so a tab shows
// it whenever it is selected.
class TFormGpsData : public TFormStatusView
{
    Q_OBJECT
public:
    static constexpr int kReceivers = 4;
    static constexpr int kMaxSv = 60;

    explicit TFormGpsData(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormGpsData() override;

    int MessageReceived(int) override;
    bool ResetData(int argument) override;

    void TabControl1Change(int tab);
    void ButtonRawDataClick();

    int SelectedTab() const;
    // The counts of the receiver drawn last, per constellation.
    int Count(GnssConstellation constellation) const { return _counts[constellation]; }

    QTabBar* TabControl1 = nullptr;
    QTableWidget* primarySvData = nullptr;
    TSkyPlot* Chart1 = nullptr;
    QCheckBox* CheckBoxHeading = nullptr;
    QPushButton* ButtonRawData = nullptr;
    QLabel* primaryMode = nullptr;
    QLabel* primaryHdop = nullptr;
    QLabel* primaryVdop = nullptr;
    QLabel* primaryGeoidalSeparation = nullptr;
    QLabel* primaryGpsWeekNumber = nullptr;
    QLabel* primaryGpsTimeOffset = nullptr;
    QLabel* primaryGpsNavMessageLatency = nullptr;
    QLabel* primaryDgpsRefStationId = nullptr;
    QLabel* primaryDgpsCorrectionLatency = nullptr;
    std::array<CLed_image*, 4> nmeaLamps{};

protected:
    void RecordReceived(const CGroup_base& group) override;
    void PaintFrame() override;

private:
    void BuildControls();
    void FitColumns();
    void Display();
    void ShowTabControls();
    void Zero(int receiver);
    const CGroup_base& Receiver(int receiver) const;

    std::array<std::unique_ptr<unsigned char[]>, kReceivers> _buffers;
    std::array<std::unique_ptr<CGroup_base>, kReceivers> _receivers;
    CMessage39* _protocols = nullptr;
    std::array<unsigned, 2> _auxProtocol{};
    double _vehicleHeading = 0;
    std::array<int, kConstellations> _counts{};
    bool _redisplay = true;
    QFont _gridFont; // the table's font its columns were fitted to
};
