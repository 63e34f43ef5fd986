/*
 * Raises the user accuracy alarm and sounds it. Each Group 10 received is reduced to the four met
 * bits of General Status B. A drop from all met shows the window on top, and a return to all met
 * hides it. A one-second timer plays the named sound whenever the tick counter is zero and counts
 * it up to five, so the sound repeats every fifth second while the window is visible. Hiding the
 * window and ResetData both clear the counter.
 */
#include "form_alarm.h"

#include "message_box.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "viewer_context.h"
#include "window_catalogue.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr char kAlarmSound[] = "OstrevikGeneralAlarm";

} // namespace

// The timer runs from construction on, but Timer1Timer does nothing while the window is hidden, so
// no sound plays until the alarm is shown.
TFormAlarm::TFormAlarm(ViewerContext& context, QWidget* owner) : TFormZelBase(context, owner)
{
    NameWindow(*this, kFormAlarm);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Image1 = new QLabel(GroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image1->setGeometry(12, 14, 48, 48);
    Label1 = new QLabel(tr("User Accuracy Parameter(s) Exceeded!"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    SetDesignClientSize(kClientWidth, kClientHeight);

    Get_or_register<CGroup10>(Groups(), _group10);
}

void TFormAlarm::SetDesignClientSize(int width, int height)
{
    TFormZelBase::SetDesignClientSize(width, height);
    // Skips the layout when the child widgets have not been created yet.
    if (!GroupBox1)
        return;
    const QRect close = buttonClose->geometry();
    // The box keeps 8 pixels on each side and ends 10 pixels above Close; a width of 375 gives a
    // 359-pixel box.
    GroupBox1->setGeometry(8, 4, width - 16, close.top() - 10);
    Label1->setGeometry(72, 14, GroupBox1->width() - 84, 48);
}

void TFormAlarm::FormShow()
{
    TFormZelBase::FormShow();
    // screen() can be null, and then the window keeps its position.
    if (const QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormAlarm::Stop()
{
    // The sound is a short one and ends by itself; hiding stops the repeats.
    _ticks = 0;
    if (isVisible())
        hide();
}

int TFormAlarm::GroupReceived(int)
{
    if (!JustReceived(_group10))
        return 0;
    // Only the low four bits count; a status of 0x1B masks to 0x0B, one bit short of kAllMet, so
    // the accuracy is not met.
    const unsigned bits = static_cast<unsigned>(_group10->General_status_B.Get()) & kAllMet;
    if (bits == kAllMet) {
        Stop();
    } else if (Options().alarmsEnabled && _lastBits == kAllMet && bits != _lastBits) {
        if (isVisible()) {
            raise();
            activateWindow();
        } else {
            ShowSized();
        }
        // With the count back at zero, the next tick plays the sound at once.
        _ticks = 0;
    }
    _lastBits = bits;
    return 0;
}

void TFormAlarm::Timer1Timer()
{
    if (!isVisible()) {
        _ticks = 0;
        return;
    }
    // Ticks 0 to 4 then wrap, so the sound plays on ticks 0, 5, 10 and so on.
    if (_ticks == 0)
        PlayNamedSound(QLatin1String(kAlarmSound));
    if (++_ticks >= kTicksPerSound)
        _ticks = 0;
}

bool TFormAlarm::ResetData(int value)
{
    // Either accepted value forgets the last bits, so the alarm again waits for an all-met word
    // before it can come up.
    if (value != 0 && value != 1)
        return false;
    _lastBits = 0;
    Stop();
    return true;
}
