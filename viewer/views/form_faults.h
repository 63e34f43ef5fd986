#pragma once

#include "form_zel_view.h"
#include "gps_data.h"

#include <QString>

#include <array>
#include <vector>

class CGroup4;
class CGroup99;
class CGroup_fdir;
class CLed_image;
class CMessage34;
class CMessage37;
class CMessage38;
class QGroupBox;
class QLabel;
class QTabWidget;
class TImageList;

// One entry of a lamp table: the lamp "CLed_image<number>" shows whether
// the word masked by `mask` is non-zero (inverted tables: zero).
struct FaultLamp {
    unsigned number;
    unsigned mask;
};

// "Fault Detection": every fault and status bit ZEL reports as a lamp, on
// tabs by subsystem, driven by tables of lamps and masks; tabs and boxes
// follow the IMU and the receivers fitted. Created at start.
//
// Model per record: each group or message updates the window's state (lamp
// states, tabs, captions, the receiver fault latches); the frame puts it on
// screen. The receiver fault latches hold while the program runs with one
// ZEL and are cleared when another is selected.
class TFormFaults : public TFormZelView
{
    Q_OBJECT
public:
    explicit TFormFaults(ViewerContext& context, QWidget* owner = nullptr);

    int GroupReceived(int) override;
    int MessageReceived(int) override;
    bool AcceptsMessages() override { return true; }
    bool ResetData(int argument) override;

    CLed_image* Lamp(unsigned number) const;
    QTabWidget* PageControl1 = nullptr;
    QLabel* Level1ImuFailures = nullptr;

    // Tab pages, in order.
    enum Tab { kGeneral, kLn200, kHg1700, kCorrections, kPrimary, kSecondary, kTabCount };

protected:
    void PaintFrame() override;

private:
    static constexpr unsigned kLampCount = 200;

    struct Receiver {
        bool shown = false;
        QString tabCaption;
        int box = 0; // 1 or 2: which status box is shown
        QString StatusText[2];
        bool fault = false; // latched
    };
    struct Model {
        std::array<bool, kLampCount> lamps{};
        QString imuFailures = QStringLiteral("0");
        bool generalFault = false;
        int imuTab = -1; // kLn200, kHg1700 or -1: both hidden
        QString imuTabCaption;
        std::array<QString, 16> boxCaption; // by box, with their status words
        bool imuDisabled = false;
        bool primaryDisabled = false;
        Receiver receivers[2];
        bool base1Port = false, base2Port = false, base1InUse = false, base2InUse = false;
        bool baseLampsEnabled = true;
        bool dahsShown = true;
        bool activateGeneral = false;
    };

    bool Apply(const FaultLamp* table, unsigned word, bool inverted);
    void ApplyFdir();
    void ApplyImu();
    void ApplyReceiver(int which);
    void Build();
    QGroupBox* BoxNamed(const char* name) const;
    void SetBoxEnabled(const char* name, bool enabled);
    void SetMarker(int tab, bool fault);

    CGroup_fdir* _group10 = nullptr;
    CGroup3* _group3 = nullptr;
    CGroup4* _group4 = nullptr;
    CGroup11* _group11 = nullptr;
    // The receivers' groups laid out by their satellite counts: the fields
    // after the satellites move with the count.
    CGroup3 _primaryLaidOut;
    CGroup11 _secondaryLaidOut;
    CGroup99* _group99 = nullptr;
    CMessage34* _message34 = nullptr;
    CMessage37* _message37 = nullptr;
    CMessage38* _message38 = nullptr;

    TImageList* _images = nullptr;
    std::array<CLed_image*, kLampCount> _lamps{};
    std::array<QLabel*, kLampCount> _captions{};
    Model _model;
    bool _basePainted = true;
};

// The text of a receiver status byte: "Doing position fixes", ...,
// "Unknown: n".
QString Receiver_status_text(unsigned value);
// A box caption with a status word: the caption up to its first ":" (one
// appended when there is none) and the word in `format` (" 0x%4.4X").
QString Status_caption(const QString& caption, unsigned word, const char* format);
