/*
 * Builds the fixed-size welcome dialog: three text labels, the product version and a Next/Cancel
 * pair on the bottom row. Next accepts and Cancel rejects, so the caller reads the operator's
 * choice from the modal result.
 */
#include "form_welcome.h"

#include "config_texts.h"
#include "version.h"
#include "wizard/form_geometry.h"

#include <QPushButton>

using namespace ConfigTexts;
using FormGeometry::Place;
using FormGeometry::Text;

TFormWelcome::TFormWelcome(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWelcome"));
    setWindowTitle(QString::fromLatin1(kWelcomeCaption));
    setFixedSize(420, 250);
    Text(this, "Label1", kWelcome1, 16, 16, 388, 36);
    Text(this, "Label2", kWelcome2, 16, 64, 388, 36);
    Text(this, "Label3", kWelcome3, 16, 112, 388, 52);
    Text(this, "Version", kProductVersion, 16, 176, 200);

    auto* next = Place(new QPushButton(QString::fromLatin1(kButtonNext), this), "ButtonNext", 232,
                       208, 80, 26);
    auto* cancel = Place(new QPushButton(QString::fromLatin1(kButtonCancel), this), "ButtonCancel",
                         324, 208, 80, 26);
    // Default, so that Enter means Next.
    next->setDefault(true);
    connect(next, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
