#pragma once

#include "form_zel_settings.h"
#include "logging_groups.h"
#include "window_message.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CData_port_groups;
class CGroup99;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabBar;
class TFormDiskLogging;
class TRadioGroup;

// What the two data-port logging dialogs share: the group check list, the
// rate list by IMU type, the "Log File" box with its buttons, and starting
// a recorder. The flags of the list are kept as a vector, one per item.
class TFormLoggingControl : public TFormZelSettings, public WindowMessageHandler
{
    Q_OBJECT
public:
    // The selection as it would be sent, and the rate selected (hertz).
    std::vector<bool> Checks() const;
    int SelectedRate() const;
    const LoggingGroupList& List() const { return _list; }

    bool HandleWindowMessage(unsigned message, WParam wParam, LParam lParam) override;

    QListWidget* groupSelect = nullptr;
    QComboBox* outputRate = nullptr;
    QGroupBox* LogFileBox = nullptr;
    QLineEdit* filename = nullptr;
    TRadioGroup* openModeControl = nullptr;
    QPushButton* buttonBrowse = nullptr;
    QPushButton* startLogging = nullptr;
    QPushButton* stopLogging = nullptr;
    QPushButton* ButtonPosProc = nullptr; // "Kavrel"
    QPushButton* ButtonDeselect = nullptr;

protected:
    TFormLoggingControl(ViewerContext& context, QWidget* owner, const char* name, bool withGimbal);

    bool event(QEvent* event) override;
    void FormShow() override;

    void SetChecks(const std::vector<bool>& checks);
    // Selects the rate; a rate the list does not offer (ZEL's own) is
    // added, so that the next Ok sends it back unchanged.
    void SelectRate(int hertz);
    // The rate list for the IMU type, rebuilt only when the type changed.
    void RebuildRates();
    // Fills a data-port message: a copy of ZEL's echo (when there is one)
    // with the groups and rate set.
    static void BuildMessage(CData_port_groups& message, const CData_port_groups* echo,
                             const std::vector<unsigned short>& groups, int rate);
    // Flags and rate from ZEL's message.
    std::vector<bool> ChecksOf(const CData_port_groups& message) const;

    // Starts the recorder with the file box's name and mode; shows the
    // refusals. True when started.
    bool StartRecorder(TFormDiskLogging& recorder, unsigned short port, bool datagrams);
    // The log-file controls for an idle (or recording) recorder.
    void ShowRecording(bool recording);

    // Operator actions on the list (the current tab's flags changed).
    virtual void SelectionEdited() {}
    // A recorder stopped (WM_LOG_CLOSED).
    virtual void RecorderClosed() = 0;

    bool _allDiagnostics = false;
    bool _filling = false;

private:
    void groupSelectClickCheck(QListWidgetItem* item);
    void ButtonPosProcClick();
    void ButtonDeselectClick();
    void buttonBrowseClick();

    LoggingGroupList _list;
    int _ratesImuType = -1;
};

// "Ethernet Real-Time Output Control": Messages 52 ("Real Time 1") and 62
// ("Real Time 2") on two tabs, and the recorders of ports 5602 and 5606.
// Each tab keeps its own selection; a tab whose message ZEL has not reported
// is not sent, so applying one tab does not clear the other on ZEL.
class TFormEthernetLogging : public TFormLoggingControl
{
    Q_OBJECT
public:
    static constexpr int kTabs = 2;

    struct RealTimeConfig {
        bool allDiagnostics = false;
        int rate = 0; // hertz; 0: the list's first
        int openMode = 0;
        QString fileName = QStringLiteral("Default");
        bool fileControlsEnabled = true;
        bool stopEnabled = false;
        std::vector<bool> checks;
        bool edited = false; // by the operator since the last Apply or echo
    };

    explicit TFormEthernetLogging(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormEthernetLogging() override;

    bool ApplySettings() override;
    int GroupReceived(int) override;
    bool ResetData(int) override;

    void SelectTab(int index);
    int CurrentTab() const;
    const RealTimeConfig& TabState(int tab) const { return _tabs[static_cast<size_t>(tab)]; }
    TFormDiskLogging* Recorder(int tab) const { return _recorders[static_cast<size_t>(tab)]; }
    // Group 99 says ZEL sends its data ports by UDP.
    bool DatagramMode() const { return _datagramMode; }

    void StartLoggingClick();
    void StopLoggingClick();

    QTabBar* TabControl1 = nullptr;

protected:
    void SettingsReceived() override;
    void FormShow() override;
    void SelectionEdited() override;
    void RecorderClosed() override;

private:
    void SaveTab(int tab);
    void LoadTab(int tab);

    std::array<RealTimeConfig, kTabs> _tabs;
    std::array<TFormDiskLogging*, kTabs> _recorders{};
    CData_port_groups* _messages[kTabs] = {};
    CGroup99* _group99 = nullptr;
    bool _datagramMode = false;
    int _shownTab = 0;
};

// "Ethernet Logging Control": Message 61 and the recorder of port 5603 (TCP).
// Asks to add the groups post-processing needs before sending.
class TFormEthernetLogging2 : public TFormLoggingControl
{
    Q_OBJECT
public:
    explicit TFormEthernetLogging2(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormEthernetLogging2() override;

    bool ApplySettings() override;
    TFormDiskLogging* Recorder() const { return _recorder; }

    void StartLoggingClick();
    void StopLoggingClick();

protected:
    void SettingsReceived() override;
    void FormShow() override;
    void RecorderClosed() override;

private:
    TFormDiskLogging* _recorder = nullptr;
    CData_port_groups* _message = nullptr;
};
