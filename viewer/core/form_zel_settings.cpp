/*
 * Gives the settings dialogs their shared behaviour: three buttons along the bottom right,
 * refilling the bound controls from ZEL's echoes, and the checked send behind Ok and Apply.
 * MessageReceived passes only ZEL's echoes to SettingsReceived, which fills the controls through
 * the MessageBinding. ResetData makes the binding forget, so CanApply refuses until a new echo is
 * received and filled. ApplySettings checks the binding's message numbers, then builds and sends
 * each one in that order.
 */
#include "form_zel_settings.h"

#include "message_box.h"
#include "socket_control.h"
#include "viewer_context.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

TFormZelSettings::TFormZelSettings(ViewerContext& context, QWidget* owner)
    : TFormZelView(context, owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The inherited Close button becomes Ok; CloseClick is overridden below so that it applies
    // before closing.
    buttonClose->setText(tr("Ok"));

    // The "Close" caption moves to this new button, which ends the dialog with kModalCancel and
    // sends nothing.
    buttonCancel = new QPushButton(tr("Close"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    connect(buttonCancel, &QPushButton::clicked, this, [this] { done(kModalCancel); });

    buttonApply = new QPushButton(tr("Apply"), this);
    buttonApply->setObjectName(QStringLiteral("buttonApply"));
    buttonApply->setAutoDefault(true);
    connect(buttonApply, &QPushButton::clicked, this, [this] { ApplyClick(); });

    // The base constructor laid out the window before these buttons existed, and its virtual call
    // could not reach this override, so the layout runs again to place all three buttons.
    SetDesignClientSize(width(), height());
}

TFormZelSettings::~TFormZelSettings() = default;

void TFormZelSettings::Bind(std::span<const MessageRow> rows)
{
    _binding = std::make_unique<MessageBinding>(*this, Messages(), rows);
}

int TFormZelSettings::MessageReceived(int)
{
    // Acknowledgements of the control port are announced too; settings
    // refill only from ZEL's echoes.
    if (Context().control && Context().control->DeliveringAcknowledgement())
        return 0;
    SettingsReceived();
    return 0;
}

void TFormZelSettings::SettingsReceived()
{
    if (_binding)
        _binding->Fill();
}

bool TFormZelSettings::ResetData(int argument)
{
    if (argument != 0)
        return false;
    // Forgetting makes each number read as not received, so CanApply refuses until this ZEL's echo
    // is filled again.
    if (_binding)
        _binding->Forget();
    return true;
}

bool TFormZelSettings::CanApply(std::span<const unsigned short> numbers)
{
    if (!_binding)
        return true;
    if (!_binding->Validate())
        return false;
    // Stops at the first number that is not both received and filled, with one warning for all of
    // them.
    for (unsigned short number : numbers) {
        if (_binding->Received(number) && _binding->Filled(number))
            continue;
        ShowMessageBox({.owner = this,
                        .caption = ApplicationTitle(QStringLiteral(" Warning")),
                        .text = QStringLiteral("ZEL has not reported these settings yet.\n"
                                               "Nothing was sent; try again when they show."),
                        .icon = BoxIcon::Warning});
        return false;
    }
    return true;
}

void TFormZelSettings::Send(CMessage_base& message)
{
    // The count SendCommand returns is dropped; without a connection nothing goes out and Apply
    // still counts as done.
    SendCommand(message);
}

bool TFormZelSettings::ApplySettings()
{
    if (!_binding)
        return true;
    const std::vector<unsigned short> numbers = _binding->Messages();
    if (!CanApply(numbers))
        return false;
    // Each message goes out as its own command, in the binding's order; a number whose Build
    // returns null is skipped without refusing.
    for (unsigned short number : numbers)
        if (std::unique_ptr<CMessage_base> message = _binding->Build(number))
            Send(*message);
    return true;
}

void TFormZelSettings::SetDesignClientSize(int width, int height)
{
    TFormZelView::SetDesignClientSize(width, height);
    if (!buttonCancel)
        return;
    // Ok, Close, Apply along the bottom right.
    const int y = height - 38;
    buttonApply->setGeometry(width - 92, y, 80, 26);
    buttonCancel->setGeometry(width - 178, y, 80, 26);
    buttonClose->setGeometry(width - 264, y, 80, 26);
}

bool TFormZelSettings::AcceptsMessages()
{
    // While hidden or disconnected the dialog takes every message, so its controls are current
    // when it is next shown.
    return !(isVisible() && IsConnected());
}

void TFormZelSettings::FormShow()
{
    TFormZelView::FormShow();
    const bool connected = IsConnected();
    buttonClose->setEnabled(connected);
    buttonApply->setEnabled(connected);
    buttonClose->setDefault(connected);
    buttonCancel->setDefault(!connected);
    (connected ? buttonClose : buttonCancel)->setFocus(Qt::OtherFocusReason);
}

void TFormZelSettings::CloseClick()
{
    // Leaving the field being edited makes it check its value; a field that
    // refuses keeps the focus and the dialog stays open.
    buttonClose->setFocus(Qt::OtherFocusReason);
    if (focusWidget() != buttonClose)
        return;
    if (!ApplySettings())
        return; // refused: the operator mends the field
    done(kModalOk);
}

void TFormZelSettings::ApplyClick()
{
    ApplySettings();
}

void TFormZelSettings::reject()
{
    // Escape cancels instead of doing the base's Close-button action, which in this dialog is Ok
    // and would apply.
    done(kModalCancel);
}

namespace {

QPixmap LockPixmap(bool closed)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    // Shackle: closed sits on both sides of the body, open swings aside.
    if (closed)
        p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
    else
        p.drawArc(QRectF(7, 0, 8, 10), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 40));
    p.drawRoundedRect(QRectF(2, 7, 12, 8), 1.5, 1.5);
    return pixmap;
}

} // namespace

TFormProtectSettings::TFormProtectSettings(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    // Index 0 is the open lock and 1 the closed one.
    ImageList1 = {LockPixmap(false), LockPixmap(true)};
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ImageList1.at(1));
    Image1->setGeometry(12, height() - 36, 16, 16);
    Image1->hide();
}
