#include "viewer_windows.h"

#include "dialog_windows.h"
#include "form_options.h"
#include "form_save_settings.h"
#include "view_windows.h"
#include "window_registry.h"

namespace {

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
