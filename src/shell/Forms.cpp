/*
 * Creates the main window and its dialogs, each owned by the main window as parent, and hands the
 * window to the caller.
 */
#include "shell/Forms.h"

#include "params/UParGen.h"
#include "shell/AppContext.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "texts/UAbout.h"
#include "texts/USoftOptions.h"
#include "update/UBoot.h"

std::unique_ptr<TFCantavoFirmWare> create_forms(AppContext& ctx)
{
    auto main = std::make_unique<TFCantavoFirmWare>(ctx);
    new TFAbout(ctx, main.get());
    new TFNew_Project(ctx, main.get());
    new TFOpenConf(ctx, main.get());
    auto* options = new TFSoftOptions(ctx, main.get());
    new TFParGen(ctx, main.get());
    new TFBoot(ctx, main.get());
    // A version check already present in ctx is kept; only an empty one gets the options dialog.
    if (!ctx.versionCheck) ctx.versionCheck = options;
    return main;
}
