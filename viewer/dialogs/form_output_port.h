#pragma once

#include "form_zel_settings.h"
#include "main_window_services.h"

#include <array>

class CMessage30;
class CMessage31;
class CMessage34;
class CMessage35;
class CMessage36;
class CMessage37;
class CMessage38;
class CMessage39;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class TRadioGroup;

// "Input/Output Ports Set-up": ZEL's serial ports (Message 34), what each
// outputs (35 NMEA, 36 binary) and inputs (37/38 base GNSS, 39 auxiliary
// GNSS), and the primary/secondary receivers' ports (30/31) on COM3/COM4.
// A tab is COM + the bit of "Port Mask" (bits 1 to 5); each tab edits one
// entry, kept between tabs. There is no Ok: Apply sends, Close closes.
class TFormOutputPort : public TFormZelSettings, public IBaseModemHandler
{
    Q_OBJECT
public:
    static constexpr int kEntries = 5;

    struct PortEntry {
        int port = 0;
        int baud = 2;
        int parity = 0;
        int dataStop = 2;
        int flow = 0; // 3: the interface is RS422
        int input = 0;
        int output = 0;
        unsigned long nmeaSelect = 0;
        int nmeaRate = 1;
        int binaryRate = 1;
        int formula = 2;
    };
    struct BaseInput {
        int code = 0; // "Input Data Type Port1"
        int datum = 0;
        int line = 0;
    };

    explicit TFormOutputPort(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    bool ResetData(int) override;
    void HandleBase(int base, int port) override;

    int PortCount() const { return _count; }
    const PortEntry& Entry(int index) const { return _entries[static_cast<size_t>(index)]; }
    // Keeps the shown tab's edits in its entry (also done before Apply).
    void SaveTab();

    QTabBar* TabControl1 = nullptr;
    QComboBox* ComboBaud = nullptr;
    QComboBox* ComboParity = nullptr;
    QComboBox* ComboDataBits = nullptr;
    QComboBox* ComboStopBits = nullptr;
    QComboBox* ComboFlow = nullptr;
    QComboBox* ComboInterface = nullptr;
    QComboBox* ComboInput = nullptr;
    QComboBox* ComboOutput = nullptr;
    QGroupBox* GroupBase = nullptr;
    QComboBox* ComboBaseType = nullptr;
    QComboBox* ComboDatum = nullptr;
    TRadioGroup* RadioLine = nullptr;
    QPushButton* ButtonModem = nullptr;
    QGroupBox* GroupAux = nullptr;
    QComboBox* ComboAuxProtocol = nullptr;
    QGroupBox* GroupNmea = nullptr;
    QComboBox* ComboNmeaRate = nullptr;
    QComboBox* ComboTalker = nullptr;
    QListWidget* ListSentences = nullptr;
    QGroupBox* GroupBinary = nullptr;
    QComboBox* ComboBinaryRate = nullptr;
    QComboBox* ComboFormula = nullptr;

protected:
    void SettingsReceived() override;

private:
    PortEntry* Current();
    void ShowTab();
    void RebuildTabs();
    void ReadPorts();
    void ReadOutputs();
    void ReadBases();
    void ReadReceivers();
    void InputChanged(int item);
    void OutputChanged(int item);
    void BaseTypeChanged(int item);
    void AuxChanged(int item);
    void ModemClick();
    void LoadProtocol(PortEntry& entry, int code);
    template <class Message> void SendOutputs(Message& message, int output);
    template <class Message> void SendBase(Message& message, const BaseInput& base);
    template <class Message> void SendReceiver(Message& message, const PortEntry& entry);

    QLabel* _interfaceLabel = nullptr;
    CMessage30* _m30 = nullptr;
    CMessage31* _m31 = nullptr;
    CMessage34* _m34 = nullptr;
    CMessage35* _m35 = nullptr;
    CMessage36* _m36 = nullptr;
    CMessage37* _m37 = nullptr;
    CMessage38* _m38 = nullptr;
    CMessage39* _m39 = nullptr;
    std::array<PortEntry, kEntries> _entries{};
    std::array<BaseInput, 2> _bases{};
    std::array<int, 2> _aux{};
    int _talker = 0;
    int _count = 0;         // ports held by ZEL's Message 34, at most kEntries
    int _mask = -1;         // the mask the tabs were built from
    int _shown = -1;        // the tab whose entry the controls show
    bool _received = false; // a usable Message 34 came
    bool _filling = false;  // controls are being set from the entries
};
