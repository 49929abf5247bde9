/*
 * Lays a receipt out as the byte stream for the printer. receiptBytes() sets up one writer for the
 * paper's width and runs copyOf() for each copy, which goes from the mark down to the footer and
 * passes single lines to lineOf(). The test page is an ordinary Receipt that takes the same path,
 * so it exercises the real layout.
 */
#include "receipts/Receipt.h"

namespace lanxi {

using escpos::Align;

namespace {

// Text on the right takes precedence: a line that has it is set in two columns even when it is
// also marked centred. Centring is undone at once, because alignment would otherwise carry over to
// the next lines.
void lineOf(escpos::Writer& w, const ReceiptLine& l) {
    if (!l.right.isEmpty()) {
        w.twoColumns(l.text, l.right);
    } else if (l.centred) {
        w.align(Align::Centre).line(l.text).align(Align::Left);
    } else {
        w.line(l.text);
    }
}

void copyOf(escpos::Writer& w, const Receipt& r, const PrinterSettings& printer) {
    if (!r.mark.isEmpty()) w.align(Align::Centre).line(r.mark).align(Align::Left);
    if (!r.title.isEmpty()) {
        w.align(Align::Centre).bold(true).doubleSize(true);
        for (const QString& t : r.title) w.line(t);
        w.doubleSize(false).bold(false).align(Align::Left);
    }
    for (const ReceiptLine& l : r.heading) lineOf(w, l);
    if (!r.columns.text.isEmpty() || !r.columns.right.isEmpty()) {
        w.rule();
        lineOf(w, r.columns);
    }
    // With headings and items there are three rules: above the headings, below them and after the
    // items. Items without headings get one above and one below; with neither, no rule is printed.
    if (!r.items.isEmpty() || !r.columns.text.isEmpty()) w.rule();
    for (const ReceiptLine& l : r.items) lineOf(w, l);
    if (!r.items.isEmpty()) w.rule();
    for (const ReceiptLine& l : r.footer) lineOf(w, l);
    if (printer.qrCode && !r.number.isEmpty()) w.qrCode(r.number);
    w.feed(3);
}

}  // namespace

QString reprintMark(const QDateTime& at) {
    return QStringLiteral("重打 ") + at.toString(QStringLiteral("yy-MM-dd HH:mm:ss"));
}

// The caller decides about the drawer; printer.openDrawer is not looked at here.
QByteArray receiptBytes(const Receipt& receipt, const PrinterSettings& printer, bool openDrawer) {
    escpos::Writer w(printer.paper());
    w.initialise().chinese(true);
    for (int copy = 0; copy < std::max(1, printer.copies); ++copy) {
        copyOf(w, receipt, printer);
        // The pulse precedes the first cut, and with three copies there are still three cuts but
        // one pulse.
        if (copy == 0 && openDrawer) w.drawerPulse();
        if (printer.cut) w.cut();
    }
    return w.bytes();
}

QByteArray drawerBytes() {
    escpos::Writer w;
    w.initialise().drawerPulse();
    return w.bytes();
}

Receipt testPage(const PrinterSettings& printer, const QString& venue, const QDateTime& at) {
    Receipt r;
    r.caption = QStringLiteral("打印测试页");
    r.title = {venue, QStringLiteral("打印测试页")};
    const escpos::Paper paper = printer.paper();
    r.heading = {{QStringLiteral("连接:"), printer.where()},
                 {QStringLiteral("纸宽:"),
                  QStringLiteral("%1mm，每行%2字符").arg(printer.paperWidthMm).arg(paper.columns)},
                 {QStringLiteral("编码:"), printer.codePage},
                 {QStringLiteral("时间:"), at.toString(QStringLiteral("yy-MM-dd HH:mm:ss"))}};
    r.columns = {QStringLiteral("项目"), QStringLiteral("金额")};
    r.items = {{QStringLiteral("中文汉字测试 ABC abc 0123456789"), QStringLiteral("0.00")}};
    r.footer = {ReceiptLine::centredText(QStringLiteral("打印正常"))};
    // A number must be set for the QR code to appear on the test page when it is switched on.
    r.number = QStringLiteral("TEST");
    return r;
}

}  // namespace lanxi
