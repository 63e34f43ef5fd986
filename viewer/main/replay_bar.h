#pragma once

#include <QToolBar>

#include <span>

class QComboBox;
class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

// The replay speeds offered, in menu order; 0 plays as fast as possible.
struct ReplaySpeed {
    const char* text;
    double factor;
};
std::span<const ReplaySpeed> ReplaySpeeds();
// The place of a factor among ReplaySpeeds(), or -1.
int ReplaySpeedIndex(double factor);

// The controls of a log replay: play/pause, speed, a slider to seek by
// time, the current time, the log's start and end, and the progress of the
// index being built. A bar of the main window rather than a window of its
// own: it lives exactly as long as the replay the main window runs, and it
// cannot be closed while the replay goes on. It only shows and asks; the
// main window's replay session does the work.
class TReplayBar : public QToolBar
{
    Q_OBJECT
public:
    explicit TReplayBar(QWidget* owner);

    // The log's time span (seconds of its time tags); the end grows while
    // the index is built.
    void SetRange(double start, double end);
    void SetTime(double time);
    // Bytes of the file indexed so far; the bar hides once it is all done.
    void SetProgress(quint64 indexed, quint64 size, bool complete);
    void SetPlaying(bool playing);
    void SetSpeed(double factor);
    void SetFileName(const QString& name);

    double Start() const { return _start; }
    double End() const { return _end; }

    // Controls, by objectName.
    QToolButton* ReplayPlay = nullptr;
    QComboBox* ReplaySpeedBox = nullptr;
    QSlider* ReplaySlider = nullptr;
    QLabel* ReplayTime = nullptr;
    QLabel* ReplayStart = nullptr;
    QLabel* ReplayEnd = nullptr;
    QProgressBar* ReplayProgress = nullptr;
    QToolButton* ReplayClose = nullptr;

signals:
    void playRequested(bool play);
    void speedRequested(double factor);
    void seekRequested(double time);
    void closeRequested();

private:
    // Slider steps are milliseconds from the start.
    int Step(double time) const;
    void SliderMoved();

    QAction* _progressItem = nullptr;
    double _start = 0;
    double _end = 0;
    bool _updating = false; // the program moves the slider, not the operator
};

// A log time as the bar shows it.
QString ReplayTimeText(double seconds);
