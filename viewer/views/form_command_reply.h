#pragma once

#include "form_zel_view.h"

class CMessage0;
class QTreeWidget;

// ZEL's acknowledgements (message 0) as they arrive on the control
// connection, newest first, at most 100. A rejected command (response code
// above 3) also raises the rejection notice.
class TFormCommandReply : public TFormZelView
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 100;
    enum Column { kTransaction, kMessageId, kResponse, kNew, kParameter };

    explicit TFormCommandReply(ViewerContext& context, QWidget* owner = nullptr);

    int MessageReceived(int) override;
    bool ResetData(int value) override;

    // The text of an acknowledgement's response code.
    static QString ResponseText(unsigned code);

    QTreeWidget* ListView1 = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;

private:
    CMessage0* _acknowledgement = nullptr;
};
