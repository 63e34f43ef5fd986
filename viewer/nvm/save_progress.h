#pragma once

// The progress of a settings save on ZEL, as the progress window shows it:
// a bar that slows down as it goes, filled by the end of the save (bit 17 of
// "General Status A" falling), a time-out at the 22nd tick, and an immediate
// close when the save fails (bit 18 rising).
class Save_progress
{
public:
    enum Outcome { kRunning, kSucceeded, kTimedOut };
    static constexpr unsigned kSaving = 0x20000;     // bit 17
    static constexpr unsigned kSaveFailed = 0x40000; // bit 18

    void Start();
    // One 1-second tick; the outcome once the bar is done.
    Outcome Tick();
    // A Group 10 arrived; true when the window must close at once.
    bool StatusUpdate(unsigned statusA, unsigned previousA);

    int Position() const { return _position; }
    int Step() const { return _step; }
    bool Finished() const { return _outcome != kRunning; }
    Outcome Result() const { return _outcome; }

private:
    int _position = 0;
    int _step = 14;
    Outcome _outcome = kRunning;
};
