/*
 * Runs the viewer's main window. It builds the menu bar from the menu tree and the window
 * registry, the tool bar with the mode and session buttons, the replay bar and five status panels,
 * and it owns the display and control sockets that other windows reach through the context.
 * Display data arrives as GroupReceived and MessageReceived calls, which set the mode buttons, the
 * panel texts and the base ports, and mark data as seen for Timer1's watchdog. Control results
 * arrive as window messages handled in HandleWindowMessage. ConnectAction and MonitorAction switch
 * between controller and monitor, SelectZel changes which ZEL is listened to, and StartReplay and
 * CloseReplay swap live input for a log file and back.
 */
#include "form_main.h"

#include "about_box.h"
#include "ca_socket.h"
#include "event_tables.h"
#include "file_dialog.h"
#include "form_disk_logging.h"
#include "form_save_settings.h"
#include "format_value.h"
#include "label_grid.h"
#include "main_menu_tree.h"
#include "main_window_services.h"
#include "message34.h"
#include "message_box.h"
#include "message_log_sink.h"
#include "message_numbers.h"
#include "messages.h"
#include "navigation_groups.h"
#include "replay_bar.h"
#include "replay_session.h"
#include "settings.h"
#include "socket_control.h"
#include "socket_display.h"
#include "string_table.h"
#include "viewer_context.h"
#include "zel_ports.h"
#include "zel_util.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSessionManager>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A window message number handled like the session manager's save request: EndSession closes the
// window without asking anything.
constexpr unsigned WM_QUERYENDSESSION = 0x0011;
// Bit 16 of Group 10's General_status_A; GroupReceived copies it into _configurationChanged, which
// decides whether SaveOffer asks anything.
constexpr std::uint32_t kConfigurationChangedBit = 1u << 16;

// The top-level menus in menu-bar order: key (the text without '&') and text.
constexpr struct {
    // BuildMenus creates these first and in this order, so tree items land in fixed top menus;
    // AddMenuItem appends any other top menu after them.
    const char* key;
    const char* text;
} kTopMenus[] = {
    {"File", "&File"},
    {"Settings", "&Settings"},
    {"Logging", "&Logging"},
    {"View", "&View"},
    {"Tools", "&Tools"},
    {"System", "&System"},
    {"Diagnostics", "&Diagnostics"},
    {"Help", "&Help"},
};

// Menu text without access-key marks ("&&" is a literal '&').
QString PlainMenuText(const QString& text)
{
    // A single '&' is dropped and a doubled one is kept once: "Save && E&xit" gives "Save & Exit";
    // a trailing '&' disappears.
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                plain += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// Object names of menus: the text without access keys, blanks and signs
// ("&Restore Settings" -> "RestoreSettings").
QString ObjectNameText(const QString& text)
{
    QString name;
    for (const QChar c : PlainMenuText(text))
        if (c.isLetterOrNumber())
            name += c;
    return name;
}

// Property on each action that holds the order InsertOrdered sorts by; an action without it reads
// as 0.
constexpr char kMenuOrder[] = "menuOrder";
// Items added after the tree's go last unless placed after a tree item.
constexpr int kUnlistedMenuOrder = 100000;

// Inserts before the first action whose order is strictly greater, so equal orders keep the order
// they were added in. With 10 and 30 present, 20 goes between them, and a separator added with
// order 20 ends up just before the item added next with 20.
void InsertOrdered(QMenu* menu, QAction* action, int order)
{
    action->setProperty(kMenuOrder, order);
    const auto actions = menu->actions();
    for (QAction* existing : actions) {
        if (existing != action && existing->property(kMenuOrder).toInt() > order) {
            menu->insertAction(existing, action);
            return;
        }
    }
    menu->addAction(action);
}

// Returns false and leaves value unchanged when the key is missing or not an integer; a number
// wider than 32 bits keeps only its low 32 bits.
bool ReadUnsigned(const WindowSettings& settings, const char* key, std::uint32_t& value)
{
    if (!settings.contains(QLatin1String(key)))
        return false;
    bool ok = false;
    const qlonglong read = settings.value(QLatin1String(key)).toLongLong(&ok);
    if (!ok)
        return false;
    value = static_cast<std::uint32_t>(read);
    return true;
}

// Read again on every call from the "Viewer" settings; a missing or unreadable entry keeps the
// built-in default.
std::uint32_t SystemAccessCode()
{
    // Kept out of the program: a site sets its own code in the viewer's
    // settings; the default is the code the System value has always used.
    const WindowSettings settings(QStringLiteral("Viewer"));
    std::uint32_t code = TFormMain::kDefaultSystemAccessCode;
    ReadUnsigned(settings, "SystemAccessCode", code);
    return code;
}

} // namespace

// Inserts "yy" before the first "yy": "d/M/yy" becomes "d/M/yyyy"; a format that already has
// "yyyy", or has no "yy", comes back unchanged.
QString FourDigitYearFormat(const QString& format)
{
    if (format.contains(QLatin1String("yyyy")))
        return format;
    const int at = format.indexOf(QLatin1String("yy"));
    if (at < 0)
        return format;
    QString result = format;
    result.insert(at, QLatin1String("yy"));
    return result;
}

