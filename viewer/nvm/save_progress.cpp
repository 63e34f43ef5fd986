/*
 * Moves the save bar by a shrinking step and decides the outcome.
 */
#include "save_progress.h"

void Save_progress::Start()
{
    _position = 0;
    _step = 14;
    _outcome = kRunning;
}

Save_progress::Outcome Save_progress::Tick()
{
    if (_outcome != kRunning)
        return _outcome;
    // Steps fall 13, 12 and so on to 1, then stay at 1. The bar is at 91 after 13 ticks and 99
    // after 21, so the 22nd tick times out.
    if (_step > 1)
        --_step;
    if (_position >= 100) {
        _outcome = kSucceeded; // the save ended: the status update filled the bar
    } else if (_position + _step < 100) {
        _position += _step;
    } else {
        _position = 100;
        _outcome = kTimedOut;
    }
    return _outcome;
}

bool Save_progress::StatusUpdate(unsigned statusA, unsigned previousA)
{
    if ((statusA & kSaveFailed) && !(previousA & kSaveFailed))
        return true;
    if ((previousA & kSaving) && !(statusA & kSaving))
        _position = 100;
    return false;
}
