/*
 * Shows the two viewer options as check boxes and stores them back. FormShow fills the boxes from
 * Options() before the base class's FormShow runs, then centres the window on its screen.
 * ApplySettings copies the boxes into Options(). The settings window's own buttons are reused:
 * Apply is hidden, and Cancel and Close take its place.
 */
#include "form_options.h"

#include "form_save_settings.h"
#include "viewer_context.h"
#include "window_catalogue.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFormOptions::TFormOptions(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormOptions);
    SetDesignClientSize(330, 170);

    GroupBoxAlarms = new QGroupBox(tr("Alarms && Prompts"), this);
    GroupBoxAlarms->setObjectName(QStringLiteral("GroupBoxAlarms"));
    GroupBoxAlarms->setGeometry(12, 10, 306, 100);
    CheckBoxAlarmEnabled = new QCheckBox(tr("Enable User Accuracy Alarms"), GroupBoxAlarms);
    CheckBoxAlarmEnabled->setObjectName(QStringLiteral("CheckBoxAlarmEnabled"));
    CheckBoxAlarmEnabled->setGeometry(16, 28, 270, 24);
    CheckBoxPromptMsgLog = new QCheckBox(tr("Prompt to save Message Log"), GroupBoxAlarms);
    CheckBoxPromptMsgLog->setObjectName(QStringLiteral("CheckBoxPromptMsgLog"));
    CheckBoxPromptMsgLog->setGeometry(16, 60, 270, 24);

    // Cancel moves to where Apply was, and Close goes 86 pixels to its left, so the pair sits at
    // Apply's height.
    buttonApply->hide();
    buttonCancel->setText(tr("Cancel"));
    // Ok and Cancel where Close and Apply would be.
    buttonCancel->move(buttonApply->pos());
    buttonClose->move(buttonApply->x() - 86, buttonApply->y());
}

void TFormOptions::FormShow()
{
    CheckBoxAlarmEnabled->setChecked(Options().alarmsEnabled);
    CheckBoxPromptMsgLog->setChecked(Options().promptMessageLog);
    // The boxes are filled before this call. Close is enabled after it, so the button stays usable
    // whatever state the base class left it in.
    TFormZelSettings::FormShow();
    // Viewer options need no connection.
    buttonClose->setEnabled(true);
    // Centres the window on its own screen. When there is no screen, the window is not moved.
    if (const QScreen* s = screen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

// Always returns true because nothing here can fail. The values only go to Options(), and nothing
// is sent to ZEL.
bool TFormOptions::ApplySettings()
{
    Options().alarmsEnabled = CheckBoxAlarmEnabled->isChecked();
    Options().promptMessageLog = CheckBoxPromptMsgLog->isChecked();
    return true;
}
