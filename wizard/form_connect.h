#pragma once

#include "window_message.h"
#include "wizard/discovery.h"

#include <QDialog>

#include <array>
#include <cstdint>

class CA_socket;
class QComboBox;

// Selection of the ZEL: the operator types an address or picks one of the
// systems heard on the display port. Next gives the modal result Accepted.
// Which socket it hears on is the program's: DiscoverySocket() names it, and
// its read events arrive as the program's discovery message.
class TFormConnectBase : public QDialog, public WindowMessageHandler
{
    Q_OBJECT

public:
    static constexpr int kBufferSize = 2048;
    static constexpr int kMaxZels = ZelSenders::kMaxZels;

    TFormConnectBase(unsigned discoveryMessage, QWidget* parent);

    // The selected entry of the list, or the typed text.
    QString Address() const;
    // Systems listed so far, and datagrams read.
    int ZelCount() const { return _senders.Count(); }
    int DatagramsRead() const { return _datagramsRead; }

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

protected:
    bool event(QEvent* event) override;
    virtual CA_socket* DiscoverySocket() = 0;
    unsigned DiscoveryMessage() const { return _discoveryMessage; }
    void ResetCount() { _datagramsRead = 0; }

private:
    void ButtonNextClick();
    void DiscoveryRead();

    unsigned _discoveryMessage;
    QComboBox* _zelSelection = nullptr;
    ZelSenders _senders;
    int _datagramsRead = 0;
    std::array<unsigned char, kBufferSize> _buffer{};
};
