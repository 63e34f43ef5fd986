#pragma once

#include "form_zel_base.h"
#include "save_progress.h"

#include <cstdint>

class QLabel;
class QProgressBar;
class QTimer;

// "Saving Settings...": follows a save of ZEL's settings until Group 10
// reports its end. The bar advances once a second by shrinking steps; the
// end of the save (bit 17 of "General Status A" falling) fills it and the
// next tick reports success; without it the 22nd tick reports a time-out.
// A rising bit 18 closes the window at once. Created at program start,
// shown by the main window's Save Settings (modeless) and by its offer to
// save before leaving control (modal, closing by itself).
//
// The Ok button is the base's buttonClose.
class TFormSaveSettings : public TFormZelBase
{
    Q_OBJECT
public:
    static constexpr int kTickInterval = 1000; // ms, Timer1
    static constexpr int kCloseDelay = 3000;   // ms, Timer2

    explicit TFormSaveSettings(ViewerContext& context, QWidget* owner = nullptr);

    // "General Status A" of a Group 10 and the one before it (main window,
    // every Group 10); ignored while the window is hidden.
    void StatusUpdate(std::uint32_t statusA, std::uint32_t previousA);

    // The closing-save flag: set once a save was started from the offer to
    // save before leaving control, never cleared again. While set, Ok is
    // hidden and the window closes by itself 3 s after the outcome.
    void SetClosingSave(bool on) { _closingSave = on; }
    bool ClosingSave() const { return _closingSave; }

    // The timers' handlers (tests call them directly).
    void Timer1Timer();
    void Timer2Timer();

    const Save_progress& Progress() const { return _progress; }

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LabelSuccess = nullptr;
    QLabel* LabelTimeOut = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    void FormShow() override;
    // Not closed from its frame while the save is being followed.
    bool FormCloseQuery() override;

private:
    Save_progress _progress;
    bool _closingSave = false;
};
