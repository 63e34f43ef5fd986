/*
 * Parses the loader's arguments in one pass; --help ends the parse at once, and the usage text is
 * built separately.
 */
#include "loader/command_line.h"

LoaderCommandLine ParseLoaderCommandLine(const QStringList& arguments)
{
    LoaderCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--help")) {
            line.help = true;
            return line;
        }
        const struct {
            QString name;
            QString* value;
        } ours[] = {{QStringLiteral("--package-dir"), &line.packageDir},
                    {QStringLiteral("--screenshot"), &line.screenshotDir}};
        bool own = false;
        // Each option is taken either as a bare name followed by its value or as "--name=value",
        // which keeps everything after the equals sign. A bare name with nothing after it is not
        // ours, so a trailing "--screenshot" makes the run unattended instead.
        for (const auto& option : ours) {
            if (argument == option.name && i + 1 < arguments.size()) {
                *option.value = arguments[++i];
                own = true;
            } else if (argument.startsWith(option.name + u'=')) {
                *option.value = argument.mid(option.name.size() + 1);
                own = true;
            }
        }
        if (own)
            continue;
        line.unattended = true;
        if (argument.size() >= 2 && argument[1] == u'p')
            line.address = argument.mid(2).trimmed();
    }
    return line;
}

QString LoaderUsage()
{
    return QStringLiteral(
        "Usage: loader [-pADDRESS] [--package-dir DIR] [--screenshot DIR] | --help\n"
        "  -pADDRESS  ZEL address (also /pADDRESS); any argument but ours runs the\n"
        "             loader without questions up to the end of the upload\n"
        "  --package-dir DIR  take the package (*.aac and its *.0ac parts) from DIR\n"
        "                     instead of the program's folder\n"
        "  --screenshot DIR   save pictures of the windows of the flow to DIR and end\n"
        "Exit codes: 0 uploaded and verified, -1 no address, no package or ZEL not\n"
        "reachable by FTP, -3 the upload failed or was cancelled\n");
}
