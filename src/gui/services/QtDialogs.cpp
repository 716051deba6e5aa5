#include "gui/services/QtDialogs.h"
#include "core/config/Product.h"

#include <QFileDialog>
#include <QMessageBox>


namespace cs48213::gui {

void QtDialogs::error(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, kSoftwareCodeText, text, QMessageBox::Ok);
}

void QtDialogs::warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, kSoftwareCodeText, text, QMessageBox::Ok);
}

void QtDialogs::information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, kSoftwareCodeText, text, QMessageBox::Ok);
}

bool QtDialogs::confirm(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, kSoftwareCodeText, text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QString QtDialogs::saveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

} // namespace cs48213::gui
