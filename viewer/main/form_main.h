#pragma once

#include "form_zel_view.h"
#include "main_window_services.h"
#include "window_holder.h"
#include "window_message.h"
#include "window_registry.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <map>
#include <memory>

class CGroup1;
class CGroup10;
class CMessage34;
class CMessage37;
class CMessage38;
class CMessage50;
class CMessage56;
class CSocket_control;
class CSocket_display;
class IMessageLog;
class ReplaySession;
class TFormSaveSettings;
class TReplayBar;
struct MainMenuItem;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

// The connection states shown in status panel 4.
enum EConnection_state_text : unsigned {
    kStateMonitor = 12040,
    kStateWaiting = 12041,
    kStateConnected = 12042,
    kStateConnecting = 12043,
    kStateDisconnecting = 12044,
    kStateReplay = 12045, // a log is replayed instead
};

// The system's short date format with a four-digit year: "yy" becomes
// "yyyy" unless the format already has "yyyy".
QString FourDigitYearFormat(const QString& format);

// The viewer's main window: it owns the display-port receiver and the
// control-port client, lists the ZEL systems heard, selects one, takes and
// gives up control, shows the date, times and connection state in the
// status bar, runs the 10-second data watchdog and keep-alive, sends the
// operator's commands to ZEL, saves and loads configuration files, and opens
// every other window from its menus (laid out by main_menu_tree.h, an item
// for each window the window registry has).
class TFormMain : public TFormZelView, public WindowMessageHandler, public ISelectedZel
{
    Q_OBJECT
public:
    static constexpr int kMaxZels = 32;
    static constexpr int kTimerInterval = 10000; // ms
    // The default of the System access code (settings value
    // YEV/Viewer/SystemAccessCode).
    static constexpr std::uint32_t kDefaultSystemAccessCode = 0x5E27B06D;

    TFormMain(ViewerContext& context, const WindowRegistry& registry, QWidget* owner = nullptr);
    ~TFormMain() override;

    // Creates the registered start-up windows in their order (program
    // start, right after the main window).
    void CreateStartupWindows();

    int GroupReceived(int) override;
    int MessageReceived(int) override;
    bool ResetData(int) override;

    QString ModeText() const;
    void SelectZel(std::uint32_t address);
    // No ZEL while a log is replayed: the recorders connect to nothing.
    std::uint32_t SelectedZelAddress() const override
    {
        return Replaying() ? 0 : SelectedAddress();
    }

    // The operator's actions. fromControl: started by the tool button or
    // the Tools menu (a typed address is taken first), not by SelectZel.
    void ConnectAction(bool fromControl = true);
    void MonitorAction(bool fromControl = true);
    // The address box's Enter: true when an address was found and selected.
    bool AddressBoxEnter();
    // Puts the program's other visible windows in front of the main window.
    void SendToBack();
    // Opens Settings > Installation as if chosen from the menu bar.
    void OpenInstallationMenu();
    // The desktop session ends: close without any question.
    void EndSession();
    // Timer1's tick (every 10 seconds).
    void Timer1Timer();
    // The offer to save ZEL's settings before leaving control; the answer
    // (kIdNo when not asked).
    int SaveOffer(bool withCancel);

    // The operator's commands (menu items and tool buttons). Commands to
    // ZEL send nothing while the viewer is not connected.
    void StandbyClick();
    void NavigateClick();
    void CalibrationStart1Click();
    void CalibrationStop1Click();
    void CalibrationForce1Click();
    void CalibrationSuspend1Click();
    void SaveSettings1Click();
    void UserSettings1Click();
    void FactoryDefault1Click();
    void ConfigureGNSS1Click();
    void ResetGNSS1Click();
    void ResetDAHS1Click();
    void Reset1Click();
    void Shutdown1Click();
    void SaveZelConfig1Click();
    void LoadZelConfig1Click();
    void SaveMessageLog1Click();
    void Exit1Click();
    void ReplayLog1Click();
    void Connect1Click();
    void Monitor1Click();
    void About1Click();
    void HandleBase1Click() { HandleBase(1); }
    void HandleBase2Click() { HandleBase(2); }
    // A menu opens: its items are enabled (and checked) for the state now.
    void File1Click();
    void Settings1Click();
    void Tools1Click();

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

