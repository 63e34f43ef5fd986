/*
 * Returns the word that follows the first "SOFTWARE" within a file's first 260 bytes, read as
 * Latin-1.
 */
#include "loader/software_version.h"

#include <cctype>

QString SoftwareVersionOf(const QByteArray& file)
{
    const QByteArray head = file.left(260);
    const qsizetype at = head.indexOf("SOFTWARE");
    if (at < 0)
        return QString();
    // Steps past the eight letters of "SOFTWARE". The blank skip stops at a line feed, so a
    // keyword that ends its line yields an empty version.
    qsizetype i = at + 8;
    while (i < head.size() && head[i] != '\n' && std::isspace(static_cast<unsigned char>(head[i])))
        ++i;
    QByteArray version;
    while (i < head.size() && !std::isspace(static_cast<unsigned char>(head[i])) &&
           head[i] != '\0' && version.size() < 79)
        version += head[i++];
    return QString::fromLatin1(version);
}
