/*
 * Makes the main window first, then six dialogs with it as their Qt parent, so they are deleted
 * with it; the caller owns only the returned main window.
 */
#include "gui/Forms.h"

#include "gui/AboutDialog.h"
#include "gui/AppContext.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/ParametersDialog.h"
#include "gui/UpdateDialog.h"

namespace cs48213::gui {

std::unique_ptr<MainWindow> createWindows(AppContext& ctx)
{
    auto main = std::make_unique<MainWindow>(ctx);
    new AboutDialog(ctx, main.get());
    new NewConfigurationDialog(ctx, main.get());
    new OpenConfigurationDialog(ctx, main.get());
    auto* options = new OptionsDialog(ctx, main.get());
    new ParametersDialog(ctx, main.get());
    new UpdateDialog(ctx, main.get());
    if (!ctx.versionCheck) ctx.versionCheck = options;
    return main;
}

} // namespace cs48213::gui