    // Replays a recorded log through the windows instead of the live display
    // port (a replay running is replaced). While it runs the viewer is no
    // controller and sends nothing to any ZEL. False when the file cannot
    // be read: the reason goes to `error` when given, else to a warning box.
    bool StartReplay(const QString& path, QString* error = nullptr);
    // Back to live monitoring.
    void CloseReplay();
    bool Replaying() const { return _replay != nullptr; }
    ReplaySession* Replay() const { return _replay.get(); }

    // State, for the windows and for tests.
    QString PanelText(int panel) const;
    CSocket_display* DisplayReceiver() const { return _display; }
    CSocket_control* ControlClient() const { return _control; }
    int DataState() const { return _dataState; }
    bool ConfigurationChanged() const { return _configurationChanged; }
    bool ShutdownRequested() const { return _shutdownRequested; }
    void SetShutdownRequested(bool requested) { _shutdownRequested = requested; }
    const QVector<std::uint32_t>& Addresses() const { return _addresses; }
    int BasePort(int base) const { return base == 1 ? _base1Port : _base2Port; }
    const QString& Title() const { return _title; }
    // The window of a registry entry, created now if it is a first-use
    // window; null when the entry or its window does not exist.
    TFormZelBase* WindowOf(const QString& name);
    // Opens a registered window as its menu item does: on a tab (page >= 0,
    // when the window offers IPageSelect), with its catalogue groups put on
    // ZEL's display port first (RequestDisplayGroup: only while controller
    // and once ZEL's own selection has arrived), then shown as the catalogue
    // says.
    Q_INVOKABLE void OpenWindow(const QString& name, int page = -1);
    IMessageLog* MessageLog() const;
    // The progress window of a settings save, when it exists.
    TFormSaveSettings* SaveSettingsWindow() const;
    // A menu item by its objectName (window items: "Menu" + window name).
    QAction* MenuItem(const QString& name) const;

    // Controls, named as in the window design.
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButtonExit = nullptr;
    QToolButton* ToolButtonStandby = nullptr;
    QToolButton* ToolButtonNavigate = nullptr;
    QToolButton* ToolButtonScsiLog = nullptr;
    QToolButton* ToolButtonModemBase1 = nullptr;
    QToolButton* ToolButtonModemBase2 = nullptr;
    QComboBox* ZelSelection = nullptr;
    QToolButton* ToolButtonConnect = nullptr;
    QToolButton* ToolButtonMonitor = nullptr;
    QToolButton* SpeedButtonDiagnostics = nullptr;
    QWidget* ClientArea = nullptr; // the variant's summary display goes here
    QStatusBar* StatusBar1 = nullptr;
    QTimer* Timer1 = nullptr;
    TReplayBar* ReplayBar = nullptr; // shown while a log is replayed
    QLabel* ReplayFile = nullptr;    // the replayed file's name, in the status bar

    // Menu items of the main window's own commands (the window items are
    // found by their window name: "Menu" + name; see main_menu_tree.h).
    QAction* SaveZelConfig1 = nullptr;
    QAction* LoadZelConfig1 = nullptr;
    QAction* SaveMessageLog1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Standby1 = nullptr;
    QAction* Navigate1 = nullptr; // its data: the reported navigation mode
    QAction* CalibrationStart1 = nullptr;
    QAction* CalibrationStop1 = nullptr;
    QAction* CalibrationForce1 = nullptr;
    QAction* CalibrationSuspend1 = nullptr;
    QAction* SaveSettings1 = nullptr;
    QAction* UserSettings1 = nullptr;
    QAction* FactoryDefault1 = nullptr;
    QAction* Connect1 = nullptr;
    QAction* Monitor1 = nullptr;
    QAction* ToolsSeparator1 = nullptr;
    QAction* ConfigureGNSS1 = nullptr;
    QAction* ResetGNSS1 = nullptr;
    QAction* ResetDAHS1 = nullptr;
    QAction* Reset1 = nullptr;
    QAction* Shutdown1 = nullptr;
    QAction* About1 = nullptr;
    // Sub-menus whose state the rules set.
    QMenu* DahsCalibrationControl1 = nullptr;
    QMenu* RestoreSettings1 = nullptr;
    // Right-click on the main window.
    QMenu* PopupMenu1 = nullptr;
    QAction* SendToBack1 = nullptr;
    QAction* Installation1 = nullptr;
    QMenu* Menu(const QString& topLevel) const;

signals:
    void closed();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    void FormResize() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The panel's text on the next frame (PanelText tells it at once).
    void SetPanelText(int panel, const QString& text);
    void PaintFrame() override;
    // While a log is replayed the panel says so whatever the state.
    void SetState(unsigned stateId)
    {
        SetPanelText(4, LoadState(Replaying() ? unsigned(kStateReplay) : stateId));
    }
    static QString LoadState(unsigned stateId);
    void SetPanel3Mode(int mode) { _panel3Mode = mode; }
    // Adds an item to the menus: levels as in a menu tree path.
    QAction* AddMenuItem(const QString& path, int order, bool separatorBefore = false);
    // The order of an existing item (by objectName), so that an item added
    // later can go right after it: AddMenuItem(path, MenuOrderOf("Shutdown1") + 1).
    int MenuOrderOf(const QString& name) const;
    // Applies the menu layout (TFormMain's own, or the variant's once the
    // options name one) and System mode: items hidden, renamed, enabled;
    // a sub-menu or menu without a visible item is hidden.
    void UpdateMenuVisibility();

