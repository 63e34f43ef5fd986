#pragma once

#include <QObject>

#include <atomic>
#include <thread>

// Runs one function on its own thread: the function, the object it works for
// and an integer argument. It starts running when created; its owner frees
// it, which waits for the function to return.
class TSimpleThread
{
public:
    using Function = void (*)(QObject* form, int argument);

    TSimpleThread(Function function, QObject* form, int argument);
    ~TSimpleThread();
    TSimpleThread(const TSimpleThread&) = delete;
    TSimpleThread& operator=(const TSimpleThread&) = delete;

    bool Finished() const { return _finished; }

private:
    void Execute();

    Function _function;
    QObject* _form;
    int _argument;
    std::atomic<bool> _finished{false};
    std::thread _thread; // last: starts once the fields above are set
};
