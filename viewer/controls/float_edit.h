#pragma once

#include <QLineEdit>

// The common behaviour of TFloatEdit and TIntEdit: a single-line edit that
// takes only a number and, on leaving, holds it to an inclusive range.
//
// Signals take the place of the owner's events: changed() runs after every
// change of the text once the text has been checked, exited() when the field
// is left with an accepted value. QLineEdit's editingFinished() is not raised
// on leaving; use exited().
class NumericEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool AllowEmpty READ AllowEmpty WRITE SetAllowEmpty)
    Q_PROPERTY(double RangeMin READ RangeMin WRITE SetRangeMin)
    Q_PROPERTY(double RangeMax READ RangeMax WRITE SetRangeMax)
    Q_PROPERTY(bool RangeEnable READ RangeEnable WRITE SetRangeEnable)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE SetAutoSelect)

public:
    bool AllowEmpty() const { return _allowEmpty; }
    void SetAllowEmpty(bool allow) { _allowEmpty = allow; }
    double RangeMin() const { return _rangeMin; }
    void SetRangeMin(double value) { _rangeMin = value; }
    double RangeMax() const { return _rangeMax; }
    void SetRangeMax(double value) { _rangeMax = value; }
    bool RangeEnable() const { return _rangeEnable; }
    void SetRangeEnable(bool enable) { _rangeEnable = enable; }
    // Select the whole text when the field is entered other than by the mouse.
    bool AutoSelect() const { return _autoSelect; }
    void SetAutoSelect(bool select) { _autoSelect = select; }

    // The per-character rule applied to every typed character.
    bool IsValidChar(QChar c) const;
    // The whole-text rule applied after every change.
    bool IsValidText(const QString& text) const;

signals:
    void changed();
    void exited();

protected:
    NumericEdit(bool decimals, QWidget* parent);

    // The three hooks of the edit: a typed character, a changed text, leaving.
    void KeyPress(QKeyEvent* event);
    void Change();
    void DoExit();

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString TextWithoutSelection() const;
    int InsertPosition() const;
    bool SignAllowed() const;
    bool WindowTakesReturn() const;

    const bool _decimals;
    bool _allowEmpty = false;
    double _rangeMin = 0.0;
    double _rangeMax = 0.0;
    bool _rangeEnable = false;
    bool _autoSelect = true;
    // Set between a focus-in and the next focus-out: a control only leaves the
    // field if it had it.
    bool _focused = false;
};

// A numeric edit for decimal numbers.
class TFloatEdit : public NumericEdit
{
    Q_OBJECT

public:
    explicit TFloatEdit(QWidget* parent = nullptr);
};

// A numeric edit for whole numbers; its range bounds are still doubles.
class TIntEdit : public NumericEdit
{
    Q_OBJECT

public:
    explicit TIntEdit(QWidget* parent = nullptr);
};