    const WindowRegistry& _registry;

private:
    void BuildToolBar();
    void BuildStatusBar();
    void BuildMenus();
    void BuildMenuItem(const MainMenuItem& item, int order);
    void BuildPopupMenu();
    void BuildReplayBar();
    void ShowReplayState();
    QMenu* SubMenu(QMenu* parent, const QString& text, int order);
    void HandleBase(int base);
    // A command to ZEL after its Yes/No question (caption: the title).
    bool Confirm(unsigned stringId);
    int SendControl90(unsigned short control);
    int SendCalibration(unsigned char control);
    int SendSaveControl(unsigned char control);
    QMenu* InstallationMenu() const;
    void ReadSettings();
    void WriteSettings();
    void AddressOfSource(std::uint32_t address);
    int AppendAddress(std::uint32_t address);
    QString SelectedText() const;
    std::uint32_t SelectedAddress() const;
    void EnableModeButtonsIfDown();
    void EnableModeButtons();
    void SetMonitorDown();
    void SetConnectDown();
    void OnConnectResult(int error);
    void OnControlError(int code);
    void OnControlClosed();
    void OnNotice(unsigned message, unsigned stringId);
    void LogLine(const QString& line);
    void UpdateAppTitle();
    void ScaleStatusPanels();
    static void FixPanelHeight(QLabel* panel);

    // Fields of the window, in the order the design gives them.
    bool _promptForLog = true;
    QString _title;
    bool _shutdownRequested = false;
    QVector<std::uint32_t> _addresses;
    int _dataState = 0;
    std::uint32_t _lastStatus = 0;
    bool _configurationChanged = false;
    int _panelReferenceWidth = 0;
    std::vector<int> _panelWidths;
    int _panel3Mode = 0;
    int _acknowledgeSkip = 0;
    int _base1Port = 3;
    int _base2Port = 3;

    QString _controlledText;        // the entry control was taken of
    std::uint32_t _systemValue = 0; // settings value System as read
    bool _errorNoticeOpen = false;
    bool _infoNoticeOpen = false;

    CGroup10* _group10 = nullptr;
    CGroup1* _group1 = nullptr;
    CMessage50* _message50 = nullptr;
    CMessage56* _message56 = nullptr;
    CMessage37* _message37 = nullptr;
    CMessage38* _message38 = nullptr;
    CMessage34* _message34 = nullptr;

    CSocket_display* _display = nullptr;
    CSocket_control* _control = nullptr;
    QButtonGroup* _modeButtons = nullptr;
    QButtonGroup* _sessionButtons = nullptr;
    QLabel* _panels[5] = {};
    QString _panelTexts[5]; // painted per frame
    // Group 1's distance tag, for the third panel on the next frame.
    struct {
        bool due = false;
        bool known = false;
        double tag = 0;
        int type = 0;
    } _distance;
    std::map<QString, QMenu*> _topMenus;
    std::map<QString, std::unique_ptr<TWindowHolder>> _holders;
    // The items built from the menu tree, with their row.
    std::vector<std::pair<const MainMenuItem*, QAction*>> _treeItems;
    std::unique_ptr<ReplaySession> _replay;
};
