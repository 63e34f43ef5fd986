/*
 * Builds record images and small files for the replay tests. Group and Message take a record's
 * layout from the catalogue, Holding assembles a record of any number byte by byte, and Write and
 * Append put bytes into files.
 */
#include "log_files.h"

#include "catalogue.h"
#include "icd_base.h"

#include <QFile>

#include <gtest/gtest.h>

namespace log_files {

namespace {
// Makes the record with the catalogue entry's factory, so its size and layout are the catalogue's
// own. For a group it also sets Time 1 and its type, then the checksum, so the image passes its
// check. A number missing from the catalogue fails the test and gives an empty array.
QByteArray Image(bool isGroup, int number, double time1, int time1Type)
{
    const CatalogueEntry* entry = FindCatalogueEntry(isGroup, static_cast<unsigned short>(number));
    if (!entry) {
        ADD_FAILURE() << "no record " << number << " in the catalogue";
        return {};
    }
    std::unique_ptr<CIcd_base> record = entry->make(nullptr, 0);
    if (auto* group = dynamic_cast<CGroup_base*>(record.get())) {
        group->Time_1.Set(time1);
        group->Time_1_type.Set(static_cast<unsigned char>(time1Type));
    }
    record->Set_checksum();
    return QByteArray(reinterpret_cast<const char*>(record->Get_data_pointer()),
                      record->Get_size());
}
} // namespace

QByteArray Group(int number, double time1, int time1Type)
{
    return Image(true, number, time1, time1Type);
}

QByteArray Message(int number)
{
    return Image(false, number, NAN, 0);
}

QByteArray Holding(bool isGroup, int number, const QByteArray& data)
{
    QByteArray bytes(isGroup ? "$GRP" : "$MSG");
    // Rounds the data up to whole 4-byte words: 5 bytes become 8, and 8 stay 8.
    const int padded = (static_cast<int>(data.size()) + 3) / 4 * 4;
    const int byteCount = padded + 4; // the data, the checksum and the end mark
    // The number and then the byte count follow the mark as 16-bit little-endian words, making an
    // 8-byte header. For example, number 99 with 5 data bytes writes 99, 0, 12, 0.
    for (int word : {number, byteCount}) {
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    bytes += data;
    // Fills up to the word boundary, then adds two zero bytes that hold the checksum's place ahead
    // of the end mark.
    bytes += QByteArray(padded - data.size() + 2, '\0');
    bytes += "$#";
    // IcdChecksum runs over the whole image while its checksum bytes are still zero. The result
    // then goes to offsets byteCount + 4 and + 5, the two bytes just before "$#".
    const unsigned short checksum =
        IcdChecksum(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned>(bytes.size()));
    bytes[byteCount + 4] = static_cast<char>(checksum & 0xFF);
    bytes[byteCount + 5] = static_cast<char>(checksum >> 8);
    return bytes;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

void Append(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
    file.write(bytes);
}

} // namespace log_files
