#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// Choice of the model among those in the configuration options; a double
// click acts as Ok.
class TFormModels : public QDialog
{
    Q_OBJECT

public:
    explicit TFormModels(QWidget* parent = nullptr);

    // The names, with the current one selected (if it is among them).
    void SetModels(const QStringList& names, const QString& current);
    // The selected name; empty when none is selected.
    QString Selected() const;

private:
    QListWidget* _list = nullptr;
};
