#include "gui/UpdateHistoryDialog.h"

#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/texts/TextCatalogue.h"
#include "core/texts/TextIds.h"
#include "core/update/UpdateLog.h"
#include "gui/widgets/Widgets.h"

namespace cs48213::gui {

namespace {

// One row of the table: time, connection, option, Read Back, result and
// duration, in the language of `t`.
QStringList historyCells(const UpdateLogRow& r, const TextCatalogue& t)
{
    QString result;
    bool isNumber = false;
    const int code = r.result.toInt(&isNumber);
    if (isNumber) {
        result = code == 0 ? t[TextId::ResultSucceeded] : t[TextId::ResultFailedWithCode].arg(code);
    } else if (r.result == u"crashed") {
        result = t[TextId::ResultEndedAbnormally];
    } else if (r.result == u"timeout") {
        result = t[TextId::ResultStillRunning];
    } else {
        result = t[TextId::ResultNotStarted];
    }
    const bool knownOption = r.option >= 0 && r.option <= 2;
    const QString option = knownOption ? t[textIdAt(TextId::FirmwareAndConfigurationOption, r.option)] : QString();
    return {r.time, r.connection, option, r.readBack ? QStringLiteral("\u2713") : QString(), result, r.duration};
}

// The width the table's columns need, the widest narrowed where the screen
// area `screenArea` is smaller; `margins` are the box's own.
int fitColumns(QTableWidget* table, const QRect& screenArea, const QMargins& margins)
{
    // Wide enough for every column, as far as the screen allows.
    const int chrome = 2 * table->frameWidth() + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table) + 4;
    int columns = chrome;
    for (int c = 0; c < table->columnCount(); ++c) columns += table->columnWidth(c);
    // Where the screen is narrower than the columns, the widest column (a
    // long result in some languages) gives way and wraps its text, so every
    // column stays whole in view instead of behind a scroll bar.
    const int frameAllowance = 16;
    const int room = screenArea.width() - margins.left() - margins.right() - frameAllowance;
    if (!screenArea.isEmpty() && columns > room) {
        int widest = 0;
        for (int c = 1; c < table->columnCount(); ++c) {
            if (table->columnWidth(c) > table->columnWidth(widest)) widest = c;
        }
        const int narrower = std::max(80, table->columnWidth(widest) - (columns - room));
        columns -= table->columnWidth(widest) - narrower;
        table->setColumnWidth(widest, narrower);
        table->setWordWrap(true);
        table->resizeRowsToContents();
    }
    return columns;
}

} // namespace

UpdateHistoryDialog::UpdateHistoryDialog(const UpdateLogRead& log, const TextCatalogue& t, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FUpdateHistory"));
    setWindowTitle(t[TextId::HistoryTitle]);
    auto* layout = new QVBoxLayout(this);
    auto* table = makeControl<QTableWidget>(this, "TW_History");
    table->setAccessibleName(t[TextId::HistoryTitle]);
    table->setMinimumSize(120, 60);
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({t[TextId::HistoryTimeColumn], t[TextId::HistoryConnectionColumn],
                                      t[TextId::HistoryOptionColumn], t[TextId::ReadBackBox],
                                      t[TextId::HistoryResultColumn], t[TextId::HistoryDurationColumn]});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setRowCount(int(log.records.size()));
    int row = 0;
    // Newest first: the last update is the one asked about.
    for (auto it = log.records.crbegin(); it != log.records.crend(); ++it, ++row) {
        const QStringList cells = historyCells(updateLogRow(*it), t);
        for (int c = 0; c < cells.size(); ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
    const QMargins margins = layout->contentsMargins();
    const int columns = fitColumns(table, availableArea(parent ? parent : this), margins);
    if (log.records.empty()) {
        auto* empty = makeControl<QLabel>(this, "L_History_Empty");
        empty->setText(t[TextId::HistoryEmpty]);
        layout->addWidget(empty);
    }
    layout->addLayout(makeCloseRow(this, t[TextId::CloseButton]));
    resize(std::max(720, columns + margins.left() + margins.right()), 360);
    centerOnScreen(this);
}

} // namespace cs48213::gui
