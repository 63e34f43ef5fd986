// VY_ZELView --list-windows: every window of the catalogue, built or not,
// one a line as NAME <tab> built|not built <tab> CAPTION.
#include "viewer/main/main_menu_tree.h"
#include "window_catalogue.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// The program's lines by window name: {state, caption}.
std::map<std::string, std::pair<std::string, std::string>> ListedWindows(QString* errors)
{
    // A fresh temporary folder as XDG_CONFIG_HOME keeps the program from reading a user's settings
    // or those of an earlier run. The offscreen platform lets it start without a display.
    QTemporaryDir home;
    QProcess viewer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    viewer.setProcessEnvironment(environment);
    viewer.start(QStringLiteral(ZEL_VIEWER_PROGRAM), {QStringLiteral("--list-windows")});
    std::map<std::string, std::pair<std::string, std::string>> listed;
    // After sixty seconds the program is killed and reaped. The map comes back empty, so the size
    // check fails, and the error text says why.
    if (!viewer.waitForFinished(60000)) {
        *errors = QStringLiteral("the program did not end");
        viewer.kill();
        viewer.waitForFinished();
        return listed;
    }
    // A crash or a non-zero exit is recorded with its stderr. The output is still read afterwards,
    // so the failure report also shows what was listed.
    if (viewer.exitStatus() != QProcess::NormalExit || viewer.exitCode() != 0)
        *errors = QStringLiteral("exit code %1: %2")
                      .arg(viewer.exitCode())
                      .arg(QString::fromUtf8(viewer.readAllStandardError()));
    const QStringList lines =
        QString::fromUtf8(viewer.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split('\t');
        // A line missing a field, or with a tab inside its caption, is reported and skipped. For
        // example, a line with only a name and a state splits into two fields.
        if (fields.size() != 3) {
            *errors += QStringLiteral("not three fields: ") + line + '\n';
            continue;
        }
        // emplace keeps the first entry when the name is already a key and returns false. A
        // repeated name is therefore reported, and the first line's state and caption are kept.
        const bool fresh =
            listed
                .emplace(fields[0].toStdString(),
                         std::make_pair(fields[1].toStdString(), fields[2].toStdString()))
                .second;
        if (!fresh)
            *errors += QStringLiteral("listed twice: ") + fields[0] + '\n';
    }
    return listed;
}

} // namespace

TEST(ListWindows, EveryWindowOfTheCatalogueOnceWithItsStateAndCaption)
{
    QString errors;
    const auto listed = ListedWindows(&errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    // Names are never repeated, so an equal count means as many windows are listed as the
    // catalogue holds.
    EXPECT_EQ(listed.size(), std::size(kWindowCatalogue));

    const std::pair<std::string, std::string> messageLog{"built", "Message Log"};
    // Asserted first because at() throws on a missing key.
    ASSERT_TRUE(listed.count("FormMessageLog"));
    EXPECT_EQ(listed.at("FormMessageLog"), messageLog);
    // Opened from the GNSS data window, not from a menu.
    const std::pair<std::string, std::string> rawAuxiliaryData{"built", "Raw Auxiliary GNSS Data"};
    ASSERT_TRUE(listed.count("FormAuxGpsData"));
    EXPECT_EQ(listed.at("FormAuxGpsData"), rawAuxiliaryData);
    for (const auto& [name, line] : listed) {
        EXPECT_TRUE(line.first == "built" || line.first == "not built") << name;
        // A built window must have a non-empty caption and a not built one an empty third field.
        EXPECT_EQ(line.first == "built", !line.second.empty()) << name << ": caption when built";
    }

    // Items with a null window are skipped. Every window a menu item opens must be listed.
    for (const MainMenuItem& item : MainMenuTree()) {
        if (item.window) {
            EXPECT_TRUE(listed.count(item.window)) << item.window << " of the menu tree";
        }
    }
    for (const char* name : kStartupWindows)
        EXPECT_TRUE(listed.count(name)) << name << " of the start-up list";
}
