/*
 * Shows an FtpTransfer it owns as a modal progress dialog. The transfer's progress sets the bar,
 * its warnings go to ShowWarning, and its finished signal ends the dialog with that result. A
 * non-spontaneous show starts the upload, and the Cancel button, Escape and the close button all
 * go through ButtonAbortClick. After uploadVerified, Cancel is disabled and the finish timer fills
 * the bar, then closes with OK through the transfer. The done override stops that timer and tells
 * the transfer that the window closed.
 */
#include "wizard/form_ftp.h"

#include "message_box.h"
#include "wizard/form_geometry.h"
#include "wizard/transfer_texts.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>

using FormGeometry::Place;

TFormFtp::TFormFtp(std::unique_ptr<FtpTransfer> transfer, QWidget* mainWindow)
    : QDialog(mainWindow), _transfer(std::move(transfer)), _mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("FormFtp"));
    setWindowTitle(QString::fromLatin1(FtpTexts::kCaption));
    setFixedSize(330, 130);
    _text = FormGeometry::Text(this, "Label1", FtpTexts::kPleaseWait, 16, 16, 300);
    _progressBar = Place(new QProgressBar(this), "ProgressBar1", 16, 44, 298, 18);
    _progressBar->setRange(0, 100);
    _progressBar->setValue(0);
    _buttonAbort =
        Place(new QPushButton(QStringLiteral("Cancel"), this), "ButtonAbort", 127, 84, 76, 26);
    _buttonAbort->setAutoDefault(false);

    connect(_buttonAbort, &QPushButton::clicked, this, &TFormFtp::ButtonAbortClick);
    connect(_transfer.get(), &FtpTransfer::progressChanged, _progressBar, &QProgressBar::setValue);
    connect(_transfer.get(), &FtpTransfer::warning, this, &TFormFtp::ShowWarning);
    connect(_transfer.get(), &FtpTransfer::finished, this, [this](int result) {
        _finishTimer->stop();
        // This calls the base done(), because the transfer's Close already calls WindowClosed
        // after emitting finished.
        if (isVisible())
            QDialog::done(result);
    });

    _finishTimer = new QTimer(this);
    _finishTimer->setInterval(500);
    connect(_finishTimer, &QTimer::timeout, this, &TFormFtp::FinishTimer);
    connect(_transfer.get(), &FtpTransfer::uploadVerified, this, [this] {
        // The package is complete on ZEL: nothing is left to cancel.
        _buttonAbort->setEnabled(false);
        _progressBar->setValue(0);
        _finishTimer->start();
    });
}

void TFormFtp::FinishTimer()
{
    // Starting from 0, ten ticks reach 100, which is about 5 seconds. std::min keeps the value
    // from passing 100.
    _progressBar->setValue(std::min(_progressBar->value() + 10, 100));
    if (_progressBar->value() >= 100) {
        _finishTimer->stop();
        // Finish emits the transfer's finished signal, and the lambda above then ends the dialog
        // with OK.
        _transfer->Finish(FtpTransfer::kResultOk);
    }
}

TFormFtp::~TFormFtp()
{
    // The transfer's worker reports to this window; it ends first.
    _transfer.reset();
}

void TFormFtp::ShowWarning(const QString& text)
{
    // A sink replaces the box and the cursor change completely.
    if (_warningSink) {
        _warningSink(this, text);
        return;
    }
    // Reading runs under the hourglass; the box is answered with the arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    MessageBoxRequest request;
    // Warnings can also arrive while the dialog is hidden, for example from reads; the main window
    // then owns the box.
    request.owner = isVisible() ? static_cast<QWidget*>(this) : _mainWindow;
    request.text = text;
    request.icon = BoxIcon::Warning;
    ShowMessageBox(request);
    QApplication::restoreOverrideCursor();
}

int TFormFtp::ShowModal()
{
    _progressBar->setValue(0);
    _buttonAbort->setEnabled(true);
    // With no main window, the dialog always opens unminimised.
    if (_mainWindow && (!_mainWindow->isVisible() || _mainWindow->isMinimized()))
        setWindowState(windowState() | Qt::WindowMinimized);
    else
        setWindowState(windowState() & ~Qt::WindowMinimized);
    return exec();
}

void TFormFtp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window shows it again without a new transfer.
    if (!event->spontaneous())
        _transfer->StartUpload();
}

void TFormFtp::ButtonAbortClick()
{
    if (_finishTimer->isActive())
        return; // the upload is complete and verified
    // While the transfer is showing, Cancel emits finished(2), which closes the dialog, so the
    // next check fails. Otherwise the dialog closes with Cancel here.
    _transfer->Cancel();
    if (isVisible())
        QDialog::done(FtpTransfer::kResultCancel);
}

void TFormFtp::reject()
{
    // Escape and the window's close button act as Cancel.
    ButtonAbortClick();
}

void TFormFtp::done(int result)
{
    // The timer must not fire Finish after the dialog has closed.
    _finishTimer->stop();
    QDialog::done(result);
    _transfer->WindowClosed();
}
