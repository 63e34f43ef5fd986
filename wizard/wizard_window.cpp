/*
 * Drives the wizard's steps and its single ending. PostStep queues the program's step message to
 * this window, and event passes it on to HandleWindowMessage, which calls RunStep until the tool
 * has ended. EndTool keeps the first exit code and reason, hides the window and emits toolEnded;
 * closing the window ends with code 0 unless it has ended already.
 */
#include "wizard/wizard_window.h"

#include "message_box.h"

#include <QCloseEvent>
#include <QDialog>

#include <cstdio>

TWizardWindow::TWizardWindow(unsigned stepMessage, const QString& programName, bool unattended,
                             QWidget* parent)
    : QWidget(parent), _stepMessage(stepMessage), _programName(programName),
      _unattended(unattended), _runModal([](QDialog& dialog) { return dialog.exec(); })
{
}

bool TWizardWindow::event(QEvent* event)
{
    // When DeliverWindowMessage returns true, QWidget::event is not called.
    return DeliverWindowMessage(this, event) || QWidget::event(event);
}

void TWizardWindow::closeEvent(QCloseEvent* event)
{
    if (!_ended)
        EndTool(0);
    event->accept();
}

void TWizardWindow::PostStep(int step)
{
    PostMessage(this, _stepMessage, static_cast<WParam>(step), 0);
}

bool TWizardWindow::HandleWindowMessage(unsigned message, WParam wParam, LParam)
{
    if (message != _stepMessage)
        return false;
    if (!_ended)
        RunStep(static_cast<int>(wParam));
    // A step message is reported handled even when it is dropped after the end.
    return true;
}

void TWizardWindow::Complain(const QString& text) const
{
    // Newlines become spaces so each complaint stays on one line.
    std::fprintf(stderr, "%s: %s\n", qPrintable(_programName),
                 qPrintable(QString(text).replace(u'\n', u' ')));
}

void TWizardWindow::Warn(const QString& text)
{
    if (_unattended) {
        Complain(text);
        return;
    }
    MessageBoxRequest request;
    request.owner = this;
    request.text = text;
    request.icon = BoxIcon::Warning;
    ShowMessageBox(request);
}

void TWizardWindow::EndTool(int exitCode, const QString& reason)
{
    if (_ended)
        return;
    _ended = true;
    _exitCode = exitCode;
    _endReason = reason;
    if (!reason.isEmpty())
        Complain(reason);
    hide();
    emit toolEnded(exitCode);
}
