/*
 * Builds the replay tool bar and turns the user's actions on it into signals: play, speed, seek
 * and close. The Set* methods let the owner push the replay's state back without those changes
 * coming out as new requests. The slider counts whole milliseconds from _start; Step turns a time
 * into a slider value and SliderMoved turns it back into a time. _updating is raised around the
 * bar's own slider changes so that valueChanged does not emit a seek for them. A time is placed
 * correctly only after SetRange has stored the _start it is measured from.
 */
#include "replay_bar.h"

#include "zel_util.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Speed choices in combo-box order; the box index is the index into this array. Factor 0.0 is the
// as-fast-as-possible entry. The texts are read as UTF-8.
constexpr ReplaySpeed kSpeeds[] = {
    {"\u00bc\u00d7", 0.25},
    {"\u00bd\u00d7", 0.5},
    {"1\u00d7", 1.0},
    {"2\u00d7", 2.0},
    {"5\u00d7", 5.0},
    {"10\u00d7", 10.0},
    {"As fast as possible", 0.0},
};
// Index of factor 1.0, the box's first selection. It must move if entries are inserted before that
// one.
constexpr int kNormalSpeed = 2;

} // namespace

std::span<const ReplaySpeed> ReplaySpeeds()
{
    return kSpeeds;
}

int ReplaySpeedIndex(double factor)
{
    // Factors are compared exactly, so only values taken from kSpeeds match. Any other value, NaN
    // included, gives -1, and SetSpeed then leaves the box unchanged.
    for (int i = 0; i < static_cast<int>(std::size(kSpeeds)); ++i)
        if (kSpeeds[i].factor == factor)
            return i;
    return -1;
}

QString ReplayTimeText(double seconds)
{
    // NaN means no time is known and shows as empty text.
    if (std::isnan(seconds))
        return QString();
    return Time_text(seconds, false, false).trimmed();
}

TReplayBar::TReplayBar(QWidget* owner) : QToolBar(owner)
{
    setObjectName(QStringLiteral("ReplayBar"));
    setMovable(false);

    ReplayPlay = new QToolButton(this);
    ReplayPlay->setObjectName(QStringLiteral("ReplayPlay"));
    ReplayPlay->setCheckable(true);
    ReplayPlay->setToolTip(tr("Play / Pause"));
    ReplayPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    addWidget(ReplayPlay);

    ReplaySpeedBox = new QComboBox(this);
    ReplaySpeedBox->setObjectName(QStringLiteral("ReplaySpeed"));
    for (const ReplaySpeed& speed : kSpeeds)
        ReplaySpeedBox->addItem(QString::fromUtf8(speed.text));
    ReplaySpeedBox->setCurrentIndex(kNormalSpeed);
    // As wide as the factors; the long entry shows in the open list only.
    ReplaySpeedBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ReplaySpeedBox->setMinimumContentsLength(5);
    addWidget(ReplaySpeedBox);

    ReplayStart = new QLabel(this);
    ReplayStart->setObjectName(QStringLiteral("ReplayStart"));
    addWidget(ReplayStart);
    ReplaySlider = new QSlider(Qt::Horizontal, this);
    ReplaySlider->setObjectName(QStringLiteral("ReplaySlider"));
    ReplaySlider->setMinimumWidth(120);
    ReplaySlider->setRange(0, 0);
    addWidget(ReplaySlider);
    ReplayEnd = new QLabel(this);
    ReplayEnd->setObjectName(QStringLiteral("ReplayEnd"));
    addWidget(ReplayEnd);
    addSeparator();
    ReplayTime = new QLabel(this);
    ReplayTime->setObjectName(QStringLiteral("ReplayTime"));
    // Sized to the width of "0000:00:00" in the label's font, so the bar does not shift as the
    // shown time grows.
    ReplayTime->setMinimumWidth(
        ReplayTime->fontMetrics().horizontalAdvance(QStringLiteral("0000:00:00")));
    addWidget(ReplayTime);

    ReplayProgress = new QProgressBar(this);
    ReplayProgress->setObjectName(QStringLiteral("ReplayProgress"));
    // SetProgress feeds per-mille values; the %p format shows them as a percentage.
    ReplayProgress->setRange(0, 1000);
    ReplayProgress->setMaximumWidth(100);
    ReplayProgress->setFormat(tr("Indexing %p%"));
    // A tool bar hides its widgets through their actions.
    _progressItem = addWidget(ReplayProgress);

    ReplayClose = new QToolButton(this);
    ReplayClose->setObjectName(QStringLiteral("ReplayClose"));
    ReplayClose->setText(tr("Close"));
    ReplayClose->setToolTip(tr("Close the replay and return to live monitoring"));
    ReplayClose->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addWidget(ReplayClose);

    connect(ReplayPlay, &QToolButton::clicked, this,
            [this](bool checked) { emit playRequested(checked); });
    // activated fires only on a user's choice, so SetSpeed's setCurrentIndex never emits
    // speedRequested.
    connect(ReplaySpeedBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(std::size(kSpeeds)))
            emit speedRequested(kSpeeds[index].factor);
    });
    // During a drag only the release seeks, giving one seek per drag.
    connect(ReplaySlider, &QSlider::sliderReleased, this, [this] { SliderMoved(); });
    // Clicks beside the handle and keys move the slider without a drag.
    connect(ReplaySlider, &QSlider::valueChanged, this, [this] {
        // _updating screens out the changes SetRange and SetTime make. isSliderDown screens out
        // drag steps, which the release handles.
        if (!_updating && !ReplaySlider->isSliderDown())
            SliderMoved();
    });
    connect(ReplayClose, &QToolButton::clicked, this, [this] { emit closeRequested(); });
    SetRange(0, 0);
    SetTime(0);
}

