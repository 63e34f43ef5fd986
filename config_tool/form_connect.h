#pragma once

#include "window_message.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class CA_socket;
class QComboBox;

// Selection of the ZEL: the operator types an address or picks one of the
// systems heard on the display port while the window is open. Next gives
// the modal result Accepted.
class TFormConnect : public QDialog, public WindowMessageHandler
{
    Q_OBJECT

public:
    static constexpr int kBufferSize = 2048;
    static constexpr int kMaxZels = 32;

    explicit TFormConnect(QWidget* parent = nullptr);
    ~TFormConnect() override;

    // The selected entry of the list, or the typed text.
    QString Address() const;
    // Systems listed so far, and datagrams read while open.
    int ZelCount() const { return _count; }
    int DatagramsRead() const { return _datagramsRead; }
    bool Listening() const;

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void ButtonNextClick();
    void DiscoveryRead();

    QComboBox* _zelSelection = nullptr;
    std::unique_ptr<CA_socket> _socket;
    std::array<std::uint32_t, kMaxZels> _addresses{};
    int _count = 0;
    int _datagramsRead = 0;
    std::array<unsigned char, kBufferSize> _buffer{};
};
