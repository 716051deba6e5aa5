#pragma once

#include <QIcon>

namespace cs48213::gui {

// The tool's own button pictures. They are drawn for it at build time
// (icons/drawIcons.cpp) and compiled in, so no icon theme is searched when a
// window is made and the tool looks the same on every desktop. Each keeps a
// mid-tone fill with a white glyph or a light face, inside a dark outline, so
// it reads on light and dark palettes alike.
enum class ToolIcon {
    About,               // main window: about box
    Options,             // main window: options window
    Close,               // main window: close the tool
    UpdateDevice,        // the main window's third step: update the device
    Parameters,          // its second step: edit the parameters
    NewConfiguration,    // its first step: a new configuration
    OpenConfiguration,   // its first step too, and the Open Configuration window's confirm button
    Confirm,             // a dialog's OK
    Cancel,              // a dialog's Cancel
    RescanPorts,         // update window: list the COM ports again
};

inline constexpr ToolIcon kToolIcons[] = {
    ToolIcon::About, ToolIcon::Options, ToolIcon::Close, ToolIcon::UpdateDevice, ToolIcon::Parameters,
    ToolIcon::NewConfiguration, ToolIcon::OpenConfiguration, ToolIcon::Confirm, ToolIcon::Cancel,
    ToolIcon::RescanPorts,
};

// The square sizes each picture is drawn at, smallest first: the sizes the
// windows ask for (16 on dialog buttons, 24 on step buttons, 32 on the icon
// buttons) and twice them for scaled screens.
inline constexpr int kToolIconSizes[] = {16, 24, 32, 48, 64};

// The picture's name in the resources (":/icons/<name>.rgba"). The file holds
// every size of kToolIconSizes in that order, each as premultiplied ARGB32
// pixels in the machine's byte order, row after row: read as they are, with
// no image decoder (which would load every image-format plugin installed).
constexpr const char* toolIconName(ToolIcon icon)
{
    switch (icon) {
    case ToolIcon::About: return "about";
    case ToolIcon::Options: return "options";
    case ToolIcon::Close: return "close";
    case ToolIcon::UpdateDevice: return "update-device";
    case ToolIcon::Parameters: return "parameters";
    case ToolIcon::NewConfiguration: return "new-configuration";
    case ToolIcon::OpenConfiguration: return "open-configuration";
    case ToolIcon::Confirm: return "confirm";
    case ToolIcon::Cancel: return "cancel";
    case ToolIcon::RescanPorts: return "rescan-ports";
    }
    return "";
}

// The icon of that name, at every drawn size.
QIcon toolIcon(ToolIcon icon);

// The square sizes of the tool's own icon, smallest first: those installed
// for the desktop (with the scalable drawing), and those its windows carry.
// A window manager draws a window's own icon small (its title bar, a task
// list), up to 128 px on a screen at twice the scale; a desktop's launcher
// and task switcher show the installed icon of the desktop entry. The window
// system is handed every size a window carries, at each start, so a 256 px
// one would cost a quarter megabyte for a size nobody draws from it.
inline constexpr int kDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64, 128};

// The tool's own icon for its windows: the picture installed for the
// desktop, at the sizes of kWindowIconSizes, drawn at build time by data/draw_artwork.cpp. Like the button pictures it
// is compiled in as raw pixels (":/window-icon/cs48213.rgba", every size of
// kWindowIconSizes in that order, premultiplied ARGB32), so no image decoder
// and no image or icon-engine plug-in is loaded for it. The main window sets
// it once; its dialogs and message boxes inherit it.
QIcon windowIconOfTool();

} // namespace cs48213::gui
