/*
 * Builds the About dialog from the program's fixed version values. ViewerVersionValue maps a value
 * name to its text. TAboutBox creates one label per value, replaces the label's design text when a
 * value exists, and lays the labels out beside the program icon with an OK button.
 */
#include "about_box.h"

#include "version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

QString ViewerVersionValue(const QString& name)
{
    if (name == QLatin1String("ProductName"))
        return QStringLiteral("VY-ZELView");
    if (name == QLatin1String("Comments"))
        return QStringLiteral("Viewer and controller of ZEL");
    if (name == QLatin1String("ProductVersion"))
        return QString::fromLatin1(kProductVersion);
    if (name == QLatin1String("CompanyName"))
        return QString::fromLatin1(kCompanyName);
    if (name == QLatin1String("LegalCopyright"))
        return QString::fromLatin1(kLegalCopyright);
    // Any other name, "PartNumber" among them, gives an empty string.
    return QString();
}

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("About"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    // When the application has no window icon, the style's computer icon is used instead.
    const QIcon programIcon = QApplication::windowIcon().isNull()
                                  ? style()->standardIcon(QStyle::SP_ComputerIcon)
                                  : QApplication::windowIcon();
    icon->setPixmap(programIcon.pixmap(48, 48));

    const auto label = [this](const char* objectName, const QString& designText) {
        auto* l = new QLabel(designText, this);
        l->setObjectName(QLatin1String(objectName));
        return l;
    };
    ProductName = label("ProductName", tr("Product Name"));
    Comments = label("Comments", tr("Comments"));
    Version = label("Version", tr("Version"));
    PartNumber = label("PartNumber", tr("Part Number"));
    Company = label("Company", tr("Company"));
    Copyright = label("Copyright", tr("Copyright"));

    // A missing value keeps the design text, except the part number.
    PartNumber->clear();
    const struct {
        QLabel* label;
        const char* value;
    } values[] = {{ProductName, "ProductName"}, {Comments, "Comments"},
                  {Version, "ProductVersion"},  {PartNumber, "PartNumber"},
                  {Company, "CompanyName"},     {Copyright, "LegalCopyright"}};
    for (const auto& v : values) {
        const QString text = ViewerVersionValue(QLatin1String(v.value));
        if (!text.isEmpty())
            v.label->setText(text);
    }
    // Only the product name is bold; the font is copied from its own label, so family and size
    // stay the same.
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    // The icon spans the six label rows in column 0, and the labels fill column 1 in the order
    // listed, which puts Version before Comments; the OK box takes row 6 across both columns.
    grid->addWidget(icon, 0, 0, 6, 1, Qt::AlignTop);
    int row = 0;
    for (QLabel* l : {ProductName, Version, Comments, PartNumber, Company, Copyright})
        grid->addWidget(l, row++, 1);
    grid->addWidget(buttons, row, 0, 1, 2);
}
