/*
 * Binds the language lookup to ToolState: folders come from languageDir then installedLanguageDir,
 * and languageName takes the name that loading reports, even when the read failed.
 */
#include "core/config/ToolState.h"

#include "core/texts/LanguageFile.h"
#include "core/texts/LanguageList.h"

namespace cs48213 {

QStringList languageFolders(const ToolState& state)
{
    return languageFolders(state.languageDir, state.installedLanguageDir);
}

Result<void> loadLanguage(TextCatalogue& catalogue, ToolState& state, QStringList* warnings)
{
    LanguageLoad load = loadLanguage(catalogue, languageFolders(state), state.languageName, warnings);
    state.languageName = load.name;
    return load.read;
}

} // namespace cs48213
