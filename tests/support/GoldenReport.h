#pragma once

// Compares a prepared report, band by band, with its reference text <folder>/<name>.txt.
// LANXI_UPDATE_GOLDEN=1 rewrites the reference; LANXI_REPORT_PDF_DIR=<dir> also writes the
// report there as report-<name>.pdf, and LANXI_SHOTS=<dir> its preview as preview-<name>.png.
// Tests that include it link the report library.

#include "WidgetTest.h"
#include "report/PreparedReport.h"
#include "report/ReportPainter.h"
#include "report/vornPreview.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QString>

namespace lanxi::test {

inline void expectMatchesGolden(const PreparedReport& report, const QString& folder,
                                const QString& name) {
    const QString golden = folder + QLatin1Char('/') + name + QStringLiteral(".txt");
    if (qEnvironmentVariableIsSet("LANXI_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(report.toText().toUtf8());
    }
    const QString pdfDir = qEnvironmentVariable("LANXI_REPORT_PDF_DIR");
    if (!pdfDir.isEmpty()) {
        ASSERT_TRUE(
            writePdf(report, pdfDir + QStringLiteral("/report-") + name + QStringLiteral(".pdf")));
    }
    if (const QString shots = shotsFolder(); !shots.isEmpty()) {
        TVornPreview preview(report);
        preview.show();
        grabToPng(&preview, shots + QStringLiteral("/preview-") + name + QStringLiteral(".png"));
    }
    QFile file(golden);
    const QString expected =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    EXPECT_EQ(report.toText().toStdString(), expected.toStdString());
}

}  // namespace lanxi::test
