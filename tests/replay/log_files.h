#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cmath>

// Record images and small log files for the replay tests.
namespace log_files {

// A group of the catalogue with its "Time 1" tag (NaN: not available) and
// "Time 1 Type" (1 GPS time, 2 UTC time), checksum made.
QByteArray Group(int number, double time1 = NAN, int time1Type = 1);
// A message of the catalogue as it is declared, checksum made.
QByteArray Message(int number);
// A record of any number whose data are `data` (padded to whole words),
// checksum and end mark made: it passes its check whatever it holds.
QByteArray Holding(bool isGroup, int number, const QByteArray& data);

// Writes a file in the test's temporary folder; returns its path.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);
// Appends to a file.
void Append(const QString& path, const QByteArray& bytes);

} // namespace log_files
