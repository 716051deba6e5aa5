/*
 * Renders a CommissioningReport as PDF bytes. reportHtml builds one HTML string from the report's
 * title, facts, parameter sections, image rows, checksum and updates, and escapes every text it
 * inserts. reportPdf lays that HTML out in a QTextDocument with a 9 pt default font. It prints the
 * result through a QPdfWriter into an in-memory buffer, on A4 portrait pages with 15 mm margins.
 * saveReportPdf passes the finished bytes to writeFileAtomic.
 */
#include "report/ReportPdf.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "core/util/Files.h"

namespace cs48213 {

namespace {

// Resolution of the page in dots per inch; the text is laid out in points,
// so this only sets how finely lines and table borders are placed.
constexpr int kResolution = 300;
// The same margin applies to all four sides, in millimetres, because the page layout below is
// given in QPageLayout::Millimeter.
constexpr qreal kMarginMm = 15;
constexpr qreal kTextPoints = 9;
constexpr qreal kLetterSpacing = 0.05;   // points

// Every report text passes through here before it goes into the HTML, so a caption holding < or &
// shows as written instead of becoming markup.
QString esc(const QString& text)
{
    return text.toHtmlEscaped();
}

// Wraps each value in its own tag element and gives every cell the same style attribute when style
// is non-empty. For example, values {"A","B"} with tag "th" and style "text-align:left" give two
// th elements that each carry style="text-align:left". An empty list yields an empty string.
QString cells(const QStringList& values, const char* tag, const QString& style = {})
{
    QString html;
    for (const QString& v : values) {
        html += QStringLiteral("<%1%2>%3</%1>")
                    .arg(QLatin1String(tag), style.isEmpty() ? QString() : QStringLiteral(" style=\"%1\"").arg(style),
                         esc(v));
    }
    return html;
}

// Emits the page in a fixed order: title and tool line, a borderless facts table, then the
// parameters table with one shaded heading row per section. The images table and checksum line
// follow, and last comes the updates table, or the noUpdates text when there are no updates.
QString reportHtml(const CommissioningReport& r)
{
    QString h;
    h += QStringLiteral("<html><body>");
    h += QStringLiteral("<h1 style=\"font-size:16pt; margin-bottom:2pt\">%1</h1>").arg(esc(r.title));
    h += QStringLiteral("<p style=\"margin-top:0\"><b>%1</b> &#8212; %2</p>").arg(esc(r.tool), esc(r.toolDescription));

    h += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const ReportRow& f : r.facts) {
        h += QStringLiteral("<tr><td style=\"padding-right:12pt\">%1</td><td><b>%2</b></td></tr>")
                 .arg(esc(f.caption), esc(f.value));
    }
    h += QStringLiteral("</table>");

    h += QStringLiteral("<h2 style=\"font-size:12pt\">%1</h2>").arg(esc(r.parametersHeading));
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" "
                        "style=\"border-color:#999; border-style:solid; border-collapse:collapse\">");
    for (const ReportSection& s : r.parameters) {
        h += QStringLiteral("<tr><th colspan=\"2\" align=\"left\" bgcolor=\"#e8e8e8\">%1</th></tr>").arg(esc(s.heading));
        for (const ReportRow& row : s.rows) {
            h += QStringLiteral("<tr><td width=\"45%\">%1</td><td>%2</td></tr>").arg(esc(row.caption), esc(row.value));
        }
    }
    h += QStringLiteral("</table>");

    h += QStringLiteral("<h2 style=\"font-size:12pt\">%1</h2>").arg(esc(r.imagesHeading));
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" "
                        "style=\"border-color:#999; border-style:solid; border-collapse:collapse\">");
    h += QStringLiteral("<tr>") + cells(r.imageColumns, "th", QStringLiteral("text-align:left")) + QStringLiteral("</tr>");
    for (const QStringList& image : r.images) {
        // Only the first three entries of an image row are shown. QStringList::value gives an
        // empty string for a missing index, so a two-entry row leaves its last cell blank.
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td style=\"font-family:monospace; font-size:6.5pt; white-space:nowrap\">%3</td></tr>")
                 .arg(esc(image.value(0)), esc(image.value(1)), esc(image.value(2)));
    }
    h += QStringLiteral("</table>");
    h += QStringLiteral("<p>%1: <b>%2</b></p>").arg(esc(r.checksum.caption), esc(r.checksum.value));

    h += QStringLiteral("<h2 style=\"font-size:12pt\">%1</h2>").arg(esc(r.updatesHeading));
    if (r.updates.empty()) {
        h += QStringLiteral("<p>%1</p>").arg(esc(r.noUpdates));
    } else {
        h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\" "
                            "style=\"border-color:#999; border-style:solid; border-collapse:collapse\">");
        h += QStringLiteral("<tr>") + cells(r.updateColumns, "th", QStringLiteral("text-align:left"))
             + QStringLiteral("</tr>");
        // Cells wrap at blanks: a port may carry its description.
        for (const QStringList& u : r.updates) h += QStringLiteral("<tr>") + cells(u, "td") + QStringLiteral("</tr>");
        h += QStringLiteral("</table>");
    }
    h += QStringLiteral("</body></html>");
    return h;
}

} // namespace

bool reportCanBeDrawn()
{
    // qobject_cast yields null both when no application object exists and when it is only a
    // QCoreApplication, so both cases give false.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QByteArray reportPdf(const CommissioningReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and document live in this inner scope, so both are destroyed before the
        // buffer is closed and the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
        // Requires report.facts to be non-empty, since front() on an empty list is undefined. The
        // PDF title is the report title, " - ", then the first fact's value.
        writer.setTitle(report.title + QStringLiteral(" - ") + report.facts.front().value);
        writer.setCreator(report.tool);

        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSizeF(kTextPoints);
        // Any letter spacing turns the shaper's ligatures off, so "fi" stays
        // two letters that a reader can search for and copy.
        font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
        // The default font is set before setHtml so the parsed HTML inherits the 9 pt size.
        // Elements with their own font-size (h1 16pt, h2 12pt, the image cells 6.5pt) override it.
        document.setDefaultFont(font);
        document.setHtml(reportHtml(report));
        // The spacing is also merged into every character's format, so it reaches all text,
        // including headings and the monospace cells whose HTML sets its own font.
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        QTextCharFormat spacing;
        spacing.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        spacing.setFontLetterSpacing(kLetterSpacing);
        all.mergeCharFormat(spacing);
        // print paginates the document to the writer's page layout, so a longer report continues
        // on further A4 pages.
        document.print(&writer);
    }
    buffer.close();
    return bytes;
}

Result<void> saveReportPdf(const CommissioningReport& report, const QString& path)
{
    // The PDF is built fully in memory first; only the write can fail, and its outcome is returned
    // as writeFileAtomic's Result.
    return writeFileAtomic(path, reportPdf(report));
}

} // namespace cs48213
