/*
 * Runs FtpTransfer uploads against a local ZelFtpServer and checks the rename-when-all-up policy.
 * Package writes each payload to a temporary file and records the local and remote names together
 * with the bytes the server should end up holding. Upload points the transfer at the server's
 * port, answers uploadVerified with Finish(kResultOk), runs the upload, and waits for the worker
 * before reading Verified. One test covers a complete upload over stale leftovers, and the other
 * an upload the server cuts partway through.
 */
#include "wizard/ftp_transfer.h"
#include "zel_ftp_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The loader's way: every file up under its own name, then renamed to the
// name + "ok", the first file last.
FtpTransfer::CommitPolicy WhenAllUp()
{
    FtpTransfer::CommitPolicy policy;
    policy.kind = FtpTransfer::CommitPolicy::kRenameWhenAllUp;
    policy.suffix = QStringLiteral("ok");
    // Binary mode keeps the bytes unchanged, which the byte-for-byte Read comparisons below depend
    // on.
    policy.mode = FtpClient::Mode::Binary;
    return policy;
}

struct Package {
    QTemporaryDir folder;
    QList<FtpTransfer::Upload> uploads;
    QList<QByteArray> contents;

    void Add(const QString& remote, const QByteArray& bytes)
    {
        // Local copies get a .bin suffix, while the plain remote name is what the server sees.
        const QString local = folder.filePath(remote + QStringLiteral(".bin"));
        QFile file(local);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        uploads.append({local, remote});
        contents.append(bytes);
    }
};

QByteArray Bytes(char fill, int size)
{
    return QByteArray(size, fill);
}

int Upload(ZelFtpServer& server, const Package& package, bool& verified)
{
    FtpSettings settings;
    settings.port = server.Port();
    FtpTransfer transfer(settings);
    // The handler is what supplies kResultOk, the result the first test expects ExecUpload to
    // return once the upload has been verified.
    QObject::connect(&transfer, &FtpTransfer::uploadVerified,
                     [&transfer] { transfer.Finish(FtpTransfer::kResultOk); });
    transfer.SetHost(QStringLiteral("127.0.0.1"));
    transfer.SetUploads(package.uploads, WhenAllUp());
    const int result = transfer.ExecUpload();
    // The worker is waited for before Verified is read and before the tests inspect the server's
    // files.
    transfer.WaitForWorker();
    verified = transfer.Verified();
    return result;
}

TEST(TransferWhenAllUp, EveryFileEndsUnderItsCommittedNameAndNothingStaleStays)
{
    ZelFtpServer server;
    ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
    // An earlier attempt's leftovers of this package.
    server.Write(QStringLiteral("/PART1ok"), "old");
    server.Write(QStringLiteral("/PART2"), "partial");

    Package package;
    package.Add(QStringLiteral("LV01234"), "LV01234");
    package.Add(QStringLiteral("PART1"), Bytes('a', 70000));
    package.Add(QStringLiteral("PART2"), Bytes('b', 1000));
    bool verified = false;
    EXPECT_EQ(Upload(server, package, verified), FtpTransfer::kResultOk);
    EXPECT_TRUE(verified);
    // For each file, the committed name must hold exactly the new bytes and the plain name must no
    // longer exist, which covers both planted leftovers.
    for (qsizetype i = 0; i < package.uploads.size(); ++i) {
        const QString name = u'/' + package.uploads[i].remote;
        EXPECT_EQ(server.Read(name + QStringLiteral("ok")), package.contents[i])
            << name.toStdString();
        EXPECT_FALSE(server.Exists(name)) << name.toStdString();
    }
}

TEST(TransferWhenAllUp, ACutMidwayLeavesNoCommittedNameAndNoPartialFile)
{
    // Whether the limit counts per file or in total, LV01234 (7 bytes) and PART1 (30000) finish
    // under it, so the cut falls inside PART2 (90000).
    ZelFtpServer server({QStringLiteral("--cut-upload-after"), QStringLiteral("50000")});
    ASSERT_TRUE(server.Started()) << server.Errors().toStdString();
    // This committed name from an earlier package must also be gone, because the root directory is
    // expected to end up empty.
    server.Write(QStringLiteral("/LV01234ok"), "an earlier package");

    Package package;
    package.Add(QStringLiteral("LV01234"), "LV01234");
    package.Add(QStringLiteral("PART1"), Bytes('a', 30000));
    package.Add(QStringLiteral("PART2"), Bytes('b', 90000));
    // It starts as true so that the expected false proves Upload actually wrote the flag.
    bool verified = true;
    EXPECT_EQ(Upload(server, package, verified), FtpTransfer::kResultAbort);
    EXPECT_FALSE(verified);
    const QStringList left = server.Names(QStringLiteral("/"));
    // An empty root means the finished files, the partial PART2 and the planted LV01234ok were all
    // removed, and no rename took place.
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

} // namespace
