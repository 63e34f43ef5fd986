#pragma once

#include "wizard/ftp_transfer.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The "Loading..." window over an FTP transfer: showing it starts the upload
// on the transfer's worker, its bar follows the progress, its Cancel button
// stops the transfer, and it closes with the transfer's modal result
// (1 OK, 2 Cancel, 3 Abort). The transfer's failure texts are shown as
// warning boxes with the application title, whether or not the window is
// open (reads report through it too). After a verified upload (a transfer
// that commits by renaming when all files are up) the bar runs from 0 to 100
// in steps of 10 every 500 ms before the window closes with OK.
class TFormFtp : public QDialog
{
    Q_OBJECT

public:
    // Where failure texts go; by default a warning box.
    using WarningSink = std::function<void(QWidget* owner, const QString& text)>;

    TFormFtp(std::unique_ptr<FtpTransfer> transfer, QWidget* mainWindow);
    ~TFormFtp() override;

    FtpTransfer& Nmftp1() { return *_transfer; }
    void SetWarningSink(WarningSink sink) { _warningSink = std::move(sink); }

    // Shows the window modally (minimised while the main window is hidden or
    // minimised)
    // and returns its modal result.
    int ShowModal();

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButtonAbortClick();
    void ShowWarning(const QString& text);
    void FinishTimer();

    std::unique_ptr<FtpTransfer> _transfer;
    QWidget* _mainWindow;
    WarningSink _warningSink;
    QLabel* _text = nullptr;
    QProgressBar* _progressBar = nullptr;
    QPushButton* _buttonAbort = nullptr;
    QTimer* _finishTimer = nullptr;
};
