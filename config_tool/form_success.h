#pragma once

#include <QDialog>

// Shown after the new configuration was written; its Exit ends the tool.
class TFormSuccess : public QDialog
{
    Q_OBJECT

public:
    explicit TFormSuccess(QWidget* parent = nullptr);
};
