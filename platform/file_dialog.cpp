/*
 * Runs Qt file dialogs for open, save and folder requests, unless a responder function is
 * installed, in which case it answers instead. The responder is one function-local static used by
 * every call. SetFileDialogResponder swaps it and returns the previous one, which
 * ScopedFileDialogResponder keeps and restores on destruction, so scoped responders nest when
 * destroyed in reverse order.
 */
#include "file_dialog.h"

#include <QFileDialog>

namespace {

FileDialogResponder& Responder()
{
    static FileDialogResponder responder;
    return responder;
}

} // namespace

FileDialogResponder SetFileDialogResponder(FileDialogResponder responder)
{
    FileDialogResponder previous = std::move(Responder());
    Responder() = std::move(responder);
    return previous;
}

QString RunFileDialog(const FileDialogRequest& request)
{
    if (Responder()) {
        const std::optional<QString> answer = Responder()(request);
        // A responder's nullopt means Cancel and yields the same empty text as a cancelled dialog.
        return answer ? *answer : QString();
    }
    QFileDialog dialog(request.owner, request.caption, request.directory, request.filter);
    switch (request.kind) {
    case FileDialogRequest::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.existingOnly ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        break;
    case FileDialogRequest::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The request says whether to ask before replacing a file, and Qt's option says the
        // opposite, hence the negation.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        break;
    case FileDialogRequest::Directory:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // A rejected dialog and an accepted one with nothing selected both give an empty text. Only
    // the first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

ScopedFileDialogResponder::ScopedFileDialogResponder()
{
    _previous = SetFileDialogResponder([this](const FileDialogRequest& request) {
        _requests.push_back(request);
        QString path;
        bool chosen = false;
        // A queued nullopt is used up and answers Cancel. Once the queue is empty, every later
        // request also gets Cancel.
        if (!_answers.empty()) {
            chosen = _answers.front().has_value();
            path = _answers.front().value_or(QString());
            _answers.erase(_answers.begin());
        }
        return chosen ? std::optional<QString>(path) : std::nullopt;
    });
}

ScopedFileDialogResponder::~ScopedFileDialogResponder()
{
    SetFileDialogResponder(std::move(_previous));
}
