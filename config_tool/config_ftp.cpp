#include "config_ftp.h"

#include "ftp_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Configuration files are a few kilobytes; anything far larger is no file of ZEL's.
constexpr qint64 kMaxFileSize = 1024 * 1024;

QString ConfigPath(const char* name)
{
    return QString::fromLatin1(FtpTexts::kConfigFolder) + QString::fromLatin1(name);
}

QString ProgramFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

bool CreateExclusive(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString StrippedText(const QString& text)
{
    QStringList lines = Parser::SplitLines(text);
    Parser::StripComments(lines);
    return Parser::JoinLines(lines);
}

} // namespace

ConfigFtp::ConfigFtp(FtpSettings settings, QObject* parent)
    : FtpTransfer(std::move(settings), parent)
{
    _tempFile = TempFileName();
}

ConfigFtp::~ConfigFtp()
{
    // The worker may still read a file to upload.
    StopTransfer();
    for (const QString& file : std::as_const(_created))
        QFile::remove(file);
}

QString ConfigFtp::TempFileName()
{
    QString folder = QDir::tempPath();
    if (folder.isEmpty() || folder.size() > 260 || !QFileInfo(folder).isDir())
        folder = ProgramFolder();
    QStringList folders{folder};
    if (folder != ProgramFolder())
        folders.append(ProgramFolder());

    int code = 0;
    for (const QString& candidate : std::as_const(folders)) {
        // Created at once with owner-only access; the random part is not guessable.
        QTemporaryFile file(candidate + u'/' + QString::fromLatin1(FtpTexts::kTempPrefix) +
                            QStringLiteral("XXXXXXXX"));
        file.setAutoRemove(false);
        if (file.open()) {
            const QString name = file.fileName();
            _created.append(name);
            return name;
        }
        code = static_cast<int>(file.error());
    }
    const QString name = ProgramFolder() + u'/' + QString::fromLatin1(FtpTexts::kTempPrefix) +
                         QString::number(code, 16).toUpper() +
                         QString::fromLatin1(FtpTexts::kTempExtension);
    if (CreateExclusive(name))
        _created.append(name);
    return name;
}

void ConfigFtp::Forget(const QString& file)
{
    if (file.isEmpty())
        return;
    QFile::remove(file);
    _created.removeAll(file);
}

bool ConfigFtp::PrepareTempFile()
{
    // Deleted and made again exclusively: a file someone put under the name
    // meanwhile (a link, say) makes us take a fresh name instead.
    if (!_tempFile.isEmpty()) {
        QFile::remove(_tempFile);
        if (CreateExclusive(_tempFile)) {
            if (!_created.contains(_tempFile))
                _created.append(_tempFile);
            return true;
        }
        _created.removeAll(_tempFile);
    }
    _tempFile = TempFileName();
    return _created.contains(_tempFile);
}

bool ConfigFtp::Fetch(const char* name, QString& text)
{
    text.clear();
    if (!PrepareTempFile()) {
        emit warning(FailureText());
        return false;
    }
    // Stopped as soon as it passes the limit: a hostile server may announce
    // any size and send without end.
    if (!Download(ConfigPath(name), _tempFile, kMaxFileSize)) {
        QFile::remove(_tempFile);
        return false; // the failure text was shown
    }
    QFile file(_tempFile);
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        const QByteArray bytes = file.read(kMaxFileSize + 1);
        read = bytes.size() <= kMaxFileSize && file.error() == QFileDevice::NoError;
        // Latin-1 takes any byte as it is.
        text = QString::fromLatin1(bytes);
    }
    file.close();
    QFile::remove(_tempFile);
    if (!read) {
        text.clear();
        emit warning(FailureText());
    }
    return read;
}

unsigned char ConfigFtp::ReadStartMode()
{
    SetFailureText(QString::fromLatin1(FtpTexts::kStartModeFailure));
    unsigned char mode = kStartModeUnknown;
    QString text;
    if (Fetch(FtpTexts::kStartModeFile, text)) {
        if (!text.isEmpty() && text[0] >= u'0' && text[0] <= u'9')
            mode = static_cast<unsigned char>(text[0].unicode() - u'0');
        else
            emit warning(FailureText());
    }
    SetFailureText(QString());
    return mode;
}

double ConfigFtp::ReadRunHours()
{
    SetFailureText(QString::fromLatin1(FtpTexts::kRunHoursFailure));
    double hours = 0.0;
    QString text;
    if (Fetch(FtpTexts::kRunHistoryFile, text))
        hours = Parser::ParseNumber(Parser::GetField(StrippedText(text), QStringLiteral("HOURS")));
    SetFailureText(QString());
    return hours;
}

