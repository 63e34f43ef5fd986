/*
 * Runs the function once on a thread started at construction; destruction joins it.
 */
#include "simple_thread.h"

TSimpleThread::TSimpleThread(Function function, QObject* form, int argument)
    : _function(function), _form(form), _argument(argument), _thread(&TSimpleThread::Execute, this)
{
}

TSimpleThread::~TSimpleThread()
{
    if (_thread.joinable())
        _thread.join();
}

void TSimpleThread::Execute()
{
    _function(_form, _argument);
    // Read through Finished() from other threads; set only after the function returns.
    _finished = true;
}
