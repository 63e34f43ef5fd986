#include "form_zel_vy.h"

#include "viewer_context.h"

#include <QAction>

TFormZelVy::TFormZelVy(ViewerContext& context, const WindowRegistry& registry, QWidget* owner)
    : TFormMain(context, registry, owner)
{
    setObjectName(QStringLiteral("FormZelVy"));
    setWindowTitle(QStringLiteral("VY-ZELView "));
    Options().variantName = QStringLiteral("VY");
    // The variant takes and gives up control from the tool bar only.
    Connect1->setVisible(false);
    Monitor1->setVisible(false);
    ToolsSeparator1->setVisible(false);
    UpdateMenuVisibility();
}

void TFormZelVy::FormShow()
{
    TFormMain::FormShow();
    // The status bar's third panel shows the distance travelled.
    SetPanel3Mode(2);
    SetShutdownRequested(false);
}
