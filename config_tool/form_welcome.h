#pragma once

#include <QDialog>

// The first window of the interactive tool: Next goes on (modal result
// Accepted), Cancel ends the tool.
class TFormWelcome : public QDialog
{
    Q_OBJECT

public:
    explicit TFormWelcome(QWidget* parent = nullptr);
};
