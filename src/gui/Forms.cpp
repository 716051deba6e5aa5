#include "gui/Forms.h"

#include "gui/ParametersDialog.h"
#include "gui/AppContext.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/AboutDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/UpdateDialog.h"

std::unique_ptr<TFCantavoFirmWare> create_forms(AppContext& ctx)
{
    auto main = std::make_unique<TFCantavoFirmWare>(ctx);
    new TFAbout(ctx, main.get());
    new TFNew_Project(ctx, main.get());
    new TFOpenConf(ctx, main.get());
    auto* options = new TFSoftOptions(ctx, main.get());
    new TFParGen(ctx, main.get());
    new TFBoot(ctx, main.get());
    if (!ctx.versionCheck) ctx.versionCheck = options;
    return main;
}
