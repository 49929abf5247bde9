/*
 * Turns a report form into receipt lines and sends it to the receipt desk or, without an enabled
 * desk, to the preview. Values and totals come from the same formatCell, columnTotal and totalText
 * helpers that the page layout declares. As a receipt line holds one text and one right-hand
 * value, the columns of a row are joined with blanks and only a right-aligned last column stays
 * apart.
 */
#include "report/ReceiptFromForm.h"

#include "receipts/ReceiptDesk.h"
#include "report/PreparedReport.h"
#include "report/ReportPreview.h"

namespace lanxi {

namespace {

ReceiptLine lineOf(const ReportLine& l) {
    return ReceiptLine(l.text, l.right, l.align.testFlag(Qt::AlignHCenter));
}

bool flushRight(const ReportColumn& c) {
    return c.align.testFlag(Qt::AlignRight);
}

}  // namespace

Receipt receiptFromForm(const ReportForm& form) {
    Receipt r;
    r.caption = form.caption;
    if (!form.title.isEmpty()) r.title = form.title.split(QLatin1Char('\n'));
    for (const ReportLine& l : form.headingLines) r.heading << lineOf(l);
    const QVector<ReportColumn>& cols = form.columns;
    const qsizetype n = cols.size();
    const bool lastRight = n > 0 && flushRight(cols.last());
    // Columns before this index are joined into the line's text. With a left-aligned last column
    // all n are joined and the right side stays empty.
    const qsizetype leftCount = lastRight ? n - 1 : n;
    if (form.showColumnHeadings && n > 0) {
        QStringList heads;
        for (qsizetype i = 0; i < leftCount; ++i) heads << cols[i].heading;
        r.columns =
            ReceiptLine(heads.join(QLatin1Char(' ')), lastRight ? cols.last().heading : QString());
    }
    if (form.list && n > 0) {
        Dataset& list = *form.list;
        // Reads the rest of the list first, so that recordCount covers every row in the loop
        // below.
        list.fetchAll();
        for (int row = 0; row < list.recordCount(); ++row) {
            QStringList cells;
            for (qsizetype i = 0; i < leftCount; ++i) {
                const QString v = formatCell(cols[i], list.valueAt(row, cols[i].field)).trimmed();
                // Empty values are left out, otherwise the join would leave double blanks.
                if (!v.isEmpty()) cells << v;
            }
            r.items << ReceiptLine(
                cells.join(QLatin1Char(' ')),
                lastRight ? formatCell(cols.last(), list.valueAt(row, cols.last().field))
                          : QString());
        }
    }
    if (form.showSummary && n > 0) {
        QStringList sums;
        QString right;
        for (qsizetype i = 0; i < n; ++i) {
            if (!cols[i].sum) continue;
            const QString total = totalText(cols[i], columnTotal(form, int(i)));
            // Only the last column's total can stand flush right. Any other is written after its
            // own heading, so a summed column "A" with total 5.00 adds "A 5.00" to the text.
            if (i == n - 1 && lastRight)
                right = total;
            else
                sums << cols[i].heading + QLatin1Char(' ') + total;
        }
        r.footer << ReceiptLine((QStringList{form.summaryLabel} + sums).join(QLatin1Char(' ')),
                                right);
    }
    for (const ReportLine& l : form.footerLines) r.footer << lineOf(l);
    return r;
}

void printOrPreview(const ReportForm& form, ReceiptDesk* desk, QWidget* parent, bool cashMoved,
                    FilePicker* files) {
    if (desk && desk->enabled())
        desk->print(receiptFromForm(form), cashMoved);
    else
        showPreview(form, parent, files);
}

}  // namespace lanxi
