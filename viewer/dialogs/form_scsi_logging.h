#pragma once

#include "form_zel_settings.h"
#include "logging_groups.h"

#include <QString>

#include <memory>
#include <vector>

class CGroup4;
class CGroup8;
class CGroup_fdir;
class CMessage53;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

// "Removable Media Logging Control": the groups, rate, Auto Log and file
// name ZEL records on its own medium (Message 53), Start and Stop, and the
// medium's figures (Groups 8 and 10). Ok and Apply never start or stop
// logging: they send what ZEL is doing already. After Start or Stop the
// buttons ignore the next five Group 10 records, which may still show the
// state from before ZEL acted.
class TFormScsiLogging : public TFormZelSettings
{
    Q_OBJECT
public:
    static constexpr int kBusyUpdates = 5;
    static constexpr int kFileNameLength = 32; // "File Name Base"

    explicit TFormScsiLogging(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormScsiLogging() override;

    bool ApplySettings() override;
    int GroupReceived(int) override;
    bool ResetData(int) override;

    // Why a file name cannot be sent, or empty when it can: at most the
    // field's characters, letters, digits, '_', '-' and '.', no "..".
    static QString FileNameProblem(const QString& name);

    int BusyCountdown() const { return _busy; }

    QListWidget* groupSelect = nullptr;
    QComboBox* outputRate = nullptr;
    QCheckBox* autoLog = nullptr;
    QLineEdit* filename = nullptr;
    QPushButton* startLogging = nullptr;
    QPushButton* stopLogging = nullptr;
    QPushButton* ButtonPosProc = nullptr;  // "Kavrel"
    QPushButton* ButtonDeselect = nullptr; // "Deselect All"
    QLabel* bytesLogged = nullptr;
    QLabel* bytesRemaining = nullptr;
    QLabel* timeRemaining = nullptr;
    QLabel* LoggingStatus = nullptr;

protected:
    void FormShow() override;
    void SettingsReceived() override;

private:
    enum class Pressed { OkOrApply, Start, Stop };

    bool Apply(Pressed pressed);
    void StartStopClick(Pressed pressed);
    void SetRunning(bool running); // Stop enabled exactly while ZEL logs
    std::vector<bool> Checks() const;
    void SetChecks(const std::vector<bool>& checks);
    void GroupClicked(int row);
    void FillRates();
    void SelectRate(int hertz);
    QString ImuItemText(unsigned code) const;

    std::unique_ptr<LoggingGroupList> _list;
    CMessage53* _message = nullptr;
    CGroup4* _group4 = nullptr;
    CGroup8* _group8 = nullptr;
    CGroup_fdir* _group10 = nullptr;
    int _busy = 0;
    unsigned _dataRate = 255; // Group 4's "Data Rate" code last seen
    int _ratesImuType = -1;   // the IMU type the rate list was built for
    bool _allDiagnostics = false;
    bool _filling = false; // check marks set by the dialog, not clicked
};
