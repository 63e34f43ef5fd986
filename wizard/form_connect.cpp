/*
 * Builds the connect dialog and fills its editable list with the systems heard on a socket the
 * subclass supplies. event() offers each event to DeliverWindowMessage first and otherwise leaves
 * it to QDialog. HandleWindowMessage takes only the message number given to the constructor; on a
 * read event, DiscoveryRead receives one datagram. That datagram is counted, and if it is from ZEL
 * and from a sender not yet listed, the sender's address is added as text.
 */
#include "wizard/form_connect.h"

#include "ca_socket.h"
#include "wizard/form_geometry.h"
#include "wizard/wizard_texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace WizardTexts;
using FormGeometry::Place;
using FormGeometry::Text;

TFormConnectBase::TFormConnectBase(unsigned discoveryMessage, QWidget* parent)
    : QDialog(parent), _discoveryMessage(discoveryMessage)
{
    setObjectName(QStringLiteral("FormConnect"));
    setWindowTitle(QString::fromLatin1(kConnectCaption));
    setFixedSize(360, 170);
    Text(this, "Label1", kConnect1, 16, 16, 328);
    Text(this, "Label2", kConnect2, 16, 38, 328);
    _zelSelection = Place(new QComboBox(this), "ZelSelection", 16, 72, 220, 24);
    _zelSelection->setEditable(true);
    // NoInsert keeps typed addresses out of the list, so the list holds only heard senders.
    _zelSelection->setInsertPolicy(QComboBox::NoInsert);
    _zelSelection->setEditText(QString::fromLatin1(kEnterAddress));

    auto* next = Place(new QPushButton(QString::fromLatin1(kButtonNext), this), "ButtonNext", 172,
                       124, 80, 26);
    auto* cancel = Place(new QPushButton(QString::fromLatin1(kButtonCancel), this), "ButtonCancel",
                         264, 124, 80, 26);
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TFormConnectBase::ButtonNextClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the list acts as Next.
    connect(_zelSelection->lineEdit(), &QLineEdit::returnPressed, this,
            &TFormConnectBase::ButtonNextClick);
}

QString TFormConnectBase::Address() const
{
    return _zelSelection->currentText().trimmed();
}

bool TFormConnectBase::event(QEvent* event)
{
    return DeliverWindowMessage(this, event) || QDialog::event(event);
}

void TFormConnectBase::ButtonNextClick()
{
    // Both the button and Enter land here; nothing happens while the dialog is hidden.
    if (isVisible())
        accept();
}

bool TFormConnectBase::HandleWindowMessage(unsigned message, WParam, LParam lParam)
{
    if (message != _discoveryMessage)
        return false;
    if (SelectEvent(lParam) & kFdRead)
        DiscoveryRead();
    // The discovery message is claimed even when it carries no read event.
    return true;
}

void TFormConnectBase::DiscoveryRead()
{
    CA_socket* socket = DiscoverySocket();
    if (!socket)
        return;
    std::uint32_t source = 0;
    const int got = socket->ReceiveFrom(_buffer.data(), kBufferSize, source);
    // A failed receive is neither counted nor examined.
    if (got < 0)
        return;
    // Counts every datagram read, including foreign ones and repeats from a listed sender.
    ++_datagramsRead;
    if (!IsZelDatagram(_buffer.data(), got) || !_senders.Add(source))
        return;

    char text[80] = {};
    CA_socket::AddressToText(source, text, sizeof text);
    _zelSelection->addItem(QString::fromLatin1(text));
    // The first heard system becomes the selection only while nothing is selected, replacing the
    // prompt text in the edit field.
    if (_zelSelection->currentIndex() < 0)
        _zelSelection->setCurrentIndex(0);
}
