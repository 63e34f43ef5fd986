#pragma once

#include "form_zel_settings.h"

#include <QStringList>

#include <array>
#include <cstdint>

class CGroup3;
class CGroup11;
class CMessage30;
class CMessage31;
class QComboBox;
class QGroupBox;
class QTabWidget;
class TRadioGroup;

// "GNSS Receiver Configuration": the primary and secondary receivers'
// output rate, automatic configuration, antenna frequencies and port
// (Messages 30 and 31), and the primary antenna's model. The rates offered
// follow the receiver type of Groups 3 and 11; the antenna frequencies only
// show for the receiver model that has them (the Statistics window reads
// the model codes from ZEL's version text).
class TFormGpsInstallation : public TFormZelSettings
{
    Q_OBJECT
public:
    // The rows of the antenna list.
    struct AntennaRow {
        const char* name;
        int code;
    };
    static const std::array<AntennaRow, 5> kAntennas;
    // The model code whose receivers take the antenna frequency setting.
    static constexpr std::uint32_t kGramModel = 11;

    explicit TFormGpsInstallation(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    int GroupReceived(int) override;

    // The rate texts offered for a GPS type (" 1 Hz", ...).
    static QStringList RateList(int gpsType, bool secondary);

    QTabWidget* PageControl1 = nullptr;
    std::array<QComboBox*, 2> outputRate{};
    std::array<QComboBox*, 2> autoConfig{};
    std::array<TRadioGroup*, 2> RadioGroupAntennaSettings{};
    std::array<QComboBox*, 2> baudRate{};
    std::array<QComboBox*, 2> parity{};
    std::array<QComboBox*, 2> dataBits{};
    std::array<QComboBox*, 2> stopBits{};
    QGroupBox* GroupBoxAntennaType = nullptr;
    QComboBox* ComboBoxAntennaType = nullptr;

protected:
    void SettingsReceived() override;
    void FormShow() override;

private:
    void ReplaceRates(int receiver, int gpsType);
    void ShowAntennaType(bool shown);
    void PlaceButtons();

    CMessage30* _m30 = nullptr;
    CMessage31* _m31 = nullptr;
    CGroup3* _g3 = nullptr;
    CGroup11* _g11 = nullptr;
    std::array<bool, 2> _listPending{true, true};
    // The GPS type each rate list was built for; -1 the design list.
    std::array<int, 2> _listType{-1, -1};
    // What the rate lists and the antenna list showed of ZEL's echo: a
    // control the operator left alone goes back as ZEL sent it.
    std::array<QString, 2> _shownRate;
    int _shownAntenna = -2; // -2: nothing shown yet
};
