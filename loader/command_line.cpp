#include "loader/command_line.h"

LoaderCommandLine ParseLoaderCommandLine(const QStringList& arguments)
{
    LoaderCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const struct {
            QString name;
            QString* value;
        } ours[] = {{QStringLiteral("--package-dir"), &line.packageDir},
                    {QStringLiteral("--screenshot"), &line.screenshotDir}};
        bool own = false;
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
