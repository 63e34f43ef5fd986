/*
 * Builds the "Initialization Data" dialog for Message 56 and converts its latitude and longitude
 * between degrees and fixed-width digit texts. Altitude, heading and the two accuracies go through
 * the kRows binding. Date, time, status, latitude and longitude are read in SettingsReceived and
 * written by hand in ApplySettings onto the message Build returns. _notReceived links ResetData,
 * SettingsReceived and FormShow: until a Message 56 arrives, each showing resets the date and time
 * to now. CheckAngle runs whenever an angle edit loses focus or Enter is pressed.
 */
#include "form_general_data.h"

#include "dialog_parts.h"
#include "float_edit.h"
#include "message_box.h"
#include "messages_control.h"
#include "record_buffers.h"
#include "window_catalogue.h"
#include "zel_util.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimeEdit>

#include <cmath>

namespace {

// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "Altitude", .message = 56, .path = "Initial Altitude", .picture = "0.000", .ranged = true, .min = -1000, .max = 10000},
    {.control = "Heading", .message = 56, .path = "Initial Heading", .picture = "0.000", .ranged = true, .min = 0, .max = 359.999},
    {.control = "RmsHorizontal", .message = 56, .path = "Initial Horizontal Position CEP", .picture = "0.000", .ranged = true, .min = 0.001, .max = 1e30},
    {.control = "RmsVertical", .message = 56, .path = "Initial Altitude RMS Uncertainty", .picture = "0.000", .ranged = true, .min = 0.001, .max = 1e30},
};
// clang-format on

const char* const kStatuses[] = {"Full Navigation", "Fine Alignment",   "GC CHI 2",
                                 "PC CHI 2",        "GC CHI 1",         "PC CHI 1",
                                 "Coarse Leveling", "Initial Assigned", "No Valid Solution"};

// Degrees, minutes and seconds with four decimals, each zero-padded to its
// width, then the hemisphere letter.
QString AngleMask(double degrees, int degreeDigits, QChar positive, QChar negative)
{
    const QChar hemisphere = degrees < 0 ? negative : positive;
    // In ten-thousandths of a second, so that rounding carries into minutes.
    const long long units = std::llround(std::fabs(degrees) * 3600.0 * 10000.0);
    // Worked case: 12.5 degrees gives units = 450,000,000, so d = 12, m = 750 % 60 = 30, s = 0.
    // The latitude text is then "12" "30" "000000" "N" = "1230000000N", 11 characters.
    const long long d = units / (3600LL * 10000);
    const long long m = units / (60LL * 10000) % 60;
    // s holds seconds in ten-thousandths, written as six zero-padded digits; 5.5 seconds becomes
    // "055000".
    const long long s = units % (60LL * 10000);
    return QStringLiteral("%1%2%3%4")
        .arg(d, degreeDigits, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 6, 10, QLatin1Char('0'))
        .arg(hemisphere);
}

// For example, 12 degrees, 30 minutes and 0 seconds gives 12 + 30/60 = 12.5.
double Degrees(int d, int m, double s)
{
    return d + (m + s / 60.0) / 60.0;
}

} // namespace

QString TFormGeneralData::LatitudeMask(double degrees)
{
    return AngleMask(degrees, 2, QLatin1Char('N'), QLatin1Char('S'));
}

QString TFormGeneralData::LongitudeMask(double degrees)
{
    return AngleMask(degrees, 3, QLatin1Char('E'), QLatin1Char('W'));
}

// d, m and s start at zero, so any part the parse leaves unset counts as zero in the result.
double TFormGeneralData::LatitudeDegrees(const QString& text)
{
    int d = 0, m = 0;
    double s = 0;
    Parse_latitude(text, d, m, s);
    return Degrees(d, m, s);
}

double TFormGeneralData::LongitudeDegrees(const QString& text)
{
    int d = 0, m = 0;
    double s = 0;
    Parse_longitude(text, d, m, s);
    return Degrees(d, m, s);
}

