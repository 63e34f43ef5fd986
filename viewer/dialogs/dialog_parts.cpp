/*
 * Builds the labels and numeric edits of dialog layouts and ties the numeric edits to the ranges
 * of their binding rows. Each Make function creates the control as a child of the parent, which
 * then owns it, gives it its name, geometry and starting text, and returns it. ApplyRowRanges must
 * run after the controls exist, because it finds them by objectName among the window's children.
 */
#include "dialog_parts.h"

#include "float_edit.h"
#include "spin_float_edit.h"

#include <QLabel>

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const char* name)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

TFloatEdit* MakeFloatEdit(QWidget* parent, const char* name, const QRect& geometry,
                          const QString& text)
{
    auto* edit = new TFloatEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->setText(text);
    edit->SetAutoSelect(false);
    return edit;
}

TIntEdit* MakeIntEdit(QWidget* parent, const char* name, const QRect& geometry, const QString& text)
{
    auto* edit = new TIntEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->setText(text);
    edit->SetAutoSelect(false);
    return edit;
}

TSpinFloatEdit* MakeSpinEdit(QWidget* parent, const char* name, const QRect& geometry,
                             double increment, const QString& text)
{
    auto* edit = new TSpinFloatEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    edit->SetIncrement(increment);
    edit->SetText(text);
    return edit;
}

void ApplyRowRanges(QWidget& window, std::span<const MessageRow> rows)
{
    for (const MessageRow& row : rows) {
        // Only Number rows with ranged set carry limits; the controls of all other rows are left
        // without a range.
        if (row.kind != BoundKind::Number || !row.ranged)
            continue;
        QWidget* control = window.findChild<QWidget*>(QLatin1String(row.control));
        // A row whose control is missing or of another kind is skipped, because both casts then
        // return null.
        if (auto* edit = qobject_cast<NumericEdit*>(control)) {
            edit->SetRangeMin(row.min);
            edit->SetRangeMax(row.max);
            edit->SetRangeEnable(true);
        } else if (auto* spin = qobject_cast<TSpinFloatEdit*>(control)) {
            spin->SetRangeMin(row.min);
            spin->SetRangeMax(row.max);
            spin->SetRangeEnable(true);
        }
    }
}
