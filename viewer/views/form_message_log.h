#pragma once

#include "form_zel_view.h"
#include "message_log_sink.h"
#include "status_event_log.h"

#include <QString>

class CGroup_fdir;
class CMessage50;
class CMessage56;
class QListWidget;
class QPushButton;

// The message log: a dated line for every change of a Group 10 status bit
// that has a text, for mode and date changes, and for what the main window
// adds (control taken and given up, communication errors, alerts). Newest
// line first, at most 1000. It collects lines while hidden.
class TFormMessageLog : public TFormZelView, public IMessageLog
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 1000;
    static constexpr int kClientWidth = 472;
    static constexpr int kClientHeight = 428;

    explicit TFormMessageLog(ViewerContext& context, QWidget* owner = nullptr);

    // IMessageLog
    void Add_line(const QString& text) override;
    bool Saved() const override { return _saved; }
    bool Save_message_log() override;
    void HandleNotice(unsigned message, unsigned stringId) override;

    int GroupReceived(int) override;
    int MessageReceived(int) override;
    bool ResetData(int value) override;

    // The text in front of every line: time and time base of the latest
    // Group 10.
    const QString& LinePrefix() const { return _prefix; }

    QListWidget* ListBox1 = nullptr;
    QPushButton* ButtonSaveLog = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void FormResize() override;

private:
    void OpenUpdate();
    void CloseUpdate();
    bool WriteLog(const QString& path);

    CGroup_fdir* _group10 = nullptr;
    CMessage50* _message50 = nullptr;
    CMessage56* _message56 = nullptr;

    CStatus_event_log _events;
    unsigned char _mode = 0;
    unsigned char _day = 0;
    unsigned char _month = 0;
    unsigned short _year = 0;
    bool _saved = true;
    QString _prefix;
    bool _updateOpen = false;
    // One notice box of each kind at a time.
    bool _errorBoxOpen = false;
    bool _infoBoxOpen = false;
};
