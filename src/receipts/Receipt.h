#pragma once

// A receipt as the counter's printer lays it out: the same texts as its printed form,
// set line by line for the paper's width.
//
//     Receipt r;
//     r.title = {venue, QStringLiteral("欢迎光临")};             // centred, bold, double size
//     r.heading = {{QStringLiteral("结帐单号:") + number}};
//     r.columns = {QStringLiteral("手牌 消费项目 服务生"), QStringLiteral("金额")};
//     r.items = {{QStringLiteral("008 足浴 小王"), QStringLiteral("68.00")}};
//     r.footer = {{QStringLiteral("合计:"), QStringLiteral("68.00")},
//                 ReceiptLine::centred(QStringLiteral("谢谢惠顾"))};
//     r.code = number;                                           // the QR code, when wanted
//     QByteArray bytes = receiptBytes(r, printerSettings, /*openDrawer=*/true);

#include "receipts/EscPos.h"
#include "receipts/PrinterSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

namespace lanxi {

struct ReceiptLine {
    ReceiptLine() = default;
    ReceiptLine(QString text, QString right = {}, bool centred = false)
        : text(std::move(text)), right(std::move(right)), centred(centred) {}
    QString text;
    QString right;  // flush right on the same line; empty for none
    bool centred = false;
    static ReceiptLine centredText(QString text) { return {std::move(text), {}, true}; }
};

struct Receipt {
    QString caption;  // the form's caption, e.g. "结帐单" (for the messages and the log)
    QString number;   // the receipt's number, for the log and the QR code
    QStringList title;
    QVector<ReceiptLine> heading;
    ReceiptLine columns;  // the column headings over the items; none when empty
    QVector<ReceiptLine> items;
    QVector<ReceiptLine> footer;
    QString mark;  // a line above the title, e.g. "重打 27-01-02 22:10:05"; none when empty
};

// "重打 " + the time of the reprint: the mark a reprinted receipt carries.
QString reprintMark(const QDateTime& at);

// The receipt's bytes: every copy with its own cut, the drawer pulse once after the first.
QByteArray receiptBytes(const Receipt& receipt, const PrinterSettings& printer, bool openDrawer);
// The pulse alone ("开钱箱", the test page's drawer check aside).
QByteArray drawerBytes();
// "打印测试页": the settings it prints with, a rule at the paper's width and Chinese text.
Receipt testPage(const PrinterSettings& printer, const QString& venue, const QDateTime& at);

}  // namespace lanxi
