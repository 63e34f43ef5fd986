#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

struct FileDialogRequest {
    enum Kind { Open, Save, Directory };
    Kind kind = Open;
    QWidget* owner = nullptr;
    QString caption{};
    QString directory{};          // starting folder or file
    QString filter{};             // "Text files (*.txt);;All files (*)"
    QString defaultSuffix{};      // added to a typed name without one
    bool confirmOverwrite = true; // Save: ask before replacing a file
    bool existingOnly = false;    // Open: the file must exist
};

// Runs the dialog (or the responder, when one is installed) and returns the
// chosen path, or an empty text when cancelled.
QString RunFileDialog(const FileDialogRequest& request);

// Answers file dialogs instead of showing them: the path, or nullopt for Cancel.
using FileDialogResponder = std::function<std::optional<QString>(const FileDialogRequest&)>;
FileDialogResponder SetFileDialogResponder(FileDialogResponder responder);

// Test helper: records requests and answers with the queued paths in order,
// then with Cancel.
class ScopedFileDialogResponder
{
public:
    ScopedFileDialogResponder();
    ~ScopedFileDialogResponder();
    ScopedFileDialogResponder(const ScopedFileDialogResponder&) = delete;
    ScopedFileDialogResponder& operator=(const ScopedFileDialogResponder&) = delete;

    void QueueAnswer(std::optional<QString> path) { _answers.push_back(std::move(path)); }
    const std::vector<FileDialogRequest>& requests() const { return _requests; }

private:
    std::vector<FileDialogRequest> _requests;
    std::vector<std::optional<QString>> _answers;
    FileDialogResponder _previous;
};
