/*
 * Keeps the message log window: a list of lines, newest at the top, each prefixed with the time
 * and time base of the latest Group 10. Group 10's status words go through CStatus_event_log, and
 * each string id it returns becomes a line. Messages 50 and 56 add a line when the navigation mode
 * or the date changes. The main window adds lines and notice boxes through the IMessageLog
 * methods. _saved turns false on every added line and true again after a successful save or a
 * reset.
 */
#include "form_message_log.h"

#include "log_file.h"

#include "file_dialog.h"
#include "message_box.h"
#include "message_numbers.h"
#include "messages_control.h"
#include "record_buffers.h"
#include "status_groups.h"
#include "string_table.h"
#include "viewer_context.h"
#include "window_catalogue.h"
#include "zel_util.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include <new>

namespace {

enum : unsigned {
    // Example: mode 3 loads string 13303; any mode outside 1 to 4 loads kStrInvalidMode.
    kStrStandbyMode = 13301, // 13301 + mode - 1 for modes 1 to 4
    kStrInvalidMode = 13305,
};

// This line replaces the whole list when growing it runs out of memory.
constexpr char kOutOfResources[] = "ZEL Controller out of resources, message log cleared.";

QString Prefix(double time1, int timeType)
{
    // ZEL's own time counts from power-up, so only the other bases wrap at 24 hours.
    return Time_text(time1, timeType != 0, false) + Time_type_text(timeType) + QStringLiteral("  ");
}

QString ModeText(unsigned char mode)
{
    if (mode >= 1 && mode <= 4)
        return LoadStr(kStrStandbyMode + mode - 1);
    return LoadStr(kStrInvalidMode);
}

// Clears the flag when the box it guards closes, however it closes.
class BoxOpen
{
public:
    explicit BoxOpen(bool& flag) : _flag(flag) { _flag = true; }
    ~BoxOpen() { _flag = false; }
    BoxOpen(const BoxOpen&) = delete;
    BoxOpen& operator=(const BoxOpen&) = delete;

private:
    bool& _flag;
};

} // namespace

// Registration fills the three pointers that JustReceived tests later.
TFormMessageLog::TFormMessageLog(ViewerContext& context, QWidget* owner)
    : TFormZelView(context, owner), _events(context.options.systemMode)
{
    NameWindow(*this, kFormMessageLog);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPixelSize(13);
    ListBox1->setFont(listFont);

    ButtonSaveLog = new QPushButton(tr("Save Log"), this);
    ButtonSaveLog->setObjectName(QStringLiteral("ButtonSaveLog"));
    connect(ButtonSaveLog, &QPushButton::clicked, this, [this] { Save_message_log(); });

    SetDesignClientSize(kClientWidth, kClientHeight);

    Get_or_register<CGroup_fdir>(Groups(), _group10);
    Get_or_register<CMessage50>(Messages(), _message50);
    Get_or_register<CMessage56>(Messages(), _message56);

    // Time 0 of base 0 is used until the first Group 10 arrives.
    _prefix = Prefix(0, 0);
}

void TFormMessageLog::SetDesignClientSize(int width, int height)
{
    TFormZelView::SetDesignClientSize(width, height);
    // Until the list is built, only the base does its layout.
    if (!ListBox1)
        return;
    const QRect close = buttonClose->geometry();
    // The list fills the client area with 8-pixel margins, down to 8 pixels above the close
    // button. The save button takes the close button's row and size at the left edge.
    ListBox1->setGeometry(8, 8, width - 16, close.top() - 16);
    ButtonSaveLog->setGeometry(8, close.top(), close.width(), close.height());
}

void TFormMessageLog::FormResize()
{
    KeepFontSize(ListBox1);
    KeepSize(ButtonSaveLog);
    KeepSize(buttonClose);
    TFormZelView::FormResize();
}

// Repeated calls do nothing; the list stays without repaints until CloseUpdate, which both receive
// handlers call unconditionally.
void TFormMessageLog::OpenUpdate()
{
    if (_updateOpen)
        return;
    _updateOpen = true;
    ListBox1->setUpdatesEnabled(false);
}

void TFormMessageLog::CloseUpdate()
{
    if (!_updateOpen)
        return;
    _updateOpen = false;
    ListBox1->setUpdatesEnabled(true);
}

