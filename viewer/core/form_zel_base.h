#pragma once

#include <QDialog>

struct ViewerContext;
struct ViewerOptions;
class CGroup_buffer;
class CMessage_base;
class CMessage_buffer;
class QFrame;
class QPushButton;

// Modal results, numbered as the message-box answers.
enum EModal_result : int { kModalNone = 0, kModalOk = 1, kModalCancel = 2, kModalAbort = 3 };

// Base of every window of the viewer. A window
//   - is created with the program's ViewerContext, adds itself to the
//     context's window list (so the data dispatch reaches it from its
//     creation on, shown or hidden) and removes itself when destroyed;
//   - registers its record objects in context.groups / context.messages in
//     its constructor and, in GroupReceived / MessageReceived, asks whether
//     one of them now holds its own number ("ICD Id");
//   - sets its objectName to its registry name ("FormMessageLog"); the name
//     is also its settings group.
// The Close button hides the window; it is not destroyed until the program
// ends. Windows created through the window registry get ResetData(0) right
// after construction.
//
// Model per record, view per frame: GroupReceived and MessageReceived keep
// the window's state (counters, holds, rising edges and the latest values
// see every record) and call MarkDirty; PaintFrame puts that state on
// screen, on the next frame of the window list while the window is shown,
// and at once when a hidden window that changed is shown again.
class TFormZelBase : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 463;
    static constexpr int kDesignHeight = 355;

    explicit TFormZelBase(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormZelBase() override;

    // A valid group is in the group registry (argument always 0).
    virtual int GroupReceived(int);
    // A message was delivered (display-port messages 1 and 20, control-port
    // acknowledgements); only called while AcceptsMessages() is true.
    virtual int MessageReceived(int);
    virtual bool AcceptsMessages();
    // At creation and when another ZEL is selected, always with 0: clear the
    // shown values and return true; do nothing and return false otherwise.
    virtual bool ResetData(int);

    // PaintFrame if the window changed since its last paint and is shown.
    void PaintIfDirty();
    bool Dirty() const { return _dirty; }

    // Sizes the client to the border bevel (height + 4, width + 2) and shows.
    void ShowSized();
    bool Sized() const { return _sized; }

    QPushButton* buttonClose = nullptr;
    QFrame* BorderBevel = nullptr;

    ViewerContext& Context() const { return _context; }

protected:
    CGroup_buffer& Groups() const;
    CMessage_buffer& Messages() const;
    ViewerOptions& Options() const;
    // The control connection is open (true already while connecting).
    bool IsConnected() const;
    bool IsConnecting() const;
    // Sends as controller; 0 and nothing sent without a connection.
    int SendCommand(CMessage_base& message) const;
    // Posts WM_NOTICE_ERROR or WM_NOTICE_INFO with a string id to the main window.
    void PostNotice(unsigned message, unsigned stringId) const;

    // The window's state changed; it is painted on the next frame.
    void MarkDirty();
    // Puts the window's latest state on the screen (set a text only when
    // it changed). Overrides call the base first.
    virtual void PaintFrame() {}

    // Lays the window out for a design client size: the bevel fills it
    // (less the margins ShowSized adds back), Close sits bottom right.
    virtual void SetDesignClientSize(int width, int height);

    // The handlers of the window's events; overrides call the base first
    // unless they say otherwise.
    virtual void FormShow();
    // False refuses the close.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    virtual void FormResize() {}
    virtual void CloseClick();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Escape: the Close button's action while it is visible and enabled.
    void reject() override;

private:
    ViewerContext& _context;
    bool _sized = false;
    bool _dirty = false;
};
