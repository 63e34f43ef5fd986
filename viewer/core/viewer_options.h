#pragma once

#include <QString>

#include <cstdint>

// The program-wide options and the values derived from ZEL's groups that
// windows share. One record, created in main before any window and reached
// through ViewerContext::options.
struct ViewerOptions {
    bool alarmsEnabled = false;   // settings value UserAlarms: user accuracy alarms
    bool promptMessageLog = true; // settings value SaveMsgLog: ask to save the log on exit
    unsigned char spare1 = 0;
    bool systemMode = false; // settings value System equal to the access code
    std::uint32_t spare2 = 0;
    QString variantName; // "VY" once the variant main window exists

    // Derived from ZEL's groups by the windows that receive them.
    unsigned char imuType = 255; // last Group 4 "IMU Type"; 255 until known
    unsigned char derived2 = 0;
    unsigned char derived3 = 0;
    unsigned char dacVersion = 0; // Group 99 version text holds "DAC"
    // Receiver model codes after "PGPS" and "SGPS" in the Group 99 version
    // text (up to 9 digits, hence wider than a byte); 255 until known.
    std::uint32_t primaryReceiverModel = 255;
    std::uint32_t secondaryReceiverModel = 255;

    // Shared by the viewer's file dialogs (settings value DataDir of the
    // main window): where the last file was chosen.
    QString dataDir;
    // The short date format of dated texts: the system's, with a four-digit
    // year (set by the main window at creation).
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
};
