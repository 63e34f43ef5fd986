/*
 * Registers the viewer's window factories with a WindowRegistry, and lists the catalogue against
 * what a registry holds.
 */
#include "viewer_windows.h"

#include "dialog_windows.h"
#include "form_options.h"
#include "form_save_settings.h"
#include "view_windows.h"
#include "window_registry.h"

namespace {

// One generic factory per form type builds that form from the shared context and owner.
template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

void RegisterMainWindows(WindowRegistry& registry)
{
    registry.Add(kFormOptions, Factory<TFormOptions>());
    registry.Add(kFormSaveSettings, Factory<TFormSaveSettings>());
}

void RegisterViewerWindows(WindowRegistry& registry)
{
    RegisterMainWindows(registry);
    RegisterViewWindows(registry);
    RegisterDialogWindows(registry);
}

QString WindowListing(const WindowRegistry& registry)
{
    QString listing;
    for (const CatalogueWindow& window : kWindowCatalogue) {
        // A window counts as built only when a registration put its catalogue name in the
        // registry, and its caption is listed only then.
        const bool built = registry.Find(QLatin1String(window.name)) != nullptr;
        listing += QLatin1String(window.name) + QLatin1Char('\t') +
                   (built ? QStringLiteral("built") : QStringLiteral("not built")) +
                   QLatin1Char('\t') + (built ? QString::fromUtf8(window.caption) : QString()) +
                   QLatin1Char('\n');
    }
    return listing;
}
