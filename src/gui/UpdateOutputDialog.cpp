#include "gui/UpdateOutputDialog.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/texts/TextCatalogue.h"
#include "core/texts/TextIds.h"
#include "core/update/HandOff.h"
#include "gui/widgets/Widgets.h"

namespace cs48213::gui {

UpdateOutputDialog::UpdateOutputDialog(const ProgramRun& run, const TextCatalogue& t, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FUpdateOutput"));
    setWindowTitle(t[TextId::OutputTitle]);
    auto* output = makeControl<QPlainTextEdit>(this, "M_Output");
    output->setAccessibleName(t[TextId::OutputTitle]);
    // It scrolls: on a small screen the box may be smaller than its text.
    output->setMinimumSize(120, 60);
    output->setReadOnly(true);
    output->setLineWrapMode(QPlainTextEdit::NoWrap);
    output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QString text;
    if (run.kind == ProgramRun::Kind::NotStarted) {
        text = verdictLine(run, t);
    } else if (run.output.isEmpty()) {
        text = t[TextId::NoOutput];
    } else {
        text = QString::fromUtf8(run.output);
    }
    output->setPlainText(text);
    // The end of a long output is what tells; the last line is shown from
    // its start, as is the one line of a run that could not start.
    output->moveCursor(QTextCursor::End);
    output->moveCursor(QTextCursor::StartOfLine);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addLayout(makeCloseRow(this, t[TextId::CloseButton]));
    resize(640, 420);
    centerOnScreen(this);
}

} // namespace cs48213::gui
