/*
 * Saves a list widget's lines as a text log. AskLogPath picks the path through the shared save
 * dialog. WriteListLog writes through QSaveFile, so the earlier file survives a failure. An empty
 * path means the dialog was cancelled; the caller checks it.
 */
#include "log_file.h"

#include "file_dialog.h"
#include "message_box.h"
#include "viewer_options.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSaveFile>
#include <QStringEncoder>

QString AskLogPath(QWidget* owner, ViewerOptions& options)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.owner = owner;
    request.directory = options.dataDir;
    request.filter = QStringLiteral("Text files (*.txt);;All files (*.*)");
    request.defaultSuffix = QStringLiteral("txt");
    request.confirmOverwrite = true;
    const QString path = RunFileDialog(request);
    // Only a chosen path moves dataDir, so cancelling keeps the earlier folder.
    if (!path.isEmpty())
        options.dataDir = QFileInfo(path).absolutePath();
    return path;
}

bool WriteListLog(const QListWidget& list, const QString& path, QWidget* owner,
                  const QString& caption)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        QStringEncoder encode(QStringConverter::System);
        for (int i = 0; i < list.count(); ++i) {
            const QByteArray bytes = encode(list.item(i)->text() + QStringLiteral("\r\n"));
            // The first short write ends the loop; commit then decides whether the file is kept.
            if (file.write(bytes) != bytes.size())
                break;
        }
        if (file.commit())
            return true;
    }
    // Reached when open or commit fails. The box gives the path in native separators and the
    // file's error text.
    MessageBoxRequest box;
    box.owner = owner;
    box.caption = caption;
    box.text =
        QObject::tr("Cannot write %1.\n%2").arg(QDir::toNativeSeparators(path), file.errorString());
    box.icon = BoxIcon::Error;
    ShowMessageBox(box);
    return false;
}
