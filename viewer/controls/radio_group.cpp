/*
 * Builds a group box of radio buttons whose ids in a QButtonGroup equal their item positions, so
 * ItemIndex, SetItemIndex and Button use the position directly. The group's idClicked is forwarded
 * as itemClicked, so the signal follows clicks and not SetItemIndex. Place sets each button's
 * geometry by hand, column by column. It runs after construction, after a column change and on
 * each resize.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), _group(new QButtonGroup(this))
{
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("Item%1").arg(i));
        // The id is the item position, which checkedId and button() rely on.
        _group->addButton(button, i);
    }
    connect(_group, &QButtonGroup::idClicked, this, &TRadioGroup::itemClicked);
    Place();
}

int TRadioGroup::ItemIndex() const
{
    // QButtonGroup gives -1 when no button is checked.
    return _group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // button() is null for an unknown id, so -1 and any out-of-range index fall through to
    // unchecking everything.
    if (QAbstractButton* button = _group->button(index)) {
        button->setChecked(true);
        return;
    }
    // Unchecking the checked one needs the group's exclusiveness off.
    _group->setExclusive(false);
    for (QAbstractButton* button : _group->buttons())
        button->setChecked(false);
    _group->setExclusive(true);
}

int TRadioGroup::Count() const
{
    return static_cast<int>(_group->buttons().size());
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton*>(_group->button(index));
}

void TRadioGroup::SetColumns(int columns)
{
    _columns = std::max(1, columns);
    Place();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    Place();
}

void TRadioGroup::Place()
{
    const int count = Count();
    if (count == 0)
        return;
    const int top = 18;
    // Rows are rounded up, and items fill a column before moving on. Example: 5 items in 2 columns
    // give 3 rows, so item 4 goes to column 1, row 1.
    const int rows = (count + _columns - 1) / _columns;
    // At least 18 pixels per row, the button height, so rows never overlap in a short box.
    const int step = std::max(18, (height() - top - 4) / rows);
    const int columnWidth = std::max(20, (width() - 16) / _columns);
    for (int i = 0; i < count; ++i)
        _group->button(i)->setGeometry(10 + i / rows * columnWidth, top + i % rows * step,
                                       columnWidth - 4 * (_columns > 1), 18);
}
