#pragma once

#include <array>

#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace cs48213::gui {

// An IPv4 address typed in four byte fields with a full stop between two.
// A full stop typed in a field is never written into it: it moves the focus
// to the next field, as if tabbed into (its text selected to be typed over);
// in the last field it is swallowed and fullStopAfterLast() lets the owner
// carry on to a following entry. A whole address pasted into a field is
// spread over the four. The fields hold any text; checking it is the
// owner's business.
class AddressEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFields = 4;

    // How the fields and the full stops between them are drawn, left to
    // right without a margin.
    struct Look {
        int fieldWidth = 48;
        int fieldHeight = 0;          // 0: the field's own height
        QSize dotSize;                // empty: the label's own size
        int spacing = 0;              // between a field and a full stop
        Qt::Alignment fieldAlignment = Qt::AlignRight;
        Qt::Alignment dotAlignment;   // of the full stop in its label
        Qt::Alignment dotPlace;       // of the label in the row; none: centred
    };

    // `fieldName` and `dotName` hold "%1": the fields are numbered 1 to 4,
    // the full stops 1 to 3 ("E_IP%1", "L_Dot%1").
    AddressEntry(QWidget* parent, const QString& fieldName, const QString& dotName, const Look& look);

    const std::array<QLineEdit*, kFields>& fields() const { return fields_; }
    QLineEdit* field(int n) const { return fields_[size_t(n)]; }
    // The field's index, or -1 for a widget that is not one of the fields.
    int indexOf(const QObject* field) const;

    // The four texts joined with ".", as typed.
    QString text() const;
    void setTexts(const std::array<QString, kFields>& texts);

    // A screen reader names each field by the address's caption; each field's
    // hint says which byte it takes.
    void setCaption(const QString& caption, const std::array<QString, kFields>& hints);

    // Gives field `n` the focus as if tabbed into, when it can take it.
    // Returns whether it did.
    bool enterField(int n);

    // A key typed in `field` (one of the four): a full stop moves on and
    // returns true (the key is used up); any other text returns false.
    bool handleKey(QObject* field, const QString& text);

signals:
    // A full stop moved the focus to `field`.
    void movedTo(QLineEdit* field);
    // A full stop was typed in the last field.
    void fullStopAfterLast();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A user's edit of field `n`: a text that holds a whole address pasted
    // into it is spread over the four fields.
    void takePastedAddress(int n, const QString& text);

    std::array<QLineEdit*, kFields> fields_{};
    std::array<QLabel*, kFields - 1> dots_{};
};

} // namespace cs48213::gui
