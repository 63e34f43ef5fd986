#pragma once

#include "loader/form_connect.h"
#include "loader/form_main.h"
#include "loader/form_notices.h"
#include "loader/form_unpack.h"
#include "message_box.h"
#include "test_support.h"

#include <QPushButton>
#include <QtTest>

#include <vector>

// Drives the interactive loader through its buttons, as an operator would.
namespace flow_driver {

// Clicks a window's button by its name.
inline void Click(QDialog& dialog, const char* name)
{
    auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
}

// How the flow ended.
struct Outcome {
    QString end; // caption of the last window of the flow
    QString oldVersion;
    QString newVersion;
    bool powerCheckShown = false;
    std::vector<MessageBoxRequest> boxes;
    QStringList uploaded; // names left on the unit's FTP server, where the test looks
};

// Answers the windows every run meets the same way: Next on the welcome,
// Next on the selection once a ZEL was heard, Exit on the end windows (their
// caption and versions recorded). False for the other windows.
inline bool AnswerCommonWindow(loader::TFormMain& main, QDialog& dialog, Outcome& outcome)
{
    if (&dialog == static_cast<QDialog*>(&main.FormWelcome())) {
        Click(dialog, "ButtonNext");
    } else if (&dialog == static_cast<QDialog*>(&main.FormConnect())) {
        WaitUntil([&] { return main.FormConnect().ZelCount() > 0; }, 30000);
        Click(dialog, "ButtonNext");
    } else if (&dialog == static_cast<QDialog*>(&main.FormPowerCycle()) ||
               &dialog == static_cast<QDialog*>(&main.FormUnpack())) {
        return false;
    } else {
        outcome.end = dialog.windowTitle();
        if (auto* versions = qobject_cast<loader::TFormVersions*>(&dialog)) {
            outcome.oldVersion = versions->OldVersion();
            outcome.newVersion = versions->NewVersion();
        }
        Click(dialog, "ButtonExit");
    }
    return true;
}

} // namespace flow_driver
