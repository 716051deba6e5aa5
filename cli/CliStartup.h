#pragma once

#include <optional>

#include <QString>

struct CliEnv;
struct CommonState;
class TextCatalogue;

// Start-up steps of the tool without windows: work folders, settings file
// (never written), language (`language` replaces LanguageName when given),
// remembered configuration. Problems go to standard error as warnings.
void start_headless_for_cli(CliEnv& env, CommonState& state, TextCatalogue& catalogue,
                            const std::optional<QString>& language = std::nullopt);
