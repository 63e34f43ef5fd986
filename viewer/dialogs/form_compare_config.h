#pragma once

#include "form_zel_view.h"
#include "record_diff.h"

#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

// Compares a configuration file (.nvm) with the settings the selected ZEL
// echoes (the messages of the registry it has received) and lists every
// field that differs, read-only. The list follows ZEL's echoes while the
// window is open; the file is read once when chosen.
class TFormCompareConfig : public TFormZelView
{
    Q_OBJECT
public:
    enum Column { kMessage, kField, kFileValue, kZelValue };

    explicit TFormCompareConfig(ViewerContext& context, QWidget* owner = nullptr);

    int MessageReceived(int) override;
    bool ResetData(int value) override;

    // Reads a configuration file's settings messages and compares them;
    // false (and the reason shown) when it cannot be read or holds none.
    bool OpenFile(const QString& path);
    // Compares the file read last with ZEL's echoes as they stand.
    void Compare();

    QPushButton* buttonOpen = nullptr;
    QPushButton* buttonCompare = nullptr;
    QLabel* LabelFile = nullptr;
    QLabel* LabelSummary = nullptr;
    QTreeWidget* ListDifferences = nullptr;

protected:
    void SetDesignClientSize(int width, int height) override;
    void FormShow() override;
    void PaintFrame() override;

private:
    void OpenClick();

    RecordSet _file;
    QString _path;
    bool _asked = false; // the first show asks for a file once
};