TFormGeneralData::TFormGeneralData(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormGeneralData);
    SetDesignClientSize(520, 350);
    auto* when = new QGroupBox(tr("Date and Time"), this);
    when->setGeometry(8, 8, 504, 60);
    MakeLabel(when, tr("Date"), QRect(10, 24, 40, 22));
    Date1 = new QDateEdit(QDate::currentDate(), when);
    Date1->setObjectName(QStringLiteral("Date1"));
    Date1->setCalendarPopup(true);
    Date1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    Date1->setGeometry(54, 22, 250, 26);
    MakeLabel(when, tr("Time"), QRect(320, 24, 40, 22));
    Time1 = new QTimeEdit(QTime::currentTime(), when);
    Time1->setObjectName(QStringLiteral("Time1"));
    Time1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    Time1->setGeometry(364, 22, 120, 26);

    auto* position = new QGroupBox(tr("Position"), this);
    position->setGeometry(8, 74, 504, 160);
    MakeLabel(position, tr("Initial Status"), QRect(10, 24, 120, 22));
    InitialStatus = new QComboBox(position);
    InitialStatus->setObjectName(QStringLiteral("InitialStatus"));
    InitialStatus->setGeometry(140, 22, 200, 24);
    for (const char* status : kStatuses)
        InitialStatus->addItem(QString::fromLatin1(status));
    // Nothing is selected at first, so the placeholder shows. ApplySettings sends 255 for this
    // empty selection, and SettingsReceived falls back to it for a status past the end of the
    // list.
    InitialStatus->setCurrentIndex(-1);
    InitialStatus->setPlaceholderText(QStringLiteral("No Valid Solution"));
    InitialStatus->setEnabled(false);
    MakeLabel(position, tr("Latitude (deg)"), QRect(10, 54, 120, 22));
    // The default text matches the 11-character latitude format: 2 degree digits, 2 minute digits,
    // 6 second digits and the letter. The longitude below has 3 degree digits, giving 12.
    Latitude = new QLineEdit(QStringLiteral("0000000000N"), position);
    Latitude->setObjectName(QStringLiteral("Latitude"));
    Latitude->setMaxLength(11);
    Latitude->setGeometry(140, 52, 200, 24);
    MakeLabel(position, tr("Longitude (deg)"), QRect(10, 84, 120, 22));
    Longitude = new QLineEdit(QStringLiteral("00000000000E"), position);
    Longitude->setObjectName(QStringLiteral("Longitude"));
    Longitude->setMaxLength(12);
    Longitude->setGeometry(140, 82, 200, 24);
    MakeLabel(position, tr("Altitude (m)"), QRect(10, 114, 120, 22));
    // The edit is not kept in a member; the kRows row "Altitude" reaches it through this object
    // name, and the same holds for the three edits that follow.
    MakeFloatEdit(position, "Altitude", QRect(140, 112, 120, 24));
    MakeLabel(position, tr("Heading (deg)"), QRect(270, 114, 100, 22));
    MakeFloatEdit(position, "Heading", QRect(370, 112, 120, 24));

    auto* accuracy = new QGroupBox(tr("Accuracy"), this);
    accuracy->setGeometry(8, 240, 504, 62);
    MakeLabel(accuracy, tr("Horizontal (m)"), QRect(10, 20, 120, 22));
    MakeFloatEdit(accuracy, "RmsHorizontal", QRect(140, 18, 100, 24), QStringLiteral("750"));
    MakeLabel(accuracy, tr("Vertical (m)"), QRect(260, 20, 100, 22));
    MakeFloatEdit(accuracy, "RmsVertical", QRect(370, 18, 100, 24), QStringLiteral("750"));

    connect(Latitude, &QLineEdit::editingFinished, this, [this] { CheckAngle(Latitude, true); });
    connect(Longitude, &QLineEdit::editingFinished, this, [this] { CheckAngle(Longitude, false); });
    ApplyRowRanges(*this, kRows);
    Bind(kRows);
    Get_or_register<CMessage56>(Messages(), _message);
}

void TFormGeneralData::FormShow()
{
    TFormZelSettings::FormShow();
    // Until Message 56 has arrived (at construction or after ResetData), every showing of the
    // dialog refreshes the date and time to now.
    if (_notReceived) {
        Date1->setDate(QDate::currentDate());
        Time1->setTime(QTime::currentTime());
    }
}

