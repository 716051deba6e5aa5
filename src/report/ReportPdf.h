#pragma once

#include <QByteArray>
#include <QString>

#include "core/config/CommissioningReport.h"
#include "core/util/Result.h"

namespace cs48213 {

// The commissioning report on paper: one A4 page in portrait for a normal
// record, drawn by Qt's PDF writer. Needs a QGuiApplication (fonts); the
// command line makes an offscreen one for `report` alone.

// Whether this process can draw the report: it runs a QGuiApplication.
bool reportCanBeDrawn();

// The PDF's bytes.
QByteArray reportPdf(const CommissioningReport& report);

// Writes the PDF to `path` atomically (an existing file is replaced whole or
// kept as it was).
Result<void> saveReportPdf(const CommissioningReport& report, const QString& path);

} // namespace cs48213
