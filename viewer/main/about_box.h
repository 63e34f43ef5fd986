#pragma once

#include <QDialog>

class QLabel;

// Help > About: the program's version values (product name, comments,
// version, part number, company, copyright).
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Version = nullptr;
    QLabel* PartNumber = nullptr;
    QLabel* Company = nullptr;
    QLabel* Copyright = nullptr;
};

// The version values of the viewer by their names ("ProductName",
// "Comments", "ProductVersion", "PartNumber", "CompanyName",
// "LegalCopyright"); empty for a value the program does not carry.
QString ViewerVersionValue(const QString& name);
