#pragma once

#include <QString>
#include <QStringList>

// Exit codes of an unattended run (as a Linux shell sees them: 255, 0, 253).
enum LoaderExitCode : int {
    kLoaderOk = 0,           // the package was uploaded and verified
    kLoaderUnreachable = -1, // no address, no package, or ZEL cannot be reached by FTP
    kLoaderUploadFailed = -3 // the upload was cancelled or failed
};

// What the loader was told. Every argument whose second character is "p"
// gives the ZEL address from its third character on ("-p10.0.0.5",
// "/p10.0.0.5"); any argument makes the run unattended, except our own
// "--package-dir DIR" (the folder of the package when it is not the
// program's own), "--screenshot DIR" (pictures of the windows) and "--help"
// (the usage, then the end).
struct LoaderCommandLine {
    bool unattended = false;
    QString address;
    QString packageDir;
    QString screenshotDir;
    bool help = false;
};

LoaderCommandLine ParseLoaderCommandLine(const QStringList& arguments);
QString LoaderUsage();
