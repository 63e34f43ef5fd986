/*
 * Lets the operator pick a model name in a fixed-size dialog. SetModels fills the list and
 * preselects the current name. OK, Enter or a double click accepts, Cancel rejects, and Selected
 * then gives the chosen name.
 */
#include "form_models.h"

#include "config_texts.h"
#include "wizard/form_geometry.h"

#include <QListWidget>
#include <QPushButton>

using namespace ConfigTexts;
using FormGeometry::Place;
using FormGeometry::Text;

TFormModels::TFormModels(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormModels"));
    setWindowTitle(QString::fromLatin1(kModelsCaption));
    setFixedSize(300, 280);
    Text(this, "Label1", kModelsText, 16, 12, 268);
    _list = Place(new QListWidget(this), "ListBoxModels", 16, 36, 268, 188);
    auto* ok =
        Place(new QPushButton(QString::fromLatin1(kButtonOk), this), "ButtonOk", 112, 238, 80, 26);
    auto* cancel = Place(new QPushButton(QString::fromLatin1(kButtonCancel), this), "ButtonCancel",
                         204, 238, 80, 26);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TFormModels::SetModels(const QStringList& names, const QString& current)
{
    _list->clear();
    _list->addItems(names);
    // indexOf gives -1 when the current name is not in the list, for example an empty label, and
    // row -1 leaves no row current.
    _list->setCurrentRow(static_cast<int>(names.indexOf(current)));
}

QString TFormModels::Selected() const
{
    const QListWidgetItem* item = _list->currentItem();
    // When no row is current and selected, this returns an empty text. The main window then gets
    // an empty model label, which step 2 replaces with the first model.
    return item && item->isSelected() ? item->text() : QString();
}
