#pragma once

#include <QByteArray>
#include <QString>

// The version in ZEL's "software_ver.txt": in its first 260 bytes, the word
// after the first "SOFTWARE" (white space skipped, but not past a line feed),
// up to the next white space, at most 79 characters; empty without "SOFTWARE".
QString SoftwareVersionOf(const QByteArray& file);