void ConfigFtp::ReadSoftware(QString& product, double& version)
{
    product = QStringLiteral("QM");
    version = 1.0;
    SetFailureText(QString::fromLatin1(_unattended ? FtpTexts::kSoftwareFailureUnattended
                                                   : FtpTexts::kSoftwareFailure));
    QString text;
    bool read = Fetch(FtpTexts::kSoftwareVersionFile, text);
    if (!read) {
        SetFailureText(QString::fromLatin1(FtpTexts::kSoftwareBackupFailure));
        read = Fetch(FtpTexts::kSoftwareIdFile, text);
    }
    if (read) {
        const QString stripped = StrippedText(text);
        product = Parser::GetField(stripped, QStringLiteral("PRODUCT"));
        version = Parser::ParseNumber(Parser::GetField(stripped, QStringLiteral("SOFTWARE")));
    }
    SetFailureText(QString());
}

bool ConfigFtp::ReadCurrentConfig(Parser::Entries& list)
{
    SetFailureText(QString::fromLatin1(_unattended ? FtpTexts::kCurrentConfigFailureUnattended
                                                   : FtpTexts::kCurrentConfigFailure));
    list = Parser::MakeEntries(
        {QStringLiteral("$CURRENT"), QStringLiteral("$PREVIOUS"), QStringLiteral("$OPTIONS")});
    QString text;
    bool read = Fetch(FtpTexts::kSelectedConfigFile, text);
    if (read) {
        Parser::ResolveSections(StrippedText(text), list);
        // An empty or foreign file is no configuration: writing it back would
        // drop the receivers and options without a word.
        if (Parser::ValueOf(list, QStringLiteral("$CURRENT")).isEmpty()) {
            for (Parser::Entry& entry : list)
                entry.value.clear();
            emit warning(FailureText());
            read = false;
        }
    }
    SetFailureText(QString());
    return read;
}

bool ConfigFtp::ReadConfigOptions(Parser::Entries& list)
{
    SetFailureText(QString::fromLatin1(FtpTexts::kConfigOptionsFailure));
    list = Parser::MakeEntries(
        {QStringLiteral("$MODEL"), QStringLiteral("$CORE_PROCS"), QStringLiteral("$NAMES")});
    QString text;
    const bool read = Fetch(FtpTexts::kConfigOptionsFile, text);
    if (read)
        Parser::ResolveSections(StrippedText(text), list);
    SetFailureText(QString());
    return read;
}

bool ConfigFtp::SaveLines(const QStringList& lines, QString& file)
{
    // Always a new file of our own: the previous one may still be on the
    // list of uploads.
    file = TempFileName();
    QFile out(file);
    // In the platform's own line ends: the ASCII transfer turns them into
    // the network's CR LF and ZEL's side into its own.
    const QByteArray text = (lines.join(u'\n') + u'\n').toLatin1();
    if (!_created.contains(file) ||
        !out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        out.write(text) != text.size() || !out.flush()) {
        out.close();
        Forget(file);
        emit warning(QStringLiteral("Cannot write the temporary file ") +
                     QDir::toNativeSeparators(file));
        file.clear();
        return false;
    }
    return true;
}

void ConfigFtp::PrepareStartMode(const QStringList& lines)
{
    QString file;
    if (SaveLines(lines, file))
        _second = {file, QString::fromLatin1(FtpTexts::kUpgradeFolder) +
                             QString::fromLatin1(FtpTexts::kStartModeFile)};
    else
        ClearSecondUpload();
}

void ConfigFtp::ClearSecondUpload()
{
    _second = {};
}

int ConfigFtp::WriteSelectedConfig(const QStringList& lines)
{
    QString file;
    if (!SaveLines(lines, file))
        return kResultAbort;
    QList<Upload> uploads{{file, ConfigPath(FtpTexts::kSelectedConfigFile) +
                                     QString::fromLatin1(FtpTexts::kNewSuffix)}};
    // The start-mode file goes only to its own place in "/home/upgrade/".
    if (_second.remote == QString::fromLatin1(FtpTexts::kUpgradeFolder) +
                              QString::fromLatin1(FtpTexts::kStartModeFile))
        uploads.append(_second);
    CommitPolicy policy;
    policy.kind = CommitPolicy::kTemporaryNames;
    policy.mode = FtpClient::Mode::Ascii;
    policy.pauseBetweenMs = 500;
    SetUploads(uploads, policy);
    const int result = _showModal ? _showModal() : ExecUpload();

    // Both local files have served; the next Update writes new ones.
    WaitForWorker();
    Forget(file);
    Forget(_second.local);
    ClearSecondUpload();
    SetUploads({}, policy);
    return result;
}