int TReplayBar::Step(double time) const
{
    // Rounded milliseconds after _start. Times before _start clamp to 0, and longer spans to the
    // int maximum. Example: _start 100.0 and time 102.3456 give 2345.6, rounded to 2346.
    const double ms = std::round((time - _start) * 1000.0);
    return static_cast<int>(std::clamp(ms, 0.0, double(std::numeric_limits<int>::max())));
}

void TReplayBar::SliderMoved()
{
    // Inverse of Step: slider value 2346 with _start 100.0 seeks to 102.346.
    emit seekRequested(_start + ReplaySlider->value() / 1000.0);
}

void TReplayBar::SetRange(double start, double end)
{
    if (std::isnan(start) || std::isnan(end))
        start = end = 0; // nothing indexed yet
    _start = start;
    // An end before the start collapses to the start, leaving a slider with one position.
    _end = std::max(start, end);
    _updating = true;
    ReplaySlider->setRange(0, Step(_end));
    // One page is a twentieth of the span, at least 1. A 60 s span gives 60000 / 20 = 3000.
    ReplaySlider->setPageStep(std::max(1, Step(_end) / 20));
    _updating = false;
    ReplayStart->setText(ReplayTimeText(_start));
    ReplayEnd->setText(ReplayTimeText(_end));
}

void TReplayBar::SetTime(double time)
{
    ReplayTime->setText(ReplayTimeText(time));
    // The label always updates. The slider is left alone while the user holds it, so incoming
    // times do not pull the handle away during a drag.
    if (std::isnan(time) || ReplaySlider->isSliderDown())
        return;
    _updating = true;
    ReplaySlider->setValue(Step(time));
    _updating = false;
}

void TReplayBar::SetProgress(quint64 indexed, quint64 size, bool complete)
{
    // A size of 0 counts as fully indexed, and indexed is capped at size. Example: 250 of 1000
    // bytes gives 250, shown as 25%.
    const int permille =
        size == 0 ? 1000 : static_cast<int>(std::min<quint64>(indexed, size) * 1000 / size);
    ReplayProgress->setValue(complete ? 1000 : permille);
    // The bar is hidden through the action that addWidget returned.
    _progressItem->setVisible(!complete);
}

void TReplayBar::SetPlaying(bool playing)
{
    // setChecked does not emit clicked, so this never echoes as playRequested.
    ReplayPlay->setChecked(playing);
    ReplayPlay->setIcon(
        style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void TReplayBar::SetSpeed(double factor)
{
    const int index = ReplaySpeedIndex(factor);
    if (index >= 0)
        ReplaySpeedBox->setCurrentIndex(index);
}

void TReplayBar::SetFileName(const QString& name)
{
    setToolTip(name);
}