// The sockets go into the context, and the groups and messages are registered, before the menus
// are built; the watchdog timer starts only once everything else exists.
TFormMain::TFormMain(ViewerContext& context, const WindowRegistry& registry, QWidget* owner)
    : TFormZelView(context, owner), _registry(registry)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("ZEL/HXT"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    // FormCreate.
    _title = QGuiApplication::applicationDisplayName();
    // Only EndSession clears this; while it is set, FormCloseQuery may ask about an unsaved
    // message log.
    _promptForLog = true;
    // GroupReceived fills panel 3 only in mode 1 (logging media from Group 10) or mode 2 (distance
    // from Group 1); mode 0 leaves its text as it is.
    _panel3Mode = 0;
    // The number of Message 50 records MessageReceived passes over before it sets the mode buttons
    // again.
    _acknowledgeSkip = 0;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(MainMenu1);
    BuildToolBar();
    layout->addWidget(ToolBar1);
    BuildReplayBar();
    layout->addWidget(ReplayBar);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(ClientArea, 1);
    BuildStatusBar();
    layout->addWidget(StatusBar1);

    // The summary display lives in the client area, framed by the bevel;
    // the inherited Close button is not used.
    BorderBevel->setParent(ClientArea);
    BorderBevel->setGeometry(1, 1, kDesignClientWidth - 2, kDesignClientHeight - 4);
    BorderBevel->show();
    buttonClose->hide();
    resize(kDesignClientWidth, kDesignClientHeight + 100);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One watchdog period: Timer1Timer gives up on ZEL after a whole period with no data.
    Timer1->setInterval(kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    Context().mainWindow = this;
    _display = new CSocket_display(this);
    // Each new sender address is posted as WM_DISPLAY_SOURCE, which HandleWindowMessage passes to
    // AddressOfSource.
    _display->Open(0, kZelDisplayPort);
    _display->SetNoticeMessage(WM_DISPLAY_SOURCE);
    _display->SetMessageBuffer(&Messages());
    _display->SetGroupBuffer(&Groups());
    _display->SetDispatcher(&Context().windows);
    Context().display = _display;

    // Connect results, errors and ZEL's closing of the connection come back as the three window
    // messages set here, all handled in HandleWindowMessage.
    _control = new CSocket_control(this);
    _control->SetMessageBuffer(&Messages());
    _control->SetConnectMessage(WM_CONTROL_CONNECT_RESULT);
    _control->SetErrorMessage(WM_CONTROL_ERROR);
    _control->SetClosedMessage(WM_CONTROL_CLOSED);
    _control->SetDispatcher(&Context().windows);
    Context().control = _control;

    _lastStatus = 0;
    _configurationChanged = false;
    _dataState = 0;
    // Group 10 as the variant's summary display reads it; requests for
    // CGroup10 find the same object.
    _group10 = Get_or_register<CGroup_fdir>(Groups());
    Get_or_register<CGroup1>(Groups(), _group1);
    Get_or_register<CMessage50>(Messages(), _message50);
    Get_or_register<CMessage56>(Messages(), _message56);
    Get_or_register<CMessage37>(Messages(), _message37);
    Get_or_register<CMessage38>(Messages(), _message38);
    Get_or_register<CMessage34>(Messages(), _message34);

    // Panel 0 shows dates in this format, forced to four-digit years.
    Options().shortDateFormat =
        FourDigitYearFormat(QLocale::system().dateFormat(QLocale::ShortFormat));

    BuildMenus();
    BuildPopupMenu();

    // At session end this gives the same no-question close as WM_QUERYENDSESSION.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { EndSession(); });
    Timer1->start();
}

// Order matters here. The timer stops first, so the watchdog cannot act during teardown. The
// replay, which is built on the display socket, is released before that socket closes. End of
// control is sent only over a connection that is fully set up; a connection still being made is
// simply dropped.
TFormMain::~TFormMain()
{
    // FormDestroy: leave control, close both ports.
    Timer1->stop();
    _replay.reset();
    _display->Close();
    if (_control->IsConnecting()) {
        _control->Disconnect();
    } else if (_control->IsConnected()) {
        _control->SendEndControl();
        _control->Disconnect();
    }
    // The context pointers are cleared before the sockets are deleted, so anything reaching them
    // through the context finds null rather than a deleted object.
    Context().control = nullptr;
    Context().display = nullptr;
    if (Context().mainWindow == this)
        Context().mainWindow = nullptr;
    delete _display;
    _display = nullptr;
    delete _control;
    _control = nullptr;
    // The windows created on first use stay with the window list.
    for (auto& holder : _holders)
        holder.second->Release();
}

// Skips windows already in the window list, so a second call creates no window twice.
void TFormMain::CreateStartupWindows()
{
    for (const WindowEntry* entry : _registry.StartupEntries())
        if (!Context().windows.Find(entry->name))
            CreateRegisteredWindow(*entry, Context());
}

// ---------------------------------------------------------------- layout

void TFormMain::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(28, 28));
    ToolBar1->setMovable(false);
    // Every tool button is icon-only, with its hint as both text and tool tip; the checkable ones
    // are joined into exclusive groups below.
    const auto button = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon,
                               bool checkable) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setText(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setFixedSize(40, 40);
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return b;
    };
    ToolButtonExit = button("ToolButtonExit", tr("Exit"), QStyle::SP_DialogCloseButton, false);
    ToolButtonStandby = button("ToolButtonStandby", tr("Standby"), QStyle::SP_MediaPause, true);
    ToolButtonNavigate = button("ToolButtonNavigate", tr("Navigate"), QStyle::SP_MediaPlay, true);
    // Has no hint and stays hidden; MessageReceived checks it for navigation modes outside 1 to 6,
    // so the exclusive group then shows neither Standby nor Navigate.
    SpeedButtonDiagnostics =
        button("SpeedButtonDiagnostics", QString(), QStyle::SP_MessageBoxQuestion, true);
    ToolButtonScsiLog =
        button("ToolButtonScsiLog", tr("Removable Media Logging"), QStyle::SP_DriveHDIcon, false);
    ToolButtonModemBase1 =
        button("ToolButtonModemBase1", tr("Handle Base 1"), QStyle::SP_DriveNetIcon, false);
    ToolButtonModemBase2 =
        button("ToolButtonModemBase2", tr("Handle Base 2"), QStyle::SP_DriveNetIcon, false);
    ToolButtonConnect =
        button("ToolButtonConnect", tr("Connect"), QStyle::SP_DialogYesButton, true);
    ToolButtonMonitor = button("ToolButtonMonitor", tr("Monitor"), QStyle::SP_ComputerIcon, true);

    ZelSelection = new QComboBox(ToolBar1);
    ZelSelection->setObjectName(QStringLiteral("ZelSelection"));
    // NoInsert keeps typed text out of the list; entries are added only through AppendAddress,
    // which keeps each item's index equal to its index in _addresses.
    ZelSelection->setEditable(true);
    ZelSelection->setInsertPolicy(QComboBox::NoInsert);
    ZelSelection->setMinimumWidth(150);
    ZelSelection->lineEdit()->setPlaceholderText(tr("Enter ZEL Address"));
    // The event filter lets Enter in the address box pick or resolve a ZEL; see eventFilter.
    ZelSelection->lineEdit()->installEventFilter(this);

    _modeButtons = new QButtonGroup(this);
    _modeButtons->setExclusive(true);
    _modeButtons->addButton(ToolButtonStandby);
    _modeButtons->addButton(ToolButtonNavigate);
    _modeButtons->addButton(SpeedButtonDiagnostics);
    ToolButtonStandby->setChecked(true);
    SpeedButtonDiagnostics->setVisible(false);

    _sessionButtons = new QButtonGroup(this);
    _sessionButtons->setExclusive(true);
    _sessionButtons->addButton(ToolButtonConnect);
    _sessionButtons->addButton(ToolButtonMonitor);
    // The viewer starts as monitor, not controller.
    ToolButtonMonitor->setChecked(true);

    // MessageReceived enables these when Message 37 or 38 reports Line_control 1.
    ToolButtonModemBase1->setEnabled(false);
    ToolButtonModemBase2->setEnabled(false);

    ToolBar1->addWidget(ToolButtonExit);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(ToolButtonStandby);
    ToolBar1->addWidget(ToolButtonNavigate);
    // On a tool bar a widget is shown through the action returned here, so that action must be
    // hidden too.
    ToolBar1->addWidget(SpeedButtonDiagnostics)->setVisible(false);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(ToolButtonScsiLog);
    ToolBar1->addWidget(ToolButtonModemBase1);
    ToolBar1->addWidget(ToolButtonModemBase2);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(ZelSelection);
    ToolBar1->addWidget(ToolButtonConnect);
    ToolBar1->addWidget(ToolButtonMonitor);

    connect(ToolButtonExit, &QToolButton::clicked, this, [this] { Exit1Click(); });
    connect(ToolButtonStandby, &QToolButton::clicked, this, [this] { StandbyClick(); });
    connect(ToolButtonNavigate, &QToolButton::clicked, this, [this] { NavigateClick(); });
    connect(ToolButtonScsiLog, &QToolButton::clicked, this,
            [this] { OpenWindow(QLatin1String(kFormScsiLogging)); });
    connect(ToolButtonModemBase1, &QToolButton::clicked, this, [this] { HandleBase1Click(); });
    connect(ToolButtonModemBase2, &QToolButton::clicked, this, [this] { HandleBase2Click(); });
    connect(ToolButtonConnect, &QToolButton::clicked, this, [this] { ConnectAction(true); });
    connect(ToolButtonMonitor, &QToolButton::clicked, this, [this] { MonitorAction(true); });
    // Item indexes match _addresses; the bounds check skips an index that has no address.
    connect(ZelSelection, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < _addresses.size())
            SelectZel(_addresses[index]);
    });
}

