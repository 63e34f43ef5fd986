#pragma once

#include "form_zel_view.h"
#include "message_binding.h"

#include <QList>
#include <QPixmap>

#include <memory>
#include <span>

class QLabel;

// Base of the settings dialogs, shown modally: Ok applies and closes, Apply
// applies, Close leaves without applying. Only the controller can apply, so
// Ok and Apply are enabled at show only while connected. While the dialog is
// visible and the viewer is connected it accepts no messages, so incoming
// settings do not overwrite what the operator is editing.
//
// Most dialogs are a table of MessageRow (Bind): their controls refill from
// ZEL's echoes and ApplySettings sends each bound message in table order,
// one transaction each, as a copy of ZEL's echo with only the edited fields
// changed. A dialog writes code only for what a table cannot say.
//
// Controls refill when ZEL's Message 1 or 20 is announced on the display
// port (not on an acknowledgement of the control port), from the message
// objects that hold their own number. Apply is refused (a warning, nothing
// sent) while a field is invalid, and until the controls show this ZEL's
// message: after another ZEL is selected, the previous unit's values are
// never sent to the new one. Ok closes only after an Apply that was not
// refused.
class TFormZelSettings : public TFormZelView
{
    Q_OBJECT
public:
    explicit TFormZelSettings(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormZelSettings() override;

    // Builds and sends the dialog's settings message(s). False when it
    // refused (nothing sent); without a connection nothing is sent either,
    // but that is not a refusal.
    virtual bool ApplySettings();

    bool AcceptsMessages() override;
    int MessageReceived(int) override;
    bool ResetData(int) override;

    MessageBinding* Binding() const { return _binding.get(); }

    QPushButton* buttonCancel = nullptr; // "Close"
    QPushButton* buttonApply = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void FormShow() override;
    void CloseClick() override; // Ok
    void reject() override;
    virtual void ApplyClick();

    // Binds the controls (created by now) to their messages; replaces an
    // earlier table.
    void Bind(std::span<const MessageRow> rows);
    // ZEL announced its settings and the dialog accepts them: refill. The
    // default fills the bound controls.
    virtual void SettingsReceived();
    // Apply's checks: every edited field valid, and each message to send
    // shown from this ZEL's echo. Shows the reason and returns false.
    bool CanApply(std::span<const unsigned short> numbers);
    // Sends a built message (nothing without a connection).
    void Send(CMessage_base& message);

private:
    std::unique_ptr<MessageBinding> _binding;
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
