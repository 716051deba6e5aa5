#include "gui/widgets/AddressEntry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/update/Address.h"

namespace cs48213::gui {

AddressEntry::AddressEntry(QWidget* parent, const QString& fieldName, const QString& dotName, const Look& look)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(look.spacing);
    for (int n = 0; n < kFields; ++n) {
        if (n > 0) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setObjectName(dotName.arg(n));
            if (look.dotAlignment) dot->setAlignment(look.dotAlignment);
            if (!look.dotSize.isEmpty()) dot->setFixedSize(look.dotSize);
            row->addWidget(dot, 0, look.dotPlace);
            dots_[size_t(n - 1)] = dot;
        }
        auto* field = new QLineEdit(this);
        field->setObjectName(fieldName.arg(n + 1));
        field->setFixedWidth(look.fieldWidth);
        if (look.fieldHeight > 0) field->setFixedHeight(look.fieldHeight);
        field->setAlignment(look.fieldAlignment);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, n](const QString& text) { takePastedAddress(n, text); });
        row->addWidget(field);
        fields_[size_t(n)] = field;
    }
    // The entry is as wide as its fields: the owner places it or puts a
    // stretch after it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int AddressEntry::indexOf(const QObject* field) const
{
    for (int n = 0; n < kFields; ++n) {
        if (fields_[size_t(n)] == field) return n;
    }
    return -1;
}

QString AddressEntry::text() const
{
    QStringList parts;
    for (const QLineEdit* field : fields_) parts << field->text();
    return parts.join(u'.');
}

void AddressEntry::setTexts(const std::array<QString, kFields>& texts)
{
    for (int n = 0; n < kFields; ++n) fields_[size_t(n)]->setText(texts[size_t(n)]);
}

void AddressEntry::setCaption(const QString& caption, const std::array<QString, kFields>& hints)
{
    for (int n = 0; n < kFields; ++n) {
        fields_[size_t(n)]->setAccessibleName(caption);
        fields_[size_t(n)]->setToolTip(hints[size_t(n)]);
    }
}

bool AddressEntry::enterField(int n)
{
    QLineEdit* field = fields_[size_t(n)];
    // A hidden or disabled field, or one in a folded panel, cannot take the
    // focus.
    if (!field->isVisible() || !field->isEnabled() || field->focusPolicy() == Qt::NoFocus) return false;
    // As if tabbed into: the field selects its text, to be typed over.
    field->setFocus(Qt::TabFocusReason);
    emit movedTo(field);
    return true;
}

bool AddressEntry::handleKey(QObject* field, const QString& text)
{
    if (text != u".") return false;
    const int n = indexOf(field);
    if (n < 0) return false;
    if (n + 1 < kFields) {
        enterField(n + 1);
    } else {
        emit fullStopAfterLast();
    }
    return true;
}

bool AddressEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(watched, static_cast<QKeyEvent*>(event)->text())) return true;
    return QWidget::eventFilter(watched, event);
}

void AddressEntry::takePastedAddress(int n, const QString& text)
{
    // A full stop is never typed into a field, so one in its text came with
    // a paste or a drop. The pasted text is an address when it, or the whole
    // field, is four decimal bytes.
    if (!text.contains(u'.')) return;
    QString address = text.trimmed();
    if (!dottedIpv4(address)) {
        address.clear();
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            const QString pasted = QGuiApplication::clipboard()->text(mode).trimmed();
            if (!pasted.isEmpty() && text.contains(pasted) && dottedIpv4(pasted)) {
                address = pasted;
                break;
            }
        }
    }
    if (address.isEmpty()) return;   // not an address: the field keeps the text as pasted
    const QStringList parts = address.split(u'.');
    for (int k = 0; k < kFields; ++k) fields_[size_t(k)]->setText(parts[k]);
    // As after typing the last byte.
    if (fields_[size_t(n)]->hasFocus()) enterField(kFields - 1);
    fields_[kFields - 1]->deselect();
    fields_[kFields - 1]->end(false);
}

} // namespace cs48213::gui