void TFormMain::BuildReplayBar()
{
    ReplayBar = new TReplayBar(this);
    ReplayBar->setIconSize(QSize(20, 20));
    ReplayBar->hide();
    // Replay bar signals do nothing while no replay is open.
    connect(ReplayBar, &TReplayBar::playRequested, this, [this](bool play) {
        if (!_replay)
            return;
        if (play)
            _replay->Play();
        else
            _replay->Pause();
    });
    connect(ReplayBar, &TReplayBar::speedRequested, this, [this](double factor) {
        if (_replay)
            _replay->SetSpeed(factor);
    });
    connect(ReplayBar, &TReplayBar::seekRequested, this, [this](double time) {
        if (_replay)
            _replay->Seek(time);
    });
    connect(ReplayBar, &TReplayBar::closeRequested, this, [this] { CloseReplay(); });
}

void TFormMain::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panel 0 shows the date, 1 and 2 Group 10's two times, 3 the logging media or the distance,
    // and 4 starts as "Monitor"; PaintFrame copies _panelTexts into the labels.
    const char* texts[5] = {"Date", "Time1", "Time2", "", "Monitor"};
    const int widths[5] = {90, 110, 110, 135, 90};
    for (int i = 0; i < 5; ++i) {
        _panelTexts[i] = QLatin1String(texts[i]);
        // The times and the distance change every frame: drawn as value
        // labels, from the font's glyphs.
        auto* panel = new TValueLabel(StatusBar1);
        panel->setText(_panelTexts[i]);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Opaque and of a fixed size, a new text repaints the panel alone:
        // no status bar behind it, no layout of the window.
        panel->setAutoFillBackground(true);
        panel->setFixedWidth(widths[i]);
        FixPanelHeight(panel);
        panel->installEventFilter(this);
        StatusBar1->addWidget(panel);
        _panels[i] = panel;
    }
    // Resizes of the status bar drive ScaleStatusPanels.
    StatusBar1->installEventFilter(this);
    // Takes the rest of the bar and is shown only during a replay.
    ReplayFile = new QLabel(StatusBar1);
    ReplayFile->setObjectName(QStringLiteral("ReplayFile"));
    ReplayFile->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->addWidget(ReplayFile, 1);
    ReplayFile->hide();
}

QMenu* TFormMain::Menu(const QString& topLevel) const
{
    const auto found = _topMenus.find(topLevel);
    return found == _topMenus.end() ? nullptr : found->second;
}

// Reuses a sub-menu whose text matches once access keys are removed, so items sharing a path share
// one sub-menu; a new sub-menu takes the order of the first item that needs it.
QMenu* TFormMain::SubMenu(QMenu* parent, const QString& text, int order)
{
    for (QAction* a : parent->actions())
        if (a->menu() && PlainMenuText(a->text()) == PlainMenuText(text))
            return a->menu();
    auto* sub = new QMenu(text, parent);
    sub->setObjectName(QStringLiteral("Menu") + ObjectNameText(text));
    InsertOrdered(parent, sub->menuAction(), order);
    return sub;
}

// Needs at least a top level and an item, and returns null for a shorter path. A two-level path
// adds the item to the top menu; a longer one finds or creates each sub-menu in between.
QAction* TFormMain::AddMenuItem(const QString& path, int order, bool separatorBefore)
{
    const QStringList levels = SplitMenuPath(path);
    if (levels.size() < 2)
        return nullptr;
    QMenu* menu = Menu(PlainMenuText(levels.first()));
    if (!menu) {
        menu = MainMenu1->addMenu(levels.first());
        menu->setObjectName(QStringLiteral("Menu") + ObjectNameText(levels.first()));
        _topMenus[PlainMenuText(levels.first())] = menu;
    }
    for (int i = 1; i + 1 < levels.size(); ++i)
        menu = SubMenu(menu, levels[i], order);
    // Added with the item's order just before the item itself, so the separator lands directly
    // above it.
    if (separatorBefore) {
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        InsertOrdered(menu, separator, order);
    }
    auto* action = new QAction(levels.last(), menu);
    if (levels.last() == QLatin1String("-"))
        action->setSeparator(true);
    InsertOrdered(menu, action, order);
    return action;
}

void TFormMain::BuildMenuItem(const MainMenuItem& item, int order)
{
    const QString window = item.window ? QString::fromLatin1(item.window) : QString();
    // A window item waits for its window.
    if (!window.isEmpty() && !_registry.Find(window))
        return;
    QAction* action = AddMenuItem(QString::fromUtf8(item.path), order);
    if (!action)
        return;
    QString name = QString::fromLatin1(item.name);
    // A window item without its own name is named "Menu" plus the window name, so MenuItem can
    // still find it.
    if (name.isEmpty() && !window.isEmpty())
        name = QStringLiteral("Menu") + window;
    action->setObjectName(name);
    action->setCheckable((item.flags & kMenuCheckable) != 0);
    if (item.flags & kMenuStartsDisabled)
        action->setEnabled(false);
    if (item.command) {
        const MainMenuCommand command = item.command;
        // A checked item shows a state the rules set, not the operator's click.
        connect(action, &QAction::triggered, this, [this, command, action](bool checked) {
            // Qt has already flipped the check mark; flipping it back leaves the command in charge
            // of the state. An unchecked item that is clicked stays unchecked unless the command
            // checks it.
            if (action->isCheckable())
                action->setChecked(!checked);
            (this->*command)();
        });
    } else if (!window.isEmpty()) {
        // Window items pass their page; OpenWindow selects it only when it is 0 or more.
        const int page = item.page;
        connect(action, &QAction::triggered, this,
                [this, window, page] { OpenWindow(window, page); });
    }
    // Each tree item is kept with its action for UpdateMenuVisibility, which recomputes
    // visibility, text and enabling from the item's flags.
    _treeItems.emplace_back(&item, action);
}

