/*
 * Builds the loader's informational dialogs at fixed pixel positions through the FormGeometry and
 * FormStyle helpers, giving each label and button an object name. Buttons close their dialog with
 * Accepted or Rejected, so callers read the choice from the dialog's result. The power-cycle
 * dialog counts timer ticks before starting its clip, and the unpack-timeout dialog swaps two
 * texts for a KZ package. The success and no-change dialogs share TFormVersions, whose AddVersions
 * must run before SetVersions or the getters, because it creates the two labels they use.
 */
#include "loader/form_notices.h"

#include "loader/form_style.h"
#include "loader/loader_texts.h"
#include "version.h"

#include <QMovie>
#include <QShowEvent>
#include <QTimer>

namespace loader {

using namespace LoaderTexts;
using FormGeometry::Place;
using FormGeometry::Text;
using FormStyle::Button;
using FormStyle::Fixed;
using FormStyle::Icon;
using FormStyle::Styled;

namespace {

// Navy is used for the welcome hint and blue for the power-cycle steps; Styled sets either one as
// the label's WindowText colour.
const QColor kNavy(0, 0, 128);
const QColor kBlue(0, 0, 255);

} // namespace

TFormWelcome::TFormWelcome(QWidget* parent) : QDialog(parent)
{
    Fixed(this, "FormWelcome", kWelcomeCaption, 420, 260);
    Text(this, "Label1", kWelcome1, 16, 16, 388, 36);
    Text(this, "Label2", kWelcome2, 16, 64, 388, 20);
    Styled(Text(this, "Label3", kWelcome3, 16, 96, 388, 52), false, kNavy);
    Text(this, "Version", kProductVersion, 16, 170, 200);
    // Next is the default button, so Enter accepts the dialog; Cancel rejects it.
    Button(this, "ButtonNext", kWelcomeNext, 232, 218, 80, Accepted, true);
    Button(this, "ButtonCancel", kWelcomeCancel, 324, 218, 80, Rejected, false);
}

TFormPowerCycle::TFormPowerCycle(QWidget* parent) : QDialog(parent)
{
    Fixed(this, "FormPowerCycle", kPowerCycleCaption, 480, 400);
    Text(this, "Label1", kPowerCycle1, 16, 16, 448, 36);
    Styled(Text(this, "Label2", kPowerCycle2, 16, 64, 300), true, kBlue);
    Styled(Text(this, "Label3", kPowerCycleStep1, 16, 92, 300, 36), false, kBlue);
    Styled(Text(this, "Label4", kPowerCycleStep2, 16, 132, 300), false, kBlue);
    Styled(Text(this, "Label5", kPowerCycleStep3, 16, 156, 300, 36), false, kBlue);
    // The clip of the power button beside the steps.
    _animate = Place(new QLabel(this), "Animate1", 330, 64, 134, 128);
    Styled(Text(this, "Label6", kPowerCycleCaution, 16, 204, 448, 52), true);
    Text(this, "Label7", kPowerCycleLight, 16, 264, 448, 36);
    Button(this, "ButtonOk", kPowerCycleButton, 110, 350, 260, Accepted, true);
    // The timer is created stopped and showEvent stops it again. Nothing in this file starts it;
    // Timer1() exposes it to whatever does.
    _timer1 = new QTimer(this);
    _timer1->setInterval(1000);
    connect(_timer1, &QTimer::timeout, this, &TFormPowerCycle::Timer1Timer);
}

void TFormPowerCycle::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts the count again from 4, so a reused dialog replays its delay.
    _countdown = 4;
    _timer1->stop();
}

void TFormPowerCycle::hideEvent(QHideEvent* event)
{
    _timer1->stop();
    QDialog::hideEvent(event);
}

void TFormPowerCycle::Timer1Timer()
{
    // Counts 4 down to 0, one step per tick. Ticks one to three only decrement, the fourth reaches
    // 0 and loads the clip, and every later tick returns at once. With the one-second interval,
    // the clip starts about four seconds after the timer starts.
    if (_countdown <= 0 || --_countdown > 0)
        return;
    // A clip that cannot be loaded is ignored.
    auto* clip = new QMovie(QString::fromLatin1(kPowerCycleClip), QByteArray(), _animate);
    // The movie is parented to the label, so a valid one lives as long as the label. An invalid
    // one is deleted here, so the label keeps no movie.
    if (clip->isValid()) {
        _animate->setMovie(clip);
        clip->start();
    } else {
        delete clip;
    }
}

