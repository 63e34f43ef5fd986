/*
 * Shows the progress of a settings save in a fixed-size window that stays on top. FormShow starts
 * a Save_progress and Timer1, and each tick copies the progress position to the bar until Tick
 * reports an outcome other than kRunning. Then the success or time-out label appears and Timer1
 * stops. For a closing save (_closingSave), the Ok button is hidden and Timer2 closes the window
 * after kCloseDelay; otherwise Ok is enabled for the operator. StatusUpdate passes ZEL's status
 * words to the same Save_progress and ends the window at once when that call returns true.
 */
#include "form_save_settings.h"

#include "window_catalogue.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 150;

} // namespace

TFormSaveSettings::TFormSaveSettings(ViewerContext& context, QWidget* owner)
    : TFormZelBase(context, owner)
{
    NameWindow(*this, kFormSaveSettings);
    // Fixed single border, no border icons, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    SetDesignClientSize(kClientWidth, kClientHeight);
    // Fixing the size to the design client size keeps the window from being resized.
    setFixedSize(kClientWidth, kClientHeight);
    BorderBevel->hide();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // The bar spans the width less 16-pixel margins on each side: 360 - 32 = 328.
    ProgressBar1->setGeometry(16, 16, kClientWidth - 32, 22);

    LabelSuccess = new QLabel(tr("Settings saved successfully!"), this);
    LabelSuccess->setObjectName(QStringLiteral("LabelSuccess"));
    QFont bold = LabelSuccess->font();
    bold.setBold(true);
    LabelSuccess->setFont(bold);
    LabelSuccess->setAlignment(Qt::AlignCenter);
    LabelSuccess->setGeometry(16, 50, kClientWidth - 32, 40);
    LabelSuccess->hide();

    LabelTimeOut =
        new QLabel(tr("Controller Time Out. ZEL not reporting Save Status, Try again."), this);
    LabelTimeOut->setObjectName(QStringLiteral("LabelTimeOut"));
    LabelTimeOut->setAlignment(Qt::AlignCenter);
    LabelTimeOut->setWordWrap(true);
    LabelTimeOut->setAutoFillBackground(true);
    QPalette alert = LabelTimeOut->palette();
    alert.setColor(QPalette::Window, Qt::red);
    alert.setColor(QPalette::WindowText, Qt::white);
    LabelTimeOut->setPalette(alert);
    // Both labels share one rectangle, and only one of them is shown for an outcome.
    LabelTimeOut->setGeometry(16, 50, kClientWidth - 32, 40);
    LabelTimeOut->hide();

    buttonClose->setText(tr("Ok"));
    // Centres Ok: x = (360 - 80) / 2 = 140, and y = 150 - 40 = 110.
    buttonClose->setGeometry((kClientWidth - 80) / 2, kClientHeight - 40, 80, 26);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kCloseDelay);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

void TFormSaveSettings::FormShow()
{
    TFormZelBase::FormShow();
    // A closing save shows no Ok button, because Timer2 ends the window itself.
    buttonClose->setVisible(!_closingSave);
    LabelSuccess->hide();
    LabelTimeOut->hide();
    // Ok stays disabled until Timer1Timer sees an outcome.
    buttonClose->setEnabled(false);
    _progress.Start();
    ProgressBar1->setValue(_progress.Position());
    // Stops any close delay still pending from an earlier showing.
    Timer2->stop();
    Timer1->start();
    if (const QScreen* s = screen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

bool TFormSaveSettings::FormCloseQuery()
{
    // The window cannot be closed while the save is still being ticked. Once Timer1 stops, closing
    // is allowed.
    return !Timer1->isActive();
}

void TFormSaveSettings::Timer1Timer()
{
    const Save_progress::Outcome outcome = _progress.Tick();
    ProgressBar1->setValue(_progress.Position());
    if (outcome == Save_progress::kRunning)
        return;
    (outcome == Save_progress::kSucceeded ? LabelSuccess : LabelTimeOut)->show();
    if (_closingSave) {
        Timer2->start();
    } else {
        buttonClose->setEnabled(true);
        buttonClose->setFocus(Qt::OtherFocusReason);
    }
    // Stopping Timer1 also lets FormCloseQuery allow closing.
    Timer1->stop();
}

void TFormSaveSettings::Timer2Timer()
{
    Timer2->stop();
    done(kModalOk);
}

void TFormSaveSettings::StatusUpdate(std::uint32_t statusA, std::uint32_t previousA)
{
    // Updates are ignored while the window is hidden, so only a save that FormShow started takes
    // them.
    if (!isVisible())
        return;
    if (_progress.StatusUpdate(statusA, previousA)) {
        // The save failed: no outcome to show.
        Timer1->stop();
        Timer2->stop();
        done(kModalOk);
        return;
    }
    ProgressBar1->setValue(_progress.Position());
}
