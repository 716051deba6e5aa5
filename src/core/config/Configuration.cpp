/*
 * Builds Configuration values: open joins projectsDir, name and ParGen.xml into paths, while
 * remembered keeps only the name. An empty name gives a closed configuration.
 */
#include "core/config/Configuration.h"

#include "core/util/Paths.h"
#include "core/util/FileNames.h"

namespace cs48213 {

Configuration Configuration::open(const QString& projectsDir, const QString& name)
{
    if (name.isEmpty()) return {};
    const QString folder = joinPath(projectsDir, name);
    return {name, folder, joinPath(folder, kParGenFileName)};
}

Configuration Configuration::remembered(const QString& name)
{
    return {name, {}, {}};
}

} // namespace cs48213