void TFormMain::BuildMenus()
{
    for (const auto& top : kTopMenus) {
        QMenu* menu = MainMenu1->addMenu(tr(top.text));
        menu->setObjectName(QStringLiteral("Menu") + QLatin1String(top.key));
        _topMenus[QLatin1String(top.key)] = menu;
    }

    // Windows that do not open at startup get a holder, which creates the window on first use
    // through WindowOf.
    for (const WindowEntry& entry : _registry.Entries())
        if (StartupIndex(entry.name) < 0)
            _holders[entry.name] = std::make_unique<TWindowHolder>(entry, Context());

    // Orders 10, 20, 30 and so on leave gaps, so an item added later with an order between two
    // tree items' orders lands between them.
    int order = 0;
    for (const MainMenuItem& item : MainMenuTree())
        BuildMenuItem(item, order += 10);

    const auto action = [this](const char* name) { return MenuItem(QLatin1String(name)); };
    SaveZelConfig1 = action("SaveZelConfig1");
    LoadZelConfig1 = action("LoadZelConfig1");
    SaveMessageLog1 = action("SaveMessageLog1");
    Exit1 = action("Exit1");
    Standby1 = action("Standby1");
    Navigate1 = action("Navigate1");
    CalibrationStart1 = action("CalibrationStart1");
    CalibrationStop1 = action("CalibrationStop1");
    CalibrationForce1 = action("CalibrationForce1");
    CalibrationSuspend1 = action("CalibrationSuspend1");
    SaveSettings1 = action("SaveSettings1");
    UserSettings1 = action("UserSettings1");
    FactoryDefault1 = action("FactoryDefault1");
    Connect1 = action("Connect1");
    Monitor1 = action("Monitor1");
    ToolsSeparator1 = action("ToolsSeparator1");
    ConfigureGNSS1 = action("ConfigureGNSS1");
    ResetGNSS1 = action("ResetGNSS1");
    ResetDAHS1 = action("ResetDAHS1");
    Reset1 = action("Reset1");
    Shutdown1 = action("Shutdown1");
    About1 = action("About1");
    // A QAction is a child of the menu AddMenuItem created it in, so the parent of each of these
    // two items is its sub-menu.
    DahsCalibrationControl1 = qobject_cast<QMenu*>(CalibrationStart1->parent());
    RestoreSettings1 = qobject_cast<QMenu*>(UserSettings1->parent());

    // Opening these menus first lets their handlers bring the items up to date.
    connect(Menu(QStringLiteral("File")), &QMenu::aboutToShow, this, [this] { File1Click(); });
    connect(Menu(QStringLiteral("Settings")), &QMenu::aboutToShow, this,
            [this] { Settings1Click(); });
    connect(Menu(QStringLiteral("Tools")), &QMenu::aboutToShow, this, [this] { Tools1Click(); });

    // The removable media button works only when its window is registered.
    ToolButtonScsiLog->setEnabled(_registry.Find(QLatin1String(kFormScsiLogging)) != nullptr);
    UpdateMenuVisibility();
}

// findChild searches recursively, and every menu and action descends from the menu bar, so any
// tree item is found by its object name; null when there is none.
QAction* TFormMain::MenuItem(const QString& name) const
{
    return MainMenu1->findChild<QAction*>(name);
}

// An unknown name gives kUnlistedMenuOrder, which sorts after every tree item.
int TFormMain::MenuOrderOf(const QString& name) const
{
    const QAction* item = MenuItem(name);
    return item ? item->property(kMenuOrder).toInt() : kUnlistedMenuOrder;
}

void TFormMain::BuildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SendToBack1 = PopupMenu1->addAction(tr("Send to &Back"));
    SendToBack1->setObjectName(QStringLiteral("SendToBack1"));
    connect(SendToBack1, &QAction::triggered, this, [this] { SendToBack(); });
    Installation1 = PopupMenu1->addAction(tr("&Installation"));
    Installation1->setObjectName(QStringLiteral("Installation1"));
    connect(Installation1, &QAction::triggered, this, [this] { OpenInstallationMenu(); });
}

// The Installation sub-menu of Settings, found by its text without access keys; null when the tree
// gives Settings no such sub-menu.
QMenu* TFormMain::InstallationMenu() const
{
    const QMenu* settings = Menu(QStringLiteral("Settings"));
    if (!settings)
        return nullptr;
    for (QAction* a : settings->actions())
        if (a->menu() && PlainMenuText(a->text()) == QLatin1String("Installation"))
            return a->menu();
    return nullptr;
}

void TFormMain::contextMenuEvent(QContextMenuEvent* event)
{
    // The pop-up's Installation item is hidden when no such sub-menu exists.
    Installation1->setVisible(InstallationMenu() != nullptr);
    PopupMenu1->popup(event->globalPos());
}

void TFormMain::SendToBack()
{
    // The window system keeps the stacking order to itself, so the
    // program's visible windows are raised in their creation order instead,
    // which leaves the main window behind them; the last one is activated.
    TFormZelBase* last = nullptr;
    for (TFormZelBase* window : Context().windows.Windows()) {
        if (window == this || !window->isVisible())
            continue;
        window->raise();
        last = window;
    }
    if (last)
        last->activateWindow();
    else
        activateWindow();
}

void TFormMain::OpenInstallationMenu()
{
    // Pending events run first. Then the menu bar and Settings mark the path as active, and the
    // Installation menu opens beside its Settings item, or at the cursor when Settings is not
    // open.
    QApplication::processEvents();
    QMenu* settings = Menu(QStringLiteral("Settings"));
    QMenu* installation = InstallationMenu();
    if (!settings || !installation)
        return;
    MainMenu1->setActiveAction(settings->menuAction());
    settings->setActiveAction(installation->menuAction());
    installation->popup(
        settings->isVisible()
            ? settings->mapToGlobal(settings->actionGeometry(installation->menuAction()).topRight())
            : QCursor::pos());
}

namespace {

// A sub-menu is shown while it has a visible item; returns whether the menu
// has one.
bool ShowIfNotEmpty(QMenu* menu)
{
    // Depth-first: each sub-menu's visibility is set before its parent checks it, and separators
    // alone do not make a menu visible.
    bool any = false;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            a->setVisible(ShowIfNotEmpty(a->menu()));
        any = any || (a->isVisible() && !a->isSeparator());
    }
    return any;
}

} // namespace

void TFormMain::UpdateMenuVisibility()
{
    const bool system = Options().systemMode;
    const bool variant = !Options().variantName.isEmpty();
    for (const auto& [item, action] : _treeItems) {
        // Which hidden flag applies depends on whether a variant name is set; System-only items
        // also need System mode.
        const unsigned hidden = variant ? kMenuVariantHidden : kMenuGenericHidden;
        action->setVisible(!(item->flags & hidden) && (system || !(item->flags & kMenuSystemOnly)));
        const QStringList levels = SplitMenuPath(QString::fromUtf8(item->path));
        // In a variant, an item with variant text shows that text; otherwise the text is the
        // path's last level.
        action->setText(variant && item->variantText ? QString::fromUtf8(item->variantText)
                                                     : levels.last());
        // A starts-disabled item is enabled only in a variant and only when it also has
        // kMenuVariantEnables; without a variant it stays disabled.
        if (item->flags & kMenuStartsDisabled)
            action->setEnabled(variant && (item->flags & kMenuVariantEnables));
    }
    // A menu without any visible item is not shown; System only in System mode.
    for (const auto& [key, menu] : _topMenus) {
        const bool any = ShowIfNotEmpty(menu);
        const bool systemMenu = key == QLatin1String("System");
        menu->menuAction()->setVisible(any && (!systemMenu || system));
    }
}

// ---------------------------------------------------------------- windows

TFormZelBase* TFormMain::WindowOf(const QString& name)
{
    // Windows already in the window list come first; otherwise a holder creates the window on
    // first use; null for a name with neither.
    if (TFormZelBase* window = Context().windows.Find(name))
        return window;
    const auto holder = _holders.find(name);
    return holder == _holders.end() ? nullptr : holder->second->Get();
}

void TFormMain::OpenWindow(const QString& name, int page)
{
    const WindowEntry* entry = _registry.Find(name);
    if (!entry)
        return;
    TFormZelBase* window = WindowOf(name);
    if (!window)
        return;
    // A negative page leaves the window's current page as it is.
    if (page >= 0)
        if (auto* pages = dynamic_cast<IPageSelect*>(window))
            pages->SelectPage(page);
    // The groups the window shows go on ZEL's display port first (asked
    // only while controller, once ZEL's own selection is known).
    for (unsigned short group : DisplayGroupsOf(*entry->window))
        RequestDisplayGroup(Context(), group);
    switch (entry->window->show) {
    case WindowShow::View:
        if (auto* view = qobject_cast<TFormZelView*>(window))
            view->ShowView();
        else
            window->ShowSized();
        window->raise();
        window->activateWindow();
        break;
    case WindowShow::Modal:
        // The other visible windows are raised first; exec then blocks until the modal window
        // closes.
        SendToBack();
        window->exec();
        break;
    case WindowShow::None:
        break;
    }
}

