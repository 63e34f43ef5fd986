#include "form_connect.h"

#include "ca_socket.h"
#include "config_texts.h"
#include "form_geometry.h"
#include "message_numbers.h"
#include "zel_ports.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include <cstring>

using namespace ConfigTexts;
using config_tool_messages::WM_DISCOVERY_READ;
using FormGeometry::Place;
using FormGeometry::Text;

TFormConnect::TFormConnect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormConnect"));
    setWindowTitle(QString::fromLatin1(kConnectCaption));
    setFixedSize(360, 170);
    Text(this, "Label1", kConnect1, 16, 16, 328);
    Text(this, "Label2", kConnect2, 16, 38, 328);
    _zelSelection = Place(new QComboBox(this), "ZelSelection", 16, 72, 220, 24);
    _zelSelection->setEditable(true);
    _zelSelection->setInsertPolicy(QComboBox::NoInsert);
    _zelSelection->setEditText(QString::fromLatin1(kEnterAddress));

    auto* next = Place(new QPushButton(QString::fromLatin1(kButtonNext), this), "ButtonNext", 172,
                       124, 80, 26);
    auto* cancel = Place(new QPushButton(QString::fromLatin1(kButtonCancel), this), "ButtonCancel",
                         264, 124, 80, 26);
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TFormConnect::ButtonNextClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the list acts as Next.
    connect(_zelSelection->lineEdit(), &QLineEdit::returnPressed, this,
            &TFormConnect::ButtonNextClick);
}

TFormConnect::~TFormConnect()
{
    FormClose();
}

QString TFormConnect::Address() const
{
    return _zelSelection->currentText().trimmed();
}

bool TFormConnect::Listening() const
{
    return _socket && _socket->IsOpen();
}

bool TFormConnect::event(QEvent* event)
{
    return DeliverWindowMessage(this, event) || QDialog::event(event);
}

void TFormConnect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormConnect::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TFormConnect::FormShow()
{
    FormClose();
    _datagramsRead = 0;
    _socket = std::make_unique<CA_socket>();
    if (_socket->Create(kSockDgram) != 0)
        return; // the operator can still type the address
    _socket->SetOption(kSoRcvBuf, kBufferSize);
    _socket->SetAddress(0, ZelPort(kZelDisplayPort));
    _socket->SelectEvents(this, WM_DISCOVERY_READ, kFdRead);
    _socket->Bind();
}

void TFormConnect::FormClose()
{
    if (!_socket)
        return;
    _socket->SelectEvents(this, 0, 0);
    _socket->Close();
    _socket.reset();
}

void TFormConnect::ButtonNextClick()
{
    if (isVisible())
        accept();
}

bool TFormConnect::HandleWindowMessage(unsigned message, WParam, LParam lParam)
{
    if (message != WM_DISCOVERY_READ)
        return false;
    if (SelectEvent(lParam) & kFdRead)
        DiscoveryRead();
    return true;
}

void TFormConnect::DiscoveryRead()
{
    if (!_socket)
        return;
    std::uint32_t source = 0;
    const int got = _socket->ReceiveFrom(_buffer.data(), kBufferSize, source);
    if (got < 0)
        return;
    ++_datagramsRead;
    if (got <= 4)
        return;
    if (std::memcmp(_buffer.data(), "$GRP", 4) != 0 && std::memcmp(_buffer.data(), "$MSG", 4) != 0)
        return;
    if (_count >= kMaxZels)
        return;
    for (int i = 0; i < _count; ++i)
        if (_addresses[static_cast<size_t>(i)] == source)
            return;

    char text[80] = {};
    CA_socket::AddressToText(source, text, sizeof text);
    _addresses[static_cast<size_t>(_count++)] = source;
    _zelSelection->addItem(QString::fromLatin1(text));
    if (_zelSelection->currentIndex() < 0)
        _zelSelection->setCurrentIndex(0);
}
