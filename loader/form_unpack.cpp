/*
 * Implements the unpack monitor. A one-second timer advances a progress bar while the dialog is
 * visible, and datagrams from the shared socket drive the heard and armed flags. Each datagram
 * arrives as a WM_DISCOVERY_READ window message; HandleWindowMessage reads it and passes it to
 * DatagramFrom. Timer1Timer turns ten silent ticks into armed, and it shows or hides the two light
 * windows. SetTarget resets the flags for a new target, and datagrams from any other source are
 * dropped.
 */
#include "loader/form_unpack.h"

#include "ca_socket.h"
#include "loader/form_notices.h"
#include "loader/form_style.h"
#include "loader/loader_texts.h"
#include "message_box.h"
#include "message_numbers.h"
#include "string_table.h"
#include "wizard/discovery.h"

#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace loader {

using namespace LoaderTexts;
using FormGeometry::Place;
using FormGeometry::Text;
using loader_messages::WM_DISCOVERY_READ;

namespace {

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the light windows are placed as if on a 1024 by 768 screen.
    return screen ? screen->size() : QSize(1024, 768);
}

} // namespace

TFormUnpack::TFormUnpack(TFormSystemLed& systemLed, TFormPowerCheck& powerCheck, QWidget* parent)
    : QDialog(parent), _systemLed(systemLed), _powerCheck(powerCheck)
{
    FormStyle::Fixed(this, "FormUnpack", kUnpackCaption, 420, 180);
    _text1 = Text(this, "Label1", kUnpack1, 16, 16, 388, 36);
    FormStyle::Styled(Text(this, "Label2", kUnpack2, 16, 60, 388, 36), true);
    _progressBar1 = Place(new QProgressBar(this), "ProgressBar1", 16, 104, 388, 18);
    // One step per one-second tick, so 300 steps match the five minutes of the first text.
    _progressBar1->setRange(0, 300);
    _progressBar1->setValue(0);
    _progressBar1->setTextVisible(false);
    auto* exit = Place(new QPushButton(QString::fromLatin1(kButtonExit), this), "ButtonExit", 170,
                       138, 80, 26);
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &TFormUnpack::ButtonExitClick);

    _timer1 = new QTimer(this);
    _timer1->setInterval(1000);
    connect(_timer1, &QTimer::timeout, this, &TFormUnpack::Timer1Timer);
    // Started here and never stopped in this file, so ticks also arrive while the dialog is
    // hidden; Timer1Timer then only counts silence.
    _timer1->start();
}

void TFormUnpack::SetTarget(std::uint32_t target)
{
    _target = target;
    _heard = false;
    _armed = false;
    _done = false;
    _countdown = kSilenceTicks;
}

void TFormUnpack::SetKz(bool kz)
{
    // 120 ticks match the two minutes of the KZ text.
    _progressBar1->setMaximum(kz ? 120 : 300);
    _text1->setText(QString::fromLatin1(kz ? kUnpack1Kz : kUnpack1));
}

int TFormUnpack::Progress() const
{
    return _progressBar1->value();
}

int TFormUnpack::Maximum() const
{
    return _progressBar1->maximum();
}

QString TFormUnpack::FirstText() const
{
    return _text1->text();
}

bool TFormUnpack::event(QEvent* event)
{
    // Custom window messages are tried first; any event they do not claim goes to QDialog.
    return DeliverWindowMessage(this, event) || QDialog::event(event);
}

bool TFormUnpack::HandleWindowMessage(unsigned message, WParam, LParam lParam)
{
    if (message != WM_DISCOVERY_READ)
        return false;
    // Only a read notification with a socket set leads to a read. The message is claimed either
    // way, so QDialog never sees it.
    if ((SelectEvent(lParam) & kFdRead) && _socket) {
        std::uint32_t source = 0;
        const int got = _socket->ReceiveFrom(_buffer.data(), kBufferSize, source);
        // A negative count is dropped; any other count, including zero, goes to DatagramFrom for
        // its checks.
        if (got >= 0)
            DatagramFrom(_buffer.data(), got, source);
    }
    return true;
}

void TFormUnpack::DatagramFrom(const unsigned char* bytes, int size, std::uint32_t source)
{
    // A datagram from another address, or one that fails IsZelDatagram, changes nothing, not even
    // the silence countdown.
    if (source != _target || !IsZelDatagram(bytes, size))
        return;
    // Any accepted datagram restarts the ten-tick silence count.
    _countdown = kSilenceTicks;
    if (_armed && isVisible()) {
        // Set two short of the maximum, so even one more tick leaves the bar below the time-out
        // test.
        _progressBar1->setValue(_progressBar1->maximum() - 2);
        _done = true;
        done(Accepted);
        return;
    }
    _heard = true;
    // ZEL is up: silence before the power cycle (a network hiccup) does not
    // count as its shutdown.
    if (!isVisible())
        _armed = false;
}

void TFormUnpack::Timer1Timer()
{
    if (_heard && _countdown > 0 && --_countdown == 0)
        _armed = true; // silent for 10 seconds: ZEL is down
    // While hidden, only the silence count runs; the bar and the light windows are left alone.
    if (!isVisible())
        return;

    const int maximum = _progressBar1->maximum();
    _progressBar1->setValue(std::min(_progressBar1->value() + 1, maximum));
    const int progress = _progressBar1->value();
    const QSize screen = ScreenSize();
    // Shown once per showing, because _lightHidePosition stays non-zero afterwards. Example: armed
    // at progress 40 on a 300 bar gives a hide position of 55, so the window is hidden at 56.
    if (_lightHidePosition == 0 && !_systemLed.isVisible() && _armed && !_done) {
        _systemLed.move(20, screen.height() - _systemLed.height() - 40);
        _systemLed.show();
        _lightHidePosition = std::min(progress + 15, maximum - 1);
    } else if (progress > _lightHidePosition && _systemLed.isVisible()) {
        _systemLed.hide();
    } else if (progress >= 30 && progress <= 32 && !_powerCheck.isVisible() && !_armed) {
        _powerCheck.move(screen.width() / 2, screen.height() - _powerCheck.height() - 40);
        _powerCheck.show();
    } else if (_powerCheck.isVisible() && _armed) {
        _powerCheck.hide();
    }
    if (progress >= maximum)
        done(3); // time-out: Abort
}

void TFormUnpack::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window, and
    // do not restart the bar.
    if (event->spontaneous())
        return;
    _progressBar1->setValue(0);
    _lightHidePosition = 0;
    // Not heard after the upload: ZEL is taken to be down already.
    if (!_heard && !_armed)
        _armed = true;
}

void TFormUnpack::hideEvent(QHideEvent* event)
{
    // Both light windows are dialogs of their own, so they are hidden together with the monitor
    // rather than left on screen.
    if (_systemLed.isVisible())
        _systemLed.hide();
    if (_powerCheck.isVisible())
        _powerCheck.hide();
    QDialog::hideEvent(event);
}

void TFormUnpack::reject()
{
    // Escape and the close box ask as Exit does.
    ButtonExitClick();
}

void TFormUnpack::ButtonExitClick()
{
    MessageBoxRequest request;
    request.owner = this;
    request.caption = LoadStr(24015);
    request.text = LoadStr(24014);
    request.icon = BoxIcon::Question;
    request.buttons = BoxButtons::YesNo;
    request.defaultButton = 2; // No
    // Only Yes closes the monitor with Rejected; No leaves it open with its timer running.
    if (ShowMessageBox(request) == kIdYes)
        done(Rejected);
}

} // namespace loader
