/*
 * Builds the fixed-size success dialog from three text labels and a single Exit button. Exit is
 * the default button, so Enter presses it too, and it only accepts the dialog.
 */
#include "form_success.h"

#include "config_texts.h"
#include "wizard/form_geometry.h"

#include <QPushButton>

using namespace ConfigTexts;
using FormGeometry::Place;
using FormGeometry::Text;

TFormSuccess::TFormSuccess(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSuccess"));
    setWindowTitle(QString::fromLatin1(kSuccessCaption));
    setFixedSize(400, 170);
    Text(this, "Label1", kSuccess1, 16, 16, 368);
    Text(this, "Label2", kSuccess2, 16, 44, 368, 36);
    Text(this, "Label3", kSuccess3, 16, 92, 368);
    auto* exit = Place(new QPushButton(QString::fromLatin1(kButtonExit), this), "ButtonExit", 160,
                       128, 80, 26);
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}
