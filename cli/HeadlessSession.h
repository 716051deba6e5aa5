#pragma once

#include <memory>
#include <optional>

#include <QString>

namespace cs48213 {

struct CliEnv;
struct ToolState;
class FileLock;
class TextCatalogue;

// Start-up steps of the tool without windows: work folders (with the tool's
// stale temporary files removed), settings file (never written), language
// (`language` replaces LanguageName when given), remembered configuration.
// Problems go to standard error as warnings. Returns the error of a language
// file that exists but could not be read, or an empty text.
QString startHeadlessForCli(CliEnv& env, ToolState& state, TextCatalogue& catalogue,
                               const std::optional<QString>& language = std::nullopt);

// Takes the lock of the open configuration for a command that writes in it,
// waiting up to kLockWaitMs. On failure reports the holder's process id (or
// why no lock could be made) and returns false.
bool lockConfiguration(CliEnv& env, const ToolState& state, const TextCatalogue& catalogue,
                        std::unique_ptr<FileLock>& lock, const QString& prefix = {});

} // namespace cs48213
