#pragma once

#include "window_message.h"

#include <QString>
#include <QWidget>

#include <functional>

class QDialog;

// The main window of a wizard program: its steps arrive as a window message
// posted to it (each program has its own number) with the step in the first
// parameter; its windows are run modally through a runner that tests can
// replace; the program ends once, with an exit code. An unattended run asks
// nothing: warnings go to the error output, prefixed with the program's name.
class TWizardWindow : public QWidget, public WindowMessageHandler
{
    Q_OBJECT

public:
    // Runs a window modally and returns its modal result.
    using ModalRunner = std::function<int(QDialog&)>;

    TWizardWindow(unsigned stepMessage, const QString& programName, bool unattended,
                  QWidget* parent = nullptr);

    void SetModalRunner(ModalRunner runner) { _runModal = std::move(runner); }

    bool Unattended() const { return _unattended; }
    bool Ended() const { return _ended; }
    int ExitCode() const { return _exitCode; }
    // Why an unattended run ended with an error.
    const QString& EndReason() const { return _endReason; }

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

signals:
    // The program is done; it ends with this code.
    void toolEnded(int exitCode);

protected:
    // Runs one step; steps still queued when the program ended are dropped.
    virtual void RunStep(int step) = 0;

    void PostStep(int step);
    int RunModal(QDialog& dialog) { return _runModal(dialog); }
    void EndTool(int exitCode, const QString& reason = {});
    // A warning box, or a line on the error output when unattended.
    void Warn(const QString& text);
    // A line on the error output.
    void Complain(const QString& text) const;

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    unsigned _stepMessage;
    QString _programName;
    bool _unattended;
    ModalRunner _runModal;
    bool _ended = false;
    int _exitCode = 0;
    QString _endReason;
};