TFormSystemLed::TFormSystemLed(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSystemLed"));
    setWindowTitle(QString::fromLatin1(kSystemLedCaption));
    setFixedSize(340, 120);
    // Not modal, so it can stay up beside the unpack monitor, which positions, shows and hides it.
    setModal(false);
    Text(this, "Label1", kSystemLed1, 16, 16, 308, 52);
    Text(this, "Label2", kSystemLed2, 16, 80, 308);
}

TFormPowerCheck::TFormPowerCheck(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPowerCheck"));
    setWindowTitle(QString::fromLatin1(kPowerCheckCaption));
    setFixedSize(300, 80);
    setModal(false);
    Icon(this, "Image1", QStyle::SP_MessageBoxQuestion, 10, 16);
    Text(this, "Label1", kPowerCheck1, 56, 16, 230);
    Text(this, "Label2", kPowerCheck2, 56, 40, 230);
}

TFormUnpackTimeout::TFormUnpackTimeout(QWidget* parent) : QDialog(parent)
{
    Fixed(this, "FormUnpackTimeout", kTimeoutCaption, 440, 270);
    Text(this, "Label1", kTimeout1, 16, 16, 408, 36);
    // Kept so that SetKz can replace the second and third texts after construction.
    _text2 = Text(this, "Label2", kTimeout2, 16, 64, 408, 52);
    _text3 = Text(this, "Label3", kTimeout3, 16, 128, 408, 70);
    Button(this, "ButtonExit", kButtonExit, 180, 226, 80, Accepted, true);
}

void TFormUnpackTimeout::SetKz(bool kz)
{
    // The first text is the same for both kinds of package.
    _text2->setText(QString::fromLatin1(kz ? kTimeout2Kz : kTimeout2));
    _text3->setText(QString::fromLatin1(kz ? kTimeout3Kz : kTimeout3));
}

TFormVersions::TFormVersions(QWidget* parent) : QDialog(parent) {}

void TFormVersions::AddVersions(int y)
{
    Text(this, "LabelPrevious", kPreviousVersion, 56, y, 120);
    // Bold and empty until SetVersions fills it.
    _labelOldSoftware = Styled(Text(this, "LabelOldSoftware", "", 180, y, 240), true);
    Text(this, "LabelNew", kNewVersion, 56, y + 24, 120);
    // The new-version row sits 24 pixels below the previous one: with y 48, the rows are at 48 and
    // 72.
    _labelNewSoftware = Styled(Text(this, "LabelNewSoftware", "", 180, y + 24, 240), true);
}

void TFormVersions::SetVersions(const QString& oldVersion, const QString& newVersion)
{
    _labelOldSoftware->setText(oldVersion);
    _labelNewSoftware->setText(newVersion);
}

QString TFormVersions::OldVersion() const
{
    return _labelOldSoftware->text();
}

QString TFormVersions::NewVersion() const
{
    return _labelNewSoftware->text();
}

TFormSuccess::TFormSuccess(QWidget* parent) : TFormVersions(parent)
{
    Fixed(this, "FormSuccess", kSuccessCaption, 440, 230);
    Text(this, "Label1", kSuccess1, 16, 16, 408);
    // Rows at 48 and 72 fit between the heading at 16 and the light hint at 104.
    AddVersions(48);
    Text(this, "Label2", kSuccessLight, 16, 104, 408, 36);
    Text(this, "Label3", kToExit, 16, 148, 408);
    Button(this, "ButtonExit", kButtonExit, 180, 188, 80, Accepted, true);
}

TFormNoChange::TFormNoChange(QWidget* parent) : TFormVersions(parent)
{
    Fixed(this, "FormNoChange", kNoChangeCaption, 460, 320);
    Icon(this, "Image1", QStyle::SP_MessageBoxWarning, 14, 26);
    Text(this, "Label1", kNoChange1, 56, 16, 388, 36);
    // Starting at 64 keeps the rows below the two-line heading beside the warning icon.
    AddVersions(64);
    Text(this, "Label2", kNoChange2, 16, 120, 428, 36);
    Text(this, "Label3", kNoChange3, 16, 164, 428, 52);
    Text(this, "Label4", kToExit, 16, 228, 428);
    Button(this, "ButtonExit", kButtonExit, 190, 276, 80, Accepted, true);
}

} // namespace loader
