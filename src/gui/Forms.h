#pragma once

#include <memory>

#include "gui/MainWindow.h"

namespace cs48213::gui {

struct AppContext;

// Creates the seven windows in their fixed order: the main window first (its
// creation prepares folders, settings and language), then the about box, the
// new- and open-configuration windows, the options, the parameter and the
// update window. The main window owns the others. The version check defaults
// to the options window unless the context already names one.
std::unique_ptr<MainWindow> createWindows(AppContext& ctx);

} // namespace cs48213::gui
