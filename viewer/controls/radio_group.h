#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons, one per item, laid out in columns (one
// unless set), filled column by column; ItemIndex is the checked item, -1
// when none is.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex NOTIFY itemClicked)

public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // -1 (or a position outside the items) unchecks every item.
    void SetItemIndex(int index);
    int Count() const;
    QRadioButton* Button(int index) const;
    void SetColumns(int columns);

signals:
    // The operator checked an item.
    void itemClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Place();

    QButtonGroup* _group;
    int _columns = 1;
};