TFormSaveSettings* TFormMain::SaveSettingsWindow() const
{
    return Context().windows.Find<TFormSaveSettings>(QString::fromLatin1(kFormSaveSettings));
}

IMessageLog* TFormMain::MessageLog() const
{
    return FindMessageLog(Context().windows);
}

void TFormMain::LogLine(const QString& line)
{
    // With no message log window the line is dropped.
    if (IMessageLog* log = MessageLog())
        log->Add_line(line);
}

// ---------------------------------------------------------------- panels

QString TFormMain::LoadState(unsigned stateId)
{
    return LoadStr(stateId);
}

QString TFormMain::PanelText(int panel) const
{
    return panel >= 0 && panel < 5 ? _panelTexts[panel] : QString();
}

void TFormMain::SetPanelText(int panel, const QString& text)
{
    // Out-of-range panels and unchanged text are ignored, so only a real change asks for a
    // repaint; PaintFrame then copies the text into the label.
    if (panel < 0 || panel >= 5 || _panelTexts[panel] == text)
        return;
    _panelTexts[panel] = text;
    MarkDirty();
}

void TFormMain::PaintFrame()
{
    TFormZelView::PaintFrame();
    if (_distance.due) {
        // Made per frame: group 1 may come 200 times a second.
        _distance.due = false;
        _panelTexts[3] =
            (_distance.known ? QString::fromStdString(FormatPicture(_distance.tag, "0.000"))
                             : QString::fromLatin1(kNot_available_text)) +
            Distance_type_text(_distance.type);
    }
    // setText runs only where a label differs, so unchanged panels are not repainted.
    for (int i = 0; i < 5; ++i)
        if (_panels[i]->text() != _panelTexts[i])
            _panels[i]->setText(_panelTexts[i]);
}

void TFormMain::FixPanelHeight(QLabel* panel)
{
    panel->setFixedHeight(panel->sizeHint().height());
}

// The first call while visible records the bar width and each panel width as the reference; later
// calls scale each panel from it. With a reference of 800, a panel of 90 and a bar now 1000 wide,
// 90 * 1000 / 800 gives 112 after truncation. The product is computed in 64 bits.
void TFormMain::ScaleStatusPanels()
{
    if (!isVisible())
        return;
    const int width = StatusBar1->width();
    if (_panelReferenceWidth == 0) {
        _panelReferenceWidth = width;
        _panelWidths.clear();
        for (QLabel* panel : _panels)
            _panelWidths.push_back(panel->width());
        return;
    }
    for (int i = 0; i < 5; ++i)
        _panels[i]->setFixedWidth(static_cast<int>(static_cast<long long>(_panelWidths[i]) * width /
                                                   _panelReferenceWidth));
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StatusBar1 && event->type() == QEvent::Resize)
        ScaleStatusPanels();
    // The window's scaling changes the panels' font; the panel knows its
    // new height once it has taken the change in.
    if (event->type() == QEvent::FontChange)
        for (QLabel* panel : _panels)
            if (watched == panel)
                QTimer::singleShot(0, panel, [panel] { FixPanelHeight(panel); });
    // Enter is swallowed only when the drop-down list is closed and AddressBoxEnter selected a
    // ZEL; otherwise the combo box handles it as usual.
    if (watched == ZelSelection->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !ZelSelection->view()->isVisible() && AddressBoxEnter())
            return true; // swallowed
    }
    return TFormZelView::eventFilter(watched, event);
}

// ---------------------------------------------------------------- show and close

void TFormMain::FormShow()
{
    TFormZelView::FormShow();
    buttonClose->hide();
    // The buttons follow the sockets: Connect is checked when control is already up, otherwise
    // Monitor; Navigate needs control.
    Standby1->setChecked(true);
    const bool connected = _control->IsConnected();
    if (connected)
        SetConnectDown();
    else
        SetMonitorDown();
    ToolButtonNavigate->setEnabled(connected);
    // Settings are read before the menu update, which depends on the System mode that ReadSettings
    // sets.
    ReadSettings();
    UpdateMenuVisibility();
}

void TFormMain::ReadSettings()
{
    const WindowSettings settings(objectName());
    ViewerOptions& options = Options();
    options.dataDir = settings.ReadString(QStringLiteral("DataDir"), QString());
    // The first integer that is missing ends the reading; the rest keep
    // their defaults.
    options.systemMode = false;
    std::uint32_t value = 0;
    if (!ReadUnsigned(settings, "System", value))
        return;
    // Kept even when it does not match, but WriteSettings writes it back only while systemMode is
    // set; otherwise 0 is stored on the next close.
    _systemValue = value;
    options.systemMode = value == SystemAccessCode();
    if (!ReadUnsigned(settings, "UserAlarms", value))
        return;
    options.alarmsEnabled = value != 0;
    if (!ReadUnsigned(settings, "SaveMsgLog", value))
        return;
    options.promptMessageLog = value != 0;
}

void TFormMain::WriteSettings()
{
    WindowSettings settings(objectName());
    const ViewerOptions& options = Options();
    settings.setValue(QStringLiteral("DataDir"), options.dataDir);
    settings.setValue(QStringLiteral("UserAlarms"), options.alarmsEnabled ? 1 : 0);
    settings.setValue(QStringLiteral("SaveMsgLog"), options.promptMessageLog ? 1 : 0);
    settings.setValue(QStringLiteral("System"),
                      static_cast<qlonglong>(options.systemMode ? _systemValue : 0));
}

// The log question comes first: Cancel stops the close, Yes saves the log, and No goes on.
// SaveOffer may then ask about ZEL's settings, and only its Cancel stops the close.
bool TFormMain::FormCloseQuery()
{
    IMessageLog* log = MessageLog();
    if (log && !log->Saved() && _promptForLog && Options().promptMessageLog) {
        MessageBoxRequest request;
        request.owner = this;
        request.caption = _title;
        request.text = LoadStr(12021);
        request.icon = BoxIcon::Question;
        request.buttons = BoxButtons::YesNoCancel;
        request.topmost = true;
        const int answer = ShowMessageBox(request);
        if (answer == kIdCancel)
            return false;
        if (answer == kIdYes)
            log->Save_message_log();
    }
    return SaveOffer(true) != kIdCancel;
}

void TFormMain::FormClose()
{
    // Other view windows close first; settings are written before the base class handles the close
    // and closed is emitted.
    for (TFormZelBase* window : Context().windows.Windows())
        if (window != this && qobject_cast<TFormZelView*>(window))
            window->close();
    WriteSettings();
    TFormZelView::FormClose();
    emit closed();
}

void TFormMain::EndSession()
{
    // The session ends: no questions.
    _promptForLog = false;
    // With no configuration change SaveOffer returns at once, so close asks nothing.
    _configurationChanged = false;
    close();
}

void TFormMain::FormResize()
{
    // The tool bar, the address box and the tool buttons keep their size.
    KeepBounds(ToolBar1);
    KeepBounds(ZelSelection);
    for (QToolButton* b : ToolBar1->findChildren<QToolButton*>())
        KeepBounds(b);
    TFormZelView::FormResize();
}

