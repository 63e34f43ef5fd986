#pragma once

#include "form_zel_settings.h"
#include "sbas_settings.h"

class CMessage41;
class QComboBox;
class QGroupBox;
class QLabel;
class TFloatEdit;
class TRadioGroup;

// "SBAS Settings": the private (subscription) and public correction
// services of ZEL's receiver and, for the private one, its satellite
// (Message 41). The window sizes itself to what it shows.
class TFormSbasSettings : public TFormZelSettings, public ISbasSettings
{
    Q_OBJECT
public:
    // The frequencies (MHz) and bit rates (600, 1200 or 2400) that ZEL
    // takes: what may be typed and what an echo shows.
    static constexpr double kMinFrequency = 1525;
    static constexpr double kMaxFrequency = 1559;
    static bool ValidBitRate(double bitRate);

    explicit TFormSbasSettings(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    int PrivateServiceIndex() const override;

    TRadioGroup* RadioGroupSbasPrivate = nullptr;
    TRadioGroup* RadioGroupSbasPublic = nullptr;
    QGroupBox* GroupBoxSatelliteSettings = nullptr;
    TRadioGroup* RadioGroupSatelliteID = nullptr;
    QComboBox* RTXsource = nullptr;
    TFloatEdit* SatFreq = nullptr;
    TFloatEdit* SatBaud = nullptr;

    // Operator actions (also run at creation).
    void RadioGroupSbasPrivateClick();
    void RadioGroupSatelliteIDClick();
    void RTXsourceChange();

protected:
    void SettingsReceived() override;

private:
    bool Custom() const;
    bool SatelliteEdited() const;
    bool CheckNumber(TFloatEdit* edit, double min, double max, double* value);
    bool CheckBitRate(double* value);

    CMessage41* _m41 = nullptr;
    QLabel* _nameLabel = nullptr;
    QLabel* _frequencyLabel = nullptr;
    QLabel* _bitRateLabel = nullptr;
    // What the satellite controls showed of ZEL's echo: left alone, ZEL's
    // values go back.
    bool _shownCustom = false;
    QString _shownFrequency;
    QString _shownBitRate;
    bool _shown = false;
};
