// bare_window: the yardstick for the tool's start-up. A plain Qt window with
// the main window's title and client size, one label and one button, and
// nothing else: what any Qt Widgets program of this size costs to show.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave "));
    window.setFixedSize(694, 352);
    auto* label = new QLabel(QStringLiteral("Begin here"), &window);
    label->move(16, 84);
    auto* button = new QPushButton(QStringLiteral("New"), &window);
    button->setGeometry(80, 120, 160, 40);
    window.show();
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    return app.exec();
}