void TFormGeneralData::SettingsReceived()
{
    TFormZelSettings::SettingsReceived();
    if (!JustReceived(_message))
        return;
    _notReceived = false;
    const QDate date(_message->Date_year.Get(), _message->Date_month.Get(),
                     _message->Date_day_date.Get());
    // A received date that QDate rejects, such as month 0, leaves the date edit as it was.
    if (date.isValid())
        Date1->setDate(date);
    const int status = _message->Initial_status.Get();
    // Status 255 leaves the combo as it was. Any other value indexes kStatuses; one past the last
    // item clears the selection to the placeholder.
    if (status != 255)
        InitialStatus->setCurrentIndex(status < InitialStatus->count() ? status : -1);
    Latitude->setText(_message->Initial_latitude.IsNotAvailable()
                          ? QStringLiteral("0000000000N")
                          : LatitudeMask(_message->Initial_latitude.Get()));
    Longitude->setText(_message->Initial_longitude.IsNotAvailable()
                           ? QStringLiteral("00000000000E")
                           : LongitudeMask(_message->Initial_longitude.Get()));
}

bool TFormGeneralData::CheckAngle(QLineEdit* edit, bool latitude)
{
    int d = 0, m = 0;
    double s = 0;
    if (latitude)
        Parse_latitude(edit->text(), d, m, s);
    else
        Parse_longitude(edit->text(), d, m, s);
    const int limit = latitude ? 90 : 180;
    const int width = latitude ? 2 : 3;
    int start = -1, length = 0;
    // The checks run from seconds to degrees, and each later match overwrites start and length.
    // The selection therefore marks the leftmost faulty part. For "9100000000N", d = 91 is over
    // 90, so the two degree digits are selected. At exactly 90 (or 180), any nonzero minute or
    // second is refused. The seconds selection runs from the seconds to the end of the text.
    if (std::fabs(s) >= 60 || (std::abs(d) == limit && s != 0))
        start = width + 2, length = 7;
    if (std::abs(m) > 59 || (std::abs(d) == limit && m != 0))
        start = width, length = 2;
    if (std::abs(d) > limit)
        start = 0, length = width;
    // True when the text is acceptable; the editingFinished connections ignore the result.
    if (start < 0)
        return true;
    ShowMessageBox({.owner = this,
                    .text = latitude ? tr("Latitude must lie between 90S and 90N, with minutes "
                                          "below 60 and seconds below 60.")
                                     : tr("Longitude must lie between 180W and 180E, with "
                                          "minutes below 60 and seconds below 60."),
                    .icon = BoxIcon::Warning,
                    .taskModal = true});
    edit->setFocus();
    edit->setSelection(start, length);
    return false;
}

bool TFormGeneralData::ApplySettings()
{
    const unsigned short numbers[] = {56};
    if (!CanApply(numbers))
        return false;
    // Build fills the bound rows (altitude, heading, accuracies); the fields set below are not in
    // kRows. A failed Build or a message of another type returns false with nothing sent.
    std::unique_ptr<CMessage_base> built = Binding()->Build(56);
    auto* made = dynamic_cast<CMessage56*>(built.get());
    if (!made)
        return false;
    CMessage56& message = *made;
    const QTime time = Time1->time();
    const QDate date = Date1->date();
    message.Time_of_day_hours.Set(static_cast<unsigned char>(time.hour()));
    message.Time_of_day_minutes.Set(static_cast<unsigned char>(time.minute()));
    message.Time_of_day_seconds.Set(static_cast<unsigned char>(time.second()));
    message.Date_day_date.Set(static_cast<unsigned char>(date.day()));
    message.Date_month.Set(static_cast<unsigned char>(date.month()));
    message.Date_year.Set(static_cast<unsigned short>(date.year()));
    const int status = InitialStatus->currentIndex();
    // An empty status selection (index -1) is sent as 255.
    message.Initial_status.Set(static_cast<unsigned char>(status < 0 ? 255 : status));
    message.Initial_latitude.Set(LatitudeDegrees(Latitude->text()));
    message.Initial_longitude.Set(LongitudeDegrees(Longitude->text()));
    Send(message);
    return true;
}

bool TFormGeneralData::ResetData(int argument)
{
    if (!TFormZelSettings::ResetData(argument))
        return false;
    // Marked only when the base reset succeeds; the next FormShow then resets the date and time to
    // now.
    _notReceived = true;
    return true;
}
