#pragma once

#include "window_message.h"

#include <QDialog>

#include <array>
#include <cstdint>

class CA_socket;
class QLabel;
class QProgressBar;
class QTimer;

namespace loader {

class TFormPowerCheck;
class TFormSystemLed;

// The unpack monitor: watches ZEL's display-port datagrams while ZEL goes
// down for the power cycle and comes back from unpacking. Quiet → heard (the
// target sends) → armed (10 seconds of silence, or shown while quiet) → done
// (the target sends again while the window is visible) → OK. Time runs out at
// the bar's maximum: 300 ticks, 120 for a "KZ" package (Abort). Its timer
// ticks every second from creation to the end of the program.
class TFormUnpack : public QDialog, public WindowMessageHandler
{
    Q_OBJECT

public:
    static constexpr int kBufferSize = 2048;
    static constexpr int kSilenceTicks = 10;

    TFormUnpack(TFormSystemLed& systemLed, TFormPowerCheck& powerCheck, QWidget* parent = nullptr);

    // Where datagrams are read from (the program's one monitor socket).
    void SetSocket(CA_socket* socket) { _socket = socket; }
    // A new target (host order): heard, armed and done cleared, countdown 10.
    void SetTarget(std::uint32_t target);
    void SetKz(bool kz);

    // One datagram read from the socket.
    void DatagramFrom(const unsigned char* bytes, int size, std::uint32_t source);
    // One tick of the timer.
    void Timer1Timer();
    QTimer& Timer1() { return *_timer1; }

    std::uint32_t Target() const { return _target; }
    bool Heard() const { return _heard; }
    bool Armed() const { return _armed; }
    bool Done() const { return _done; }
    int Countdown() const { return _countdown; }
    int Progress() const;
    int Maximum() const;
    QString FirstText() const;

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ButtonExitClick();

    TFormSystemLed& _systemLed;
    TFormPowerCheck& _powerCheck;
    CA_socket* _socket = nullptr;
    QLabel* _text1 = nullptr;
    QProgressBar* _progressBar1 = nullptr;
    QTimer* _timer1 = nullptr;
    std::array<unsigned char, kBufferSize> _buffer{};
    std::uint32_t _target = 0;
    bool _heard = false;
    bool _armed = false;
    bool _done = false;
    int _countdown = kSilenceTicks;
    int _lightHidePosition = 0;
};

} // namespace loader
