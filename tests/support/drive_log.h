#pragma once

#include <QByteArray>

// A small recorded drive as ZEL's display port sends it, for replay tests:
// Group 1 at `rate` Hz with the vehicle moving north-east from 45.0 N,
// 75.0 W (Time 1 from `start`, GPS time); each second Group 10 with its
// status bits, Message 56 (the date) and Message 50 (the navigation mode:
// Standby for the first half, Navigate after it). At a third of the drive
// the alignment bits are set, at two thirds "Configuration changed".
struct DriveLog {
    double seconds = 10;
    double rate = 5;
    double start = 302400.0; // seconds of the GPS week

    QByteArray Bytes() const;
    // Where the vehicle is at a time from the start.
    double Latitude(double t) const { return 45.0 + 1e-4 * t; }
    double Longitude(double t) const { return -75.0 + 1e-4 * t; }
};
