// bare_core: the yardstick for a command of cs48213-cli that draws nothing,
// a Qt Core process that starts its application object and ends.
//
// Built twice: bare_core links Qt Core alone, as cs48213-cli does;
// bare_core_gui also links Qt's GUI module (BARE_CORE_LINKS_GUI), as the
// program did when the report's drawing was linked in. The two side by side
// show what linking the GUI module costs every start, whatever it runs.

#include <QCoreApplication>

#if defined(BARE_CORE_LINKS_GUI)
#include <QGuiApplication>
#endif

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
#if defined(BARE_CORE_LINKS_GUI)
    // Never true: a use of the GUI module keeps the linker from dropping it.
    if (argc > 1000) QGuiApplication::setDesktopSettingsAware(false);
#endif
    return 0;
}
