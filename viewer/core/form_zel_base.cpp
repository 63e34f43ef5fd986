/*
 * Provides the base dialog for the viewer's ZEL windows: window flags, font, a sunken border frame
 * and a default Close button, with the window added to the context's window list for its lifetime.
 * Connection, group, message and option access are forwarded to the shared ViewerContext, so
 * without a controller SendCommand returns 0. Painting is deferred: MarkDirty requests a frame
 * only while visible, and PaintIfDirty runs PaintFrame once per mark, also when the window is
 * shown again. Qt's show, close, resize and reject events call the FormShow,
 * FormCloseQuery/FormClose, FormResize and CloseClick hooks.
 */
#include "form_zel_base.h"

#include "message_numbers.h"
#include "socket_control.h"
#include "viewer_context.h"
#include "window_message.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QShowEvent>

TFormZelBase::TFormZelBase(ViewerContext& context, QWidget* owner)
    : QDialog(owner), _context(context)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);

    BorderBevel = new QFrame(this);
    BorderBevel->setObjectName(QStringLiteral("BorderBevel"));
    BorderBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    BorderBevel->lower();

    buttonClose = new QPushButton(tr("Close"), this);
    buttonClose->setObjectName(QStringLiteral("buttonClose"));
    buttonClose->setDefault(true);
    connect(buttonClose, &QPushButton::clicked, this, [this] { CloseClick(); });

    SetDesignClientSize(kDesignWidth, kDesignHeight);
    _context.windows.Add(this);
}

TFormZelBase::~TFormZelBase()
{
    // Removed in the destructor so the window list never keeps a destroyed window.
    _context.windows.Remove(this);
}

int TFormZelBase::GroupReceived(int)
{
    return 0;
}

int TFormZelBase::MessageReceived(int)
{
    return 0;
}

bool TFormZelBase::AcceptsMessages()
{
    return true;
}

bool TFormZelBase::ResetData(int)
{
    return false;
}

void TFormZelBase::SetDesignClientSize(int width, int height)
{
    resize(width, height);
    BorderBevel->setGeometry(1, 1, width - 2, height - 4);
    buttonClose->setGeometry(width - 92, height - 38, 80, 26);
}

void TFormZelBase::MarkDirty()
{
    // The flag is set even while hidden, so showEvent can paint what arrived in the meantime.
    _dirty = true;
    if (isVisible())
        _context.windows.RequestFrame();
}

void TFormZelBase::PaintIfDirty()
{
    if (!_dirty || !isVisible())
        return;
    _dirty = false;
    PaintFrame();
}

void TFormZelBase::ShowSized()
{
    // The window is fitted to the bevel, 4 px taller and 2 px wider, which matches the insets
    // SetDesignClientSize gives it.
    resize(width(), BorderBevel->height() + 4);
    _sized = true;
    resize(BorderBevel->width() + 2, height());
    // A hidden window is told of its size only when shown; the scaling
    // wants to see the design size first.
    FormResize();
    show();
}

CGroup_buffer& TFormZelBase::Groups() const
{
    return _context.groups;
}

CMessage_buffer& TFormZelBase::Messages() const
{
    return _context.messages;
}

ViewerOptions& TFormZelBase::Options() const
{
    return _context.options;
}

bool TFormZelBase::IsConnected() const
{
    return _context.control && _context.control->IsConnected();
}

bool TFormZelBase::IsConnecting() const
{
    return _context.control && _context.control->IsConnecting();
}

int TFormZelBase::SendCommand(CMessage_base& message) const
{
    return _context.control ? _context.control->SendCommand(message) : 0;
}

void TFormZelBase::PostNotice(unsigned message, unsigned stringId) const
{
    PostMessage(_context.mainWindow, message, stringId, 0);
}

void TFormZelBase::FormShow()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (buttonClose->isVisible() && buttonClose->isEnabled())
        buttonClose->setFocus(Qt::OtherFocusReason);
}

void TFormZelBase::CloseClick()
{
    done(kModalOk);
}

void TFormZelBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
    // A window shown again shows what it kept while hidden, not a frame later.
    PaintIfDirty();
}

void TFormZelBase::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    // A modal run ends with Cancel when the window is closed from its frame.
    if (isModal())
        setResult(kModalCancel);
    event->accept();
}

void TFormZelBase::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFormZelBase::reject()
{
    // Escape (Qt's reject) closes the window only through a visible, enabled Close button, so it
    // ends with the same result as a click.
    if (buttonClose->isVisible() && buttonClose->isEnabled())
        CloseClick();
}
