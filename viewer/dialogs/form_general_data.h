#pragma once

#include "form_zel_settings.h"

class CMessage56;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

// "Initialization Data": the date, time, position and accuracy ZEL starts
// navigating from without GNSS (Message 56). Latitude and longitude are
// edited as fixed-width digit texts: degrees (zero-padded), minutes,
// seconds with four decimals, and the hemisphere letter.
class TFormGeneralData : public TFormZelSettings
{
    Q_OBJECT
public:
    explicit TFormGeneralData(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    bool ResetData(int) override;

    // The texts of a latitude ("DDMMSSSSSSH") and a longitude
    // ("DDDMMSSSSSSH"), degrees always zero-padded to their width.
    static QString LatitudeMask(double degrees);
    static QString LongitudeMask(double degrees);
    // The degrees such a text stands for (south and west negative).
    static double LatitudeDegrees(const QString& text);
    static double LongitudeDegrees(const QString& text);

    QDateEdit* Date1 = nullptr;
    QTimeEdit* Time1 = nullptr;
    QComboBox* InitialStatus = nullptr;
    QLineEdit* Latitude = nullptr;
    QLineEdit* Longitude = nullptr;

protected:
    void SettingsReceived() override;
    void FormShow() override;

private:
    bool CheckAngle(QLineEdit* edit, bool latitude);

    CMessage56* _message = nullptr;
    bool _notReceived = true; // no initialization data received yet
};