void TFormMessageLog::Add_line(const QString& text)
{
    if (text.isEmpty())
        return;
    _saved = false;
    try {
        // Drops the oldest lines from the bottom, so at most kMaxLines remain after the insert.
        while (ListBox1->count() >= kMaxLines)
            delete ListBox1->takeItem(ListBox1->count() - 1);
        ListBox1->insertItem(0, _prefix + text);
    } catch (const std::bad_alloc&) {
        ListBox1->clear();
        ListBox1->insertItem(0, _prefix + QLatin1String(kOutOfResources));
    }
}

int TFormMessageLog::GroupReceived(int)
{
    if (!JustReceived(_group10))
        return 0;
    _prefix = Prefix(_group10->Time_1.Get(), _group10->Time_1_type.Get());

    bool opened = false;
    // Updates are only switched off once a line with text is about to be added.
    for (unsigned id : _events.Update(CStatus_event_log::WordsOf(*_group10))) {
        const QString text = LoadStr(id);
        if (text.isEmpty())
            continue;
        if (!opened) {
            OpenUpdate();
            opened = true;
        }
        Add_line(text);
    }
    CloseUpdate();
    return 0;
}

int TFormMessageLog::MessageReceived(int)
{
    if (JustReceived(_message50)) {
        const unsigned char mode = _message50->Navigation_mode.Get();
        // Starting from 0, the first mode from 1 to 4 is logged; a first mode of 0 is not.
        if (mode != _mode) {
            _mode = mode;
            Add_line(ModeText(mode));
        }
    }
    if (JustReceived(_message56)) {
        const unsigned char day = _message56->Date_day_date.Get();
        const unsigned char month = _message56->Date_month.Get();
        const unsigned short year = _message56->Date_year.Get();
        if (day != _day || month != _month || year != _year) {
            _day = day;
            _month = month;
            _year = year;
            const QDate date(year, month, day);
            // An invalid date, such as one with day 0, is stored but not logged.
            if (date.isValid())
                Add_line(QLocale().toString(date, QLocale::LongFormat));
        }
    }
    CloseUpdate();
    return 0;
}

bool TFormMessageLog::ResetData(int value)
{
    if (value != 0)
        return false;
    ListBox1->clear();
    _events.Reset();
    _mode = 0;
    _day = 0;
    _month = 0;
    _year = 0;
    // An empty log counts as saved.
    _saved = true;
    _prefix = Prefix(0, 0);
    return true;
}

bool TFormMessageLog::Save_message_log()
{
    const QString path = AskLogPath(this, Options());
    // A cancelled dialog gives an empty path and leaves _saved unchanged.
    if (path.isEmpty() || !WriteLog(path))
        return false;
    _saved = true;
    return true;
}

bool TFormMessageLog::WriteLog(const QString& path)
{
    // Lines as shown, newest first.
    return WriteListLog(*ListBox1, path, this, ApplicationTitle(QStringLiteral(" Error")));
}

void TFormMessageLog::HandleNotice(unsigned message, unsigned stringId)
{
    const bool isError = message == WM_NOTICE_ERROR;
    if (!isError && message != WM_NOTICE_INFO)
        return;
    bool& open = isError ? _errorBoxOpen : _infoBoxOpen;
    auto* mainWindow = qobject_cast<QWidget*>(Context().mainWindow);
    // While a box of the same kind is up, a further notice is neither logged nor shown.
    if (open) {
        // A box of this kind is up: the operator only needs the program in front.
        if (mainWindow) {
            mainWindow->raise();
            mainWindow->activateWindow();
        }
        return;
    }
    const QString text = LoadStr(stringId);
    Add_line(text);

    MessageBoxRequest box;
    box.owner = mainWindow;
    box.caption = ApplicationTitle(isError ? QStringLiteral(" Error") : QStringLiteral(" Message"));
    box.text = text;
    box.icon = isError ? BoxIcon::Warning : BoxIcon::Information;
    box.topmost = true;
    box.taskModal = true;
    // The guard holds the flag for as long as ShowMessageBox runs.
    const BoxOpen guard(open);
    ShowMessageBox(box);
}
