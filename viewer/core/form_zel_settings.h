#pragma once

#include "form_zel_view.h"

#include <QList>
#include <QPixmap>

class QLabel;

// Base of the settings dialogs, shown modally: Ok applies and closes, Apply
// applies, Close leaves without applying. Only the controller can apply, so
// Ok and Apply are enabled at show only while connected. While the dialog is
// visible and the viewer is connected it accepts no messages, so incoming
// settings do not overwrite what the operator is editing.
//
// A dialog fills its controls from its message objects in MessageReceived
// and builds and sends its message(s) in ApplySettings.
class TFormZelSettings : public TFormZelView
{
    Q_OBJECT
public:
    explicit TFormZelSettings(ViewerContext& context, QWidget* owner = nullptr);

    // Build and send the dialog's settings message(s).
    virtual void ApplySettings() {}

    bool AcceptsMessages() override;

    QPushButton* buttonCancel = nullptr; // "Close"
    QPushButton* buttonApply = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void FormShow() override;
    void CloseClick() override; // Ok
    void reject() override;
    virtual void ApplyClick();
};

// Settings dialogs whose values ZEL protects by password; they carry a lock
// image (hidden unless a dialog shows it).
class TFormProtectSettings : public TFormZelSettings
{
    Q_OBJECT
public:
    explicit TFormProtectSettings(ViewerContext& context, QWidget* owner = nullptr);

    QLabel* Image1 = nullptr;
    // Open and closed lock; the closed one is loaded into Image1.
    QList<QPixmap> ImageList1;
};
