#pragma once

#include "parser.h"
#include "wizard/ftp_transfer.h"

#include <QStringList>

#include <functional>

// ZEL's configuration files over FTP: reading the current state, writing the
// new configuration and startup mode. Each read shows its own text when it
// fails and leaves the default result.
//
// Local copies go through temporary files that are created exclusively with
// owner-only access under unpredictable names, and are removed once read or
// uploaded (at the latest when this object ends).
class ConfigFtp : public FtpTransfer
{
    Q_OBJECT

public:
    static constexpr unsigned char kStartModeUnknown = 255;

    explicit ConfigFtp(FtpSettings settings, QObject* parent = nullptr);
    ~ConfigFtp() override;

    // 0 Immediate, 1 Controlled, 255 when not read.
    unsigned char ReadStartMode();
    // 0 when not read.
    double ReadRunHours();
    // Product "QM", version 1.0 when neither file can be read.
    void ReadSoftware(QString& product, double& version);
    // Entries "$CURRENT", "$PREVIOUS", "$OPTIONS"; empty values when not
    // read. A file without a "$CURRENT" section (an empty one, say) counts as
    // not read. False when not read (the failure was shown).
    bool ReadCurrentConfig(Parser::Entries& list);
    // Entries "$MODEL", "$CORE_PROCS", "$NAMES"; empty values when not read.
    // False when the file could not be read (the failure was shown).
    bool ReadConfigOptions(Parser::Entries& list);
    // Uploads the lines as "selected_config.txt.new" (and the start-mode file
    // when prepared); returns the modal result of the transfer window.
    int WriteSelectedConfig(const QStringList& lines);
    // Makes the lines the second upload, "/home/upgrade/sys_mode.txt".
    void PrepareStartMode(const QStringList& lines);
    void ClearSecondUpload();
    // A new temporary file, created empty; its name.
    QString TempFileName();

    // Unattended runs: no text asks for a button, none promises a default.
    void SetUnattended(bool unattended) { _unattended = unattended; }

    // How the transfer window is shown; by default the upload runs without one.
    void SetShowModal(std::function<int()> showModal) { _showModal = std::move(showModal); }
    const QString& TemporaryFile() const { return _tempFile; }

private:
    bool Fetch(const char* name, QString& text);
    bool PrepareTempFile();
    bool SaveLines(const QStringList& lines, QString& file);
    void Forget(const QString& file);

    Upload _second; // the start-mode file, when prepared
    QString _tempFile;
    QStringList _created; // every temporary file made and not yet removed
    std::function<int()> _showModal;
    bool _unattended = false;
};