bool TFormMain::event(QEvent* event)
{
    // Window messages posted to this window are handled first; any other event goes to the base
    // class.
    return DeliverWindowMessage(this, event) || TFormZelView::event(event);
}

// wParam carries an error code or a notice string id; lParam carries the source address of a new
// display sender.
bool TFormMain::HandleWindowMessage(unsigned message, WParam wParam, LParam lParam)
{
    switch (message) {
    case WM_QUERYENDSESSION:
        EndSession();
        return true;
    case WM_CONTROL_CONNECT_RESULT:
        OnConnectResult(static_cast<int>(wParam));
        return true;
    case WM_DISPLAY_SOURCE:
        AddressOfSource(static_cast<std::uint32_t>(lParam));
        return true;
    case WM_NOTICE_ERROR:
    case WM_NOTICE_INFO:
        OnNotice(message, static_cast<unsigned>(wParam));
        return true;
    case WM_CONTROL_ERROR:
        OnControlError(static_cast<int>(wParam));
        return true;
    case WM_CONTROL_CLOSED:
        OnControlClosed();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- data

int TFormMain::GroupReceived(int)
{
    // Any group counts as data for the watchdog.
    _dataState = 1;
    if (!JustReceived(_group10)) {
        // Group 1 matters only for the distance in panel 3 mode 2; the text itself is built later
        // in PaintFrame, at most once per frame.
        if (_panel3Mode == 2 && JustReceived(_group1)) {
            _distance = {.due = true,
                         .known = !_group1->Distance_tag.IsNotAvailable(),
                         .tag = _group1->Distance_tag.Get(),
                         .type = _group1->Distance_type.Get()};
            MarkDirty();
        }
        return 0;
    }
    if (_panel3Mode == 1)
        SetPanelText(3, Logging_media_text(*_group10));

    // Each Group 10 sets or clears _configurationChanged from bit 16, and the save window and the
    // notice postings are given both the new status and the previous one.
    const std::uint32_t status = _group10->General_status_A.Get();
    _configurationChanged = (status & kConfigurationChangedBit) != 0;
    if (TFormSaveSettings* saveSettings = SaveSettingsWindow())
        saveSettings->StatusUpdate(status, _lastStatus);
    Post_status_events(this, WM_NOTICE_ERROR, status, _lastStatus, kNoticeErrorEvents);
    Post_status_events(this, WM_NOTICE_INFO, status, _lastStatus, kNoticeInfoEvents);
    // Updated only after both postings, so each compares against the same previous status.
    _lastStatus = status;

    if (!_group10->Time_1.IsNotAvailable()) {
        const int type = _group10->Time_1_type.Get();
        // A time is shown only when it is available; a type of 0 reaches Time_text as false.
        SetPanelText(1, Time_text(_group10->Time_1.Get(), type != 0, false) + Time_type_text(type));
    }
    if (!_group10->Time_2.IsNotAvailable()) {
        const int type = _group10->Time_2_type.Get();
        SetPanelText(2, Time_text(_group10->Time_2.Get(), type != 0, false) + Time_type_text(type));
    }

    // While a connection is being made, OnConnectResult sets the buttons and the state; otherwise
    // each Group 10 shows either connected or monitoring.
    if (!_control->IsConnecting()) {
        if (_control->IsConnected()) {
            EnableModeButtons();
            SetState(kStateConnected);
        } else {
            EnableModeButtonsIfDown();
            SetState(kStateMonitor);
        }
    }
    return 0;
}

int TFormMain::MessageReceived(int)
{
    // Only what ZEL sends on the display port is data: a keep-alive is
    // acknowledged on the control port even when the data has stopped.
    if (!_control->DeliveringAcknowledgement())
        _dataState = 1;
    const bool connected = _control->IsConnected();
    if (JustReceived(_message50)) {
        if (_acknowledgeSkip > 0) {
            --_acknowledgeSkip;
        } else {
            const int mode = _message50->Navigation_mode.Get();
            // Mode 1 is Standby and modes 2 to 6 are Navigate, with the mode kept in Navigate1's
            // data for ModeText; any other value checks the hidden diagnostics button. Whichever
            // button is not checked is enabled only while connected.
            if (mode == 1) {
                ToolButtonStandby->setChecked(true);
                ToolButtonStandby->setEnabled(true);
                ToolButtonNavigate->setEnabled(connected);
                Standby1->setChecked(true);
                Navigate1->setChecked(false);
            } else if (mode >= 2 && mode <= 6) {
                ToolButtonNavigate->setChecked(true);
                ToolButtonNavigate->setEnabled(true);
                ToolButtonStandby->setEnabled(connected);
                Navigate1->setChecked(true);
                Navigate1->setData(mode);
                Standby1->setChecked(false);
            } else {
                SpeedButtonDiagnostics->setChecked(true);
                ToolButtonStandby->setEnabled(connected);
                ToolButtonNavigate->setEnabled(connected);
                Standby1->setChecked(false);
                Navigate1->setChecked(false);
            }
        }
    }
    if (JustReceived(_message56)) {
        const QDate date(_message56->Date_year.Get(), _message56->Date_month.Get(),
                         _message56->Date_day_date.Get());
        // An invalid date, such as month 0, leaves panel 0 empty.
        SetPanelText(0, date.isValid() ? date.toString(Options().shortDateFormat) : QString());
    }
    // Each base button is enabled while its message reports Line_control 1.
    if (JustReceived(_message37))
        ToolButtonModemBase1->setEnabled(_message37->Line_control.Get() == 1);
    if (JustReceived(_message38))
        ToolButtonModemBase2->setEnabled(_message38->Line_control.Get() == 1);
    // Only a port count below 10 is accepted; both base ports are reset first, so a base that is
    // no longer selected reads 0.
    if (JustReceived(_message34) && _message34->Number_of_ports.Get() < 10) {
        _base1Port = 0;
        _base2Port = 0;
        // The loop never runs past the items the message holds.
        const int ports = std::min<int>(_message34->Number_of_ports.Get(),
                                        _message34->Port_parameters.Get_number_used());
        for (int i = 0; i < ports; ++i) {
            const int selection = _message34->Port_parameters.Get_item(i).Input_selection.Get();
            // Port numbers are 1-based: input selection 4 at item 2 makes _base1Port 3, and
            // selection 5 sets _base2Port the same way; 0 means no port.
            if (selection == 4)
                _base1Port = i + 1;
            else if (selection == 5)
                _base2Port = i + 1;
        }
    }
    return 0;
}

bool TFormMain::ResetData(int argument)
{
    // Only argument 0 resets; the status history and the configuration flag are cleared so the
    // next Group 10 starts fresh.
    if (argument != 0)
        return false;
    _lastStatus = 0;
    _configurationChanged = false;
    SetState(kStateWaiting);
    Messages().Invalidate_all();
    return true;
}

QString TFormMain::ModeText() const
{
    if (Standby1->isChecked())
        return LoadStr(12000);
    if (!Navigate1->isChecked())
        return QString();
    // Modes 3 to 6 map to strings 12022 to 12025, so mode 4 gives 12023; mode 2 uses Group 10's
    // navigation text; with neither item checked the text is empty.
    const int mode = Navigate1->data().toInt();
    if (mode >= 3 && mode <= 6)
        return LoadStr(12022 + static_cast<unsigned>(mode - 3));
    return Navigation_text(*_group10);
}

// ---------------------------------------------------------------- ZEL selection

QString TFormMain::SelectedText() const
{
    const int index = ZelSelection->currentIndex();
    return index >= 0 ? ZelSelection->itemText(index) : QString();
}

std::uint32_t TFormMain::SelectedAddress() const
{
    const int index = ZelSelection->currentIndex();
    // 0 when nothing is selected.
    return index >= 0 && index < _addresses.size() ? _addresses[index] : 0;
}

int TFormMain::AppendAddress(std::uint32_t address)
{
    // A known address returns its existing index; a full list returns -1 and adds nothing.
    const int known = _addresses.indexOf(address);
    if (known >= 0)
        return known;
    if (_addresses.size() >= kMaxZels)
        return -1;
    char text[32] = {};
    CA_socket::AddressToText(address, text, sizeof text);
    // The box selects its first item by itself; an entry is selected only
    // when the program or the operator selects it.
    const int selected = ZelSelection->currentIndex();
    const QString typed = ZelSelection->currentText();
    _addresses.push_back(address);
    ZelSelection->addItem(QString::fromLatin1(text));
    if (selected < 0) {
        ZelSelection->setCurrentIndex(-1);
        ZelSelection->setEditText(typed);
    }
    return static_cast<int>(_addresses.size()) - 1;
}

void TFormMain::UpdateAppTitle()
{
    QGuiApplication::setApplicationDisplayName(_title + QStringLiteral(" - ") +
                                               ZelSelection->currentText());
}

void TFormMain::AddressOfSource(std::uint32_t address)
{
    // Only new senders are added; the first one, when nothing is selected yet, also becomes the
    // display filter, while later ones only refresh the title.
    if (_addresses.contains(address))
        return;
    const int index = AppendAddress(address);
    if (index < 0)
        return;
    if (ZelSelection->currentIndex() < 0) {
        ZelSelection->setCurrentIndex(index);
        _display->SetSourceFilter(address);
    } else {
        UpdateAppTitle();
    }
}

bool TFormMain::AddressBoxEnter()
{
    std::uint32_t address = 0;
    const int index = ZelSelection->currentIndex();
    const QString text = ZelSelection->currentText().trimmed();
    // Text equal to the selected item takes that item's address; any other text is resolved by
    // name, which blocks under a wait cursor.
    if (index >= 0 && ZelSelection->itemText(index) == text) {
        address = _addresses.value(index);
    } else if (!text.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const std::uint32_t resolved = _display->ResolveAddress(text.toLocal8Bit().constData());
        QApplication::restoreOverrideCursor();
        if (resolved != 0) {
            const int added = AppendAddress(resolved);
            // A full list takes no further ZEL.
            if (added >= 0) {
                // The new entry is selected unless the current selection already shows the same
                // text.
                if (ZelSelection->currentIndex() < 0 ||
                    ZelSelection->itemText(ZelSelection->currentIndex()) != text)
                    ZelSelection->setCurrentIndex(added);
                address = resolved;
            }
        }
    }
    // Returns false when nothing resolved or the list is full, so Enter goes on to the combo box.
    if (address == 0)
        return false;
    SelectZel(address);
    return true;
}

void TFormMain::SelectZel(std::uint32_t address)
{
    // Ignored while replaying and when the address is already the filter.
    if (Replaying())
        return;
    if (address == _display->GetSourceFilter())
        return;
    const bool wasConnected = _control->IsConnected();
    // Control is given up before the filter changes, and the windows are reset for the new source.
    // Control is then taken again on the new ZEL if it was held; ConnectAction(false) skips
    // reading the address box.
    MonitorAction(false);
    _display->SetSourceFilter(address);
    UpdateAppTitle();
    Context().windows.ResetData();
    if (wasConnected) {
        SetConnectDown();
        ConnectAction(false);
    }
}

// ---------------------------------------------------------------- session

void TFormMain::EnableModeButtonsIfDown()
{
    // Only the checked mode button stays enabled, so it shows ZEL's mode without letting the mode
    // be changed.
    ToolButtonStandby->setEnabled(ToolButtonStandby->isChecked());
    ToolButtonNavigate->setEnabled(ToolButtonNavigate->isChecked());
}

void TFormMain::EnableModeButtons()
{
    ToolButtonStandby->setEnabled(true);
    ToolButtonNavigate->setEnabled(true);
}

void TFormMain::SetMonitorDown()
{
    ToolButtonMonitor->setChecked(true);
}

void TFormMain::SetConnectDown()
{
    ToolButtonConnect->setChecked(true);
}

void TFormMain::ConnectAction(bool fromControl)
{
    if (Replaying()) {
        // A replay is no ZEL to take control of.
        SetMonitorDown();
        return;
    }
    // When called from the button, text typed in the address box is taken first.
    if (fromControl)
        AddressBoxEnter();
    // Nothing starts while control is held or being set up, or when no ZEL is selected.
    if (_control->IsConnected() || _control->IsConnecting() || ZelSelection->currentIndex() < 0) {
        // Nothing started: the buttons show what the session really is.
        if (!_control->IsConnected())
            SetMonitorDown();
        return;
    }
    SetConnectDown();
    SetState(kStateConnecting);
    // The log names the ZEL connected to, even when the box has moved on
    // to another entry by the time control is given up.
    _controlledText = SelectedText();
    _control->Connect(SelectedAddress(), kZelControlPort);
}

void TFormMain::MonitorAction(bool fromControl)
{
    // A connection still being made is just dropped. An established one first offers to save
    // settings, without a Cancel button, then sends end of control before disconnecting.
    if (_control->IsConnecting()) {
        SetState(kStateWaiting);
        SetMonitorDown();
        EnableModeButtonsIfDown();
        _control->Disconnect();
    } else if (_control->IsConnected()) {
        SaveOffer(false);
        SetState(kStateDisconnecting);
        _control->SendEndControl();
        _control->Disconnect();
        EnableModeButtonsIfDown();
        LogLine(QStringLiteral("Disconnected as controller from ") + _controlledText);
    }
    // In every case Monitor ends up checked and the state is waiting.
    SetMonitorDown();
    SetState(kStateWaiting);
    if (fromControl)
        AddressBoxEnter();
}

void TFormMain::OnConnectResult(int error)
{
    // A failed connect falls back to monitoring and shows a task-modal warning; success enables
    // both mode buttons and logs the ZEL text saved at connect time.
    if (error != 0) {
        SetState(kStateWaiting);
        EnableModeButtonsIfDown();
        SetMonitorDown();
        MessageBoxRequest request;
        request.owner = this;
        request.caption = _title + QStringLiteral(" Warning");
        request.text = QStringLiteral("Cannot Connect!");
        request.icon = BoxIcon::Warning;
        request.topmost = true;
        request.taskModal = true;
        ShowMessageBox(request);
        return;
    }
    SetState(kStateConnected);
    EnableModeButtons();
    LogLine(QStringLiteral("Connected as controller to ") + _controlledText);
}

void TFormMain::OnControlError(int code)
{
    // The buttons keep showing Connect while control is still up; otherwise they show Monitor.
    if (_control->IsConnected()) {
        SetConnectDown();
    } else {
        SetMonitorDown();
        EnableModeButtonsIfDown();
    }
    if (code != 0)
        LogLine(SocketErrorText(code));
    SetState(kStateWaiting);
}

void TFormMain::OnControlClosed()
{
    // ZEL ended the control connection (a reset does, and so may ZEL on its
    // own); the client has already let go of it. Unless a new connection is
    // under way by now, the viewer monitors, and the operator is told as
    // when ZEL's data stops.
    if (_control->IsConnected()) {
        SetConnectDown();
    } else {
        SetMonitorDown();
        EnableModeButtonsIfDown();
        SetState(kStateWaiting);
    }
    LogLine(QStringLiteral("Disconnected as controller from ") + _controlledText +
            QStringLiteral(" (closed by ZEL)"));
    // The same notice the watchdog posts when data stops.
    PostMessage(this, WM_NOTICE_ERROR, 12015, 0);
}

void TFormMain::Timer1Timer()
{
    // The watchdog watches live data; a paused replay is no lost ZEL.
    if (Replaying()) {
        _dataState = 0;
        return;
    }
    // State 1 means data arrived since the last tick: it becomes 2 and a keep-alive is sent. State
    // 2 means a whole period without data: the state returns to waiting, control is ended and the
    // notice is posted. State 0 waits for the first data. A loss is therefore found between one
    // and two periods after the last data.
    switch (_dataState) {
    case 2:
        // A whole period without data.
        _dataState = 0;
        SetState(kStateWaiting);
        if (_control->IsConnected()) {
            SetMonitorDown();
            EnableModeButtonsIfDown();
            // A connection still being set up cannot carry the end of control.
            if (!_control->IsConnecting())
                _control->SendEndControl();
            _control->Disconnect();
        }
        PostMessage(this, WM_NOTICE_ERROR, 12015, 0);
        break;
    case 1:
        _dataState = 2;
        if (_control->IsConnected() && !_control->IsConnecting())
            _control->SendKeepAlive();
        break;
    default:
        break;
    }
}

int TFormMain::SaveOffer(bool withCancel)
{
    // Answers No without a box when nothing changed, when not controller or still connecting, or
    // while the save window is already showing.
    if (!_configurationChanged || !_control->IsConnected() || _control->IsConnecting())
        return kIdNo;
    TFormSaveSettings* saveSettings = SaveSettingsWindow();
    if (saveSettings && saveSettings->isVisible())
        return kIdNo;
    MessageBoxRequest request;
    request.owner = this;
    request.caption = _title;
    request.text = LoadStr(12016);
    request.icon = BoxIcon::Question;
    request.buttons = withCancel ? BoxButtons::YesNoCancel : BoxButtons::YesNo;
    request.topmost = true;
    const int answer = ShowMessageBox(request);
    // Yes sends save control 1 and runs the save window modally; the answer is returned so that
    // FormCloseQuery can stop on Cancel.
    if (answer == kIdYes) {
        // From now on the progress window closes by itself.
        if (saveSettings)
            saveSettings->SetClosingSave(true);
        SendSaveControl(1);
        if (saveSettings)
            saveSettings->exec();
    }
    return answer;
}

// ---------------------------------------------------------------- notices and commands

void TFormMain::OnNotice(unsigned message, unsigned stringId)
{
    if (IMessageLog* log = MessageLog()) {
        log->HandleNotice(message, stringId);
        return;
    }
    // Without a message log the notice is only shown, one box per kind at a time.
    const bool error = message == WM_NOTICE_ERROR;
    bool& open = error ? _errorNoticeOpen : _infoNoticeOpen;
    // One box per kind at a time: a second notice of the same kind while its box is open only
    // raises the window and is dropped.
    if (open) {
        raise();
        return;
    }
    open = true;
    MessageBoxRequest request;
    request.owner = this;
    request.caption =
        ApplicationTitle(error ? QStringLiteral(" Error") : QStringLiteral(" Message"));
    request.text = LoadStr(stringId);
    request.icon = error ? BoxIcon::Warning : BoxIcon::Information;
    request.topmost = true;
    request.taskModal = true;
    ShowMessageBox(request);
    open = false;
}

// ---------------------------------------------------------------- replay

void TFormMain::ReplayLog1Click()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.owner = this;
    request.caption = tr("Replay Log");
    request.directory = Options().dataDir;
    request.filter = QStringLiteral("All files (*)");
    request.existingOnly = true;
    const QString path = RunFileDialog(request);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        StartReplay(path);
}

bool TFormMain::StartReplay(const QString& path, QString* reason)
{
    // Only one replay runs at a time; the old one closes first.
    if (_replay)
        CloseReplay();
    auto replay = std::make_unique<ReplaySession>(*_display, Context().windows);
    QString error;
    if (!replay->Open(path, &error)) {
        // When reason is given, the error goes back to the caller and no box is shown.
        if (reason) {
            *reason = error;
            return false;
        }
        MessageBoxRequest request;
        request.owner = this;
        request.caption = _title + QStringLiteral(" Warning");
        request.text = QStringLiteral("Can not replay the log!\n") + error;
        request.icon = BoxIcon::Warning;
        request.topmost = true;
        ShowMessageBox(request);
        return false;
    }

    // Off the network first: control given up, recordings ended, the live
    // display port no longer read into the windows.
    MonitorAction(false);
    for (TFormZelBase* window : Context().windows.Windows())
        if (auto* recorder = dynamic_cast<TFormDiskLogging*>(window))
            if (recorder->CurrentState() != TFormDiskLogging::State::Idle)
                recorder->StopRecording();
    _display->SetLiveInput(false);
    _replay = std::move(replay);
    // The windows show the log alone, as if it were the ZEL selected.
    Context().windows.ResetData();

    ReplaySession* session = _replay.get();
    // The bar follows the session through these signals and is then set once to the session's
    // current values.
    connect(session, &ReplaySession::positionChanged, ReplayBar, &TReplayBar::SetTime);
    connect(session, &ReplaySession::rangeChanged, ReplayBar, &TReplayBar::SetRange);
    connect(session, &ReplaySession::indexProgress, ReplayBar, &TReplayBar::SetProgress);
    connect(session, &ReplaySession::playingChanged, ReplayBar, &TReplayBar::SetPlaying);
    connect(session, &ReplaySession::speedChanged, ReplayBar, &TReplayBar::SetSpeed);
    ReplayBar->SetRange(session->StartTime(), session->EndTime());
    ReplayBar->SetTime(session->StartTime());
    ReplayBar->SetProgress(0, 1, session->IndexComplete());
    ReplayBar->SetSpeed(session->Speed());
    ReplayBar->SetFileName(path);
    ReplayFile->setText(QFileInfo(path).fileName());
    ReplayFile->setToolTip(QDir::toNativeSeparators(path));
    ShowReplayState();
    session->Play();
    return true;
}

void TFormMain::CloseReplay()
{
    if (!_replay)
        return;
    _replay.reset();
    _display->SetLiveInput(true);
    Context().windows.ResetData();
    // 0 stops the watchdog from counting a lost ZEL until live data arrives again.
    _dataState = 0;
    ShowReplayState();
}

void TFormMain::ShowReplayState()
{
    const bool replaying = Replaying();
    // The bar takes its own room: the summary below keeps its size.
    if (ReplayBar->isHidden() == replaying) {
        const int room = ReplayBar->sizeHint().height();
        resize(width(), height() + (replaying ? room : -room));
    }
    ReplayBar->setVisible(replaying);
    ReplayFile->setVisible(replaying);
    ZelSelection->setEnabled(!replaying);
    ToolButtonConnect->setEnabled(!replaying);
    if (Connect1)
        Connect1->setEnabled(!replaying);
    SetState(replaying ? kStateReplay : kStateWaiting);
}
