#pragma once

#include "controls_types.h"
#include "float_edit.h"

#include <QWidget>

class QToolButton;

// A pair of up and down arrows. It keeps no position of its own: each press
// (repeated while held) only announces the proposed change, +1 or -1.
class UpDownArrows : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ArrowKeys READ ArrowKeys WRITE SetArrowKeys)

public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    // The up and down keys in the linked edit work the arrows.
    bool ArrowKeys() const { return _arrowKeys; }
    void SetArrowKeys(bool on) { _arrowKeys = on; }

    QToolButton* UpButton() const { return _up; }
    QToolButton* DownButton() const { return _down; }

signals:
    void changing(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* _up;
    QToolButton* _down;
    bool _arrowKeys = true;
};

// A TFloatEdit with arrows at its right edge that step the value by Increment.
class TSpinFloatEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool RangeEnable READ RangeEnable WRITE SetRangeEnable)
    Q_PROPERTY(double RangeMin READ RangeMin WRITE SetRangeMin)
    Q_PROPERTY(double RangeMax READ RangeMax WRITE SetRangeMax)
    Q_PROPERTY(QString Text READ GetText WRITE SetText)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(ZelControls::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool ArrowKeys READ ArrowKeys WRITE SetArrowKeys)
    Q_PROPERTY(int WidthUpDown READ WidthUpDown WRITE SetWidthUpDown)

public:
    enum UpDownDirection { Up, Down };
    Q_ENUM(UpDownDirection)

    explicit TSpinFloatEdit(QWidget* parent = nullptr);

    TFloatEdit* EditPart() const { return _edit; }
    UpDownArrows* Arrows() const { return _arrows; }

    double Increment() const { return _increment; }
    void SetIncrement(double increment) { _increment = increment; }

    bool RangeEnable() const { return _edit->RangeEnable(); }
    void SetRangeEnable(bool enable) { _edit->SetRangeEnable(enable); }
    double RangeMin() const { return _edit->RangeMin(); }
    void SetRangeMin(double value) { _edit->SetRangeMin(value); }
    double RangeMax() const { return _edit->RangeMax(); }
    void SetRangeMax(double value) { _edit->SetRangeMax(value); }
    QString GetText() const { return _edit->text(); }
    void SetText(const QString& text) { _edit->setText(text); }
    bool AutoSelect() const { return _edit->AutoSelect(); }
    void SetAutoSelect(bool select) { _edit->SetAutoSelect(select); }
    bool ReadOnly() const { return _edit->isReadOnly(); }
    void SetReadOnly(bool readOnly) { _edit->setReadOnly(readOnly); }
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    QColor Color() const;
    void SetColor(const QColor& color);
    ZelControls::TBorderStyle BorderStyle() const;
    // Only none and single are taken; any other value is ignored.
    void SetBorderStyle(int style);
    bool ArrowKeys() const { return _arrows->ArrowKeys(); }
    void SetArrowKeys(bool on) { _arrows->SetArrowKeys(on); }

    int WidthUpDown() const { return _widthUpDown; }
    // Ignored when wider than the whole control.
    void SetWidthUpDown(int width);
    // Ignored when narrower than the arrows.
    void SetWidth(int width);

    // One step of the value, up or down.
    void UpDownChanging(UpDownDirection direction);

    QSize sizeHint() const override { return {120, 24}; }

signals:
    // Raised before each step; a receiver that clears *allowChange cancels it.
    void changing(TSpinFloatEdit::UpDownDirection direction, bool* allowChange);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArrowsChanging(int delta);
    void LayoutParts();

    TFloatEdit* _edit;
    UpDownArrows* _arrows;
    double _increment = 1.0;
    int _widthUpDown = 19;
};
