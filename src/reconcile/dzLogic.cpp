/*
 * Reads a provider's statement into payments and pairs them with the payments the program stored
 * for the same way. The header row is matched to four fields, by known names or by the columns
 * kept in the settings, and readStatement turns the remaining rows into payments and problem
 * texts. match() pairs first by transaction number, then by equal amount and nearest time, and
 * sorts what it finds into groups with totals. Only dayPayments and fillResultList use the
 * database; the rest works on the values it is given.
 */
#include "reconcile/dzLogic.h"

#include "db/Connection.h"
#include "db/Query.h"

#include <QRegularExpression>
#include <algorithm>

namespace lanxi::reconcile {

namespace {
// These captions are also the keys in the kept column text, so changing one makes readColumnsText
// pass over what was stored under it.
const QString timeCaption = QStringLiteral("时间");
const QString referenceCaption = QStringLiteral("交易单号");
const QString amountCaption = QStringLiteral("金额");
const QString feeCaption = QStringLiteral("手续费");

// The headers the providers' statements give each column, most telling first.
const QStringList& headersOf(int which) {
    // The names are tried in this order whatever the order in the file: with both 金额 and 订单金额 in
    // the header, 订单金额 is taken. They are compared whole, so 金额(元) is not recognised.
    static const QStringList headers[] = {
        {QStringLiteral("交易时间"), QStringLiteral("支付时间"), QStringLiteral("核销时间"),
         QStringLiteral("验券时间"), QStringLiteral("付款时间"), QStringLiteral("时间")},
        {QStringLiteral("交易单号"), QStringLiteral("微信订单号"), QStringLiteral("微信支付单号"),
         QStringLiteral("支付宝交易号"), QStringLiteral("交易号"), QStringLiteral("券码"),
         QStringLiteral("券号"), QStringLiteral("订单号"), QStringLiteral("参考号")},
        {QStringLiteral("订单金额"), QStringLiteral("交易金额"), QStringLiteral("应结订单金额"),
         QStringLiteral("券面值"), QStringLiteral("面值"), QStringLiteral("金额")},
        {QStringLiteral("手续费"), QStringLiteral("服务费"), QStringLiteral("佣金")},
    };
    return headers[which];
}

// Lets the loops reach the four members by number, in the order of headersOf and columnCaptions.
// The pointer is valid only as long as the struct passed in.
int* slot(StatementColumns& c, int which) {
    int* chosen[] = {&c.time, &c.reference, &c.amount, &c.fee};
    return chosen[which];
}

// A field as the providers write it: WeChat's statements put a backquote before each value
// so that a spreadsheet keeps long numbers as text.
QString clean(const QString& field) {
    QString f = field.trimmed();
    while (f.startsWith(u'`') || f.startsWith(u'\t')) f = f.mid(1).trimmed();
    return f;
}

// Slashes and the T between date and time are levelled first, so few patterns are needed: 2024/3/5
// 9:07 becomes 2024-3-5 9:07 and fits the second one. A date without a time fits none and gives
// nothing.
std::optional<QDateTime> parseTime(const QString& text) {
    QString t = clean(text);
    t.replace(u'/', u'-').replace(u'T', u' ');
    for (const char* pattern :
         {"yyyy-M-d H:mm:ss", "yyyy-M-d H:mm", "yyyyMMddHHmmss", "yyyy-M-d H:mm:ss.zzz"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(pattern));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

std::optional<Cents> parseAmount(const QString& text) {
    QString t = clean(text);
    // Currency signs, thousands separators and blanks go before the conversion: ￥1,234.50元 becomes
    // 1234.50.
    t.remove(QRegularExpression(QStringLiteral("[¥￥,，元\\s]")));
    // Empty means zero, which suits a fee the statement doesn't give. readStatement refuses an
    // empty amount itself.
    if (t.isEmpty()) return Cents();
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return Cents(v);
}

// A field without a column and a record too short for its column both give an empty text, so
// callers need no range checks.
QString field(const QStringList& record, int column) {
    return column >= 0 ? record.value(column) : QString();
}

// Counts the pair once, whether it has one side or both; an absent side adds nothing to its sums.
void add(GroupTotals& t, const Pair& p) {
    ++t.count;
    if (p.statement) {
        t.statementAmount += p.statement->amount;
        t.statementFee += p.statement->fee;
    }
    if (p.program) {
        t.programAmount += p.program->amount;
        t.programFee += p.program->fee;
    }
}

// The statement's time leads where there is one. A pair has at least one side, otherwise this
// would read an empty optional.
QDateTime timeOf(const Pair& p) {
    return p.statement ? p.statement->time : p.program->time;
}
}  // namespace

QStringList columnCaptions() {
    return {timeCaption, referenceCaption, amountCaption, feeCaption};
}

StatementColumns guessColumns(const QStringList& header) {
    StatementColumns c;
    QVector<bool> used(header.size(), false);
    for (int which = 0; which < 4; ++which)
        for (const QString& name : headersOf(which)) {
            // The first column bearing the name wins, and a column already given to one field is
            // not offered to another. A field with no known name keeps the default of
            // StatementColumns.
            int found = -1;
            for (int i = 0; i < header.size() && found < 0; ++i)
                if (!used[i] && clean(header[i]) == name) found = i;
            if (found >= 0) {
                *slot(c, which) = found;
                used[found] = true;
                break;
            }
        }
    return c;
}

// Writes the choice as text for the settings, for example 时间=交易时间;交易单号=交易单号;金额=订单金额;手续费= when no
// fee column is chosen. An index outside the header is written like none.
QString columnsText(const QStringList& header, const StatementColumns& columns) {
    StatementColumns c = columns;
    QStringList parts;
    for (int which = 0; which < 4; ++which) {
        const int i = *slot(c, which);
        parts << columnCaptions()[which] + QLatin1Char('=') +
                     (i >= 0 && i < header.size() ? clean(header[i]) : QString());
    }
    return parts.join(u';');
}

StatementColumns readColumnsText(const QStringList& header, const QString& text) {
    // The guess is the base and the kept text overrides it field by field. A kept name that this
    // header lacks leaves the guess in place, so a changed statement layout can still work.
    StatementColumns c = guessColumns(header);
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        const int which = int(columnCaptions().indexOf(part.left(eq)));
        // Parts without an equals sign or with an unknown caption are passed over. For a missing
        // sign left(-1) returns the whole part, so the caption alone would not reveal it.
        if (eq < 0 || which < 0) continue;
        if (eq == part.size() - 1) *slot(c, which) = -1;  // chosen: none
        for (int i = 0; i < header.size(); ++i)
            if (clean(header[i]) == part.mid(eq + 1)) *slot(c, which) = i;
    }
    return c;
}

QString text::badTime(int line, const QString& value) {
    return QStringLiteral("第%1行：时间“%2”无法识别，未参加对帐。").arg(line).arg(value);
}

QString text::badAmount(int line, const QString& value) {
    return QStringLiteral("第%1行：金额“%2”无法识别，未参加对帐。").arg(line).arg(value);
}

// Encoding and separator are worked out from the bytes themselves, so the operator isn't asked for
// them.
transfer::CsvRecords readStatementFile(const QByteArray& bytes) {
    return transfer::readCsv(bytes, transfer::detectEncoding(bytes),
                             transfer::detectSeparator(bytes));
}

Statement readStatement(const transfer::CsvRecords& file, const StatementColumns& columns) {
    Statement out;
    // Record 0 is the header. Each later row ends as one payment, one problem text or, without a
    // digit in its time field, nothing at all.
    for (int r = 1; r < file.records.size(); ++r) {
        const QStringList& record = file.records[r];
        // The line in the file can differ from the record's index; where the reader gives none,
        // the index plus one is used.
        const int line = file.lines.value(r, r + 1);
        const QString timeText = clean(field(record, columns.time));
        const QString amountText = clean(field(record, columns.amount));
        // A blank line, or the provider's summary under its own headings.
        if (!std::any_of(timeText.begin(), timeText.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        // From here on a row has digits in its time field and is taken for a payment, so whatever
        // can't be read is reported and not dropped silently.
        const std::optional<QDateTime> time = parseTime(timeText);
        if (!time) {
            out.problems << text::badTime(line, timeText);
            continue;
        }
        const std::optional<Cents> amount = parseAmount(amountText);
        const std::optional<Cents> fee = parseAmount(field(record, columns.fee));
        // The separate test for an empty text is needed because parseAmount reads empty as zero,
        // and a payment without an amount would otherwise enter the match as 0.00.
        if (!amount || amountText.isEmpty()) {
            out.problems << text::badAmount(line, amountText);
            continue;
        }
        // Fails only on a fee that is present but unreadable; an empty field or no fee column has
        // already become zero.
        if (!fee) {
            out.problems << text::badAmount(line, clean(field(record, columns.fee)));
            continue;
        }
        out.payments.push_back({.line = line,
                                .receipt = {},
                                .time = *time,
                                .reference = clean(field(record, columns.reference)),
                                .amount = *amount,
                                .fee = *fee});
    }
    return out;
}

QVector<Payment> dayPayments(Connection& db, const QString& way, const QDate& day) {
    Query q(db, QStringLiteral("SELECT [帐单号], [收款时间], [参考号], [金额], [手续费] FROM "
                               "[结帐收款] WHERE [支付方式]=:fs AND [收款时间]>=:from AND "
                               "[收款时间]<:until ORDER BY [收款时间], [序号]"));
    // The day is a half-open span: 5 March runs from 5 March 00:00 up to, but not including, 6
    // March 00:00. A payment at midnight thus belongs to one day only.
    q.bind(QStringLiteral("fs"), way)
        .bind(QStringLiteral("from"), QDateTime(day, QTime(0, 0)))
        .bind(QStringLiteral("until"), QDateTime(day.addDays(1), QTime(0, 0)));
    q.exec();
    QVector<Payment> out;
    while (q.next())
        out.push_back({.line = int(out.size()) + 1,
                       .receipt = q.text(QStringLiteral("帐单号")),
                       .time = q.dateTime(QStringLiteral("收款时间")),
                       .reference = q.text(QStringLiteral("参考号")).trimmed(),
                       .amount = Cents(q.decimal(QStringLiteral("金额"))),
                       .fee = Cents(q.decimal(QStringLiteral("手续费")))});
    return out;
}

QString groupCaption(Group g) {
    // A switch without a default, so that compilers can warn when a new group has no caption.
    switch (g) {
        case Group::Matched:
            return QStringLiteral("已对平");
        case Group::AmountDiffers:
            return QStringLiteral("金额不符");
        case Group::StatementOnly:
            return QStringLiteral("仅对帐单有");
        case Group::ProgramOnly:
            return QStringLiteral("仅系统有");
    }
    return {};
}

// Pairs each payment at most once. partner and taken record the pairs from both sides and have to
// be set together, as both passes rely on them.
Result match(const QVector<Payment>& statement, const QVector<Payment>& program, int minutes) {
    QVector<int> partner(statement.size(), -1);  // statement line → program row
    QVector<bool> taken(program.size(), false);
    // The transaction number where the cashier typed it.
    for (int s = 0; s < statement.size(); ++s) {
        // An empty reference must not match, or it would join payments whose numbers were merely
        // not typed.
        if (statement[s].reference.isEmpty()) continue;
        // Amounts are not compared here, so this pass alone can give AmountDiffers. When several
        // rows carry the same number, each statement line takes the first one still free.
        for (int p = 0; p < program.size(); ++p)
            if (!taken[p] && program[p].reference == statement[s].reference) {
                partner[s] = p;
                taken[p] = true;
                break;
            }
    }
    // The rest by amount and time, the nearest pairs first.
    struct Candidate {
        qint64 seconds;
        int s, p;
    };
    QVector<Candidate> candidates;
    // In seconds, with the limit included: 10 minutes allow 600 seconds apart, 0 asks for the same
    // second. A negative setting counts as 0.
    const qint64 window = qint64(std::max(0, minutes)) * 60;
    for (int s = 0; s < statement.size(); ++s) {
        if (partner[s] >= 0) continue;
        for (int p = 0; p < program.size(); ++p) {
            // Only equal amounts qualify, so a pair found by time always ends in Matched.
            if (taken[p] || program[p].amount != statement[s].amount) continue;
            const qint64 apart = std::abs(statement[s].time.secsTo(program[p].time));
            if (apart <= window) candidates.push_back({apart, s, p});
        }
    }
    // Line and row numbers break ties in time, so the same input gives the same pairs although
    // std::sort is not stable.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.seconds, a.s, a.p) < std::tie(b.seconds, b.s, b.p);
    });
    // Nearest first: with a limit of 5 minutes, lines at 10:00 and 10:04 and one program row at
    // 10:03, all of 50.00, the candidates are 180 and 60 seconds apart. The 10:04 line takes the
    // row and the 10:00 line stays on the statement only.
    for (const Candidate& c : candidates)
        if (partner[c.s] < 0 && !taken[c.p]) {
            partner[c.s] = c.p;
            taken[c.p] = true;
        }

    Result r;
    // Each statement line gives one pair, with or without a partner. The loop after it adds the
    // program rows nobody took, so no payment of either side is lost.
    for (int s = 0; s < statement.size(); ++s) {
        Pair pair{.group = Group::StatementOnly, .statement = statement[s], .program = {}};
        if (partner[s] >= 0) {
            pair.program = program[partner[s]];
            pair.group =
                pair.program->amount == statement[s].amount ? Group::Matched : Group::AmountDiffers;
        }
        r.pairs.push_back(pair);
    }
    for (int p = 0; p < program.size(); ++p)
        if (!taken[p])
            r.pairs.push_back(
                {.group = Group::ProgramOnly, .statement = {}, .program = program[p]});
    // Groups follow the order of the enum, and times rise within a group. Equal times keep the
    // order in which the pairs were added.
    std::stable_sort(r.pairs.begin(), r.pairs.end(), [](const Pair& a, const Pair& b) {
        if (a.group != b.group) return a.group < b.group;
        return timeOf(a) < timeOf(b);
    });
    for (const Pair& p : r.pairs) {
        // The group's value is the index into the totals, so the enum has to stay numbered from 0
        // without gaps. Every pair also enters the overall total.
        add(r.groups[std::size_t(p.group)], p);
        add(r.all, p);
    }
    return r;
}

void fillResultList(Connection& db, const Result& result) {
    // The list holds one result at a time, so the rows of the previous one go first.
    db.run(QStringLiteral("DELETE FROM [对帐明细]"));
    Query q(db, QStringLiteral("INSERT INTO [对帐明细] ([结果], [对帐单时间], [交易单号], "
                               "[对帐单金额], [对帐单手续费], [收款时间], [帐单号], [参考号], "
                               "[收款金额], [收款手续费]) VALUES (:jg, :dsj, :jydh, :dje, :dsxf, "
                               ":sksj, :zdh, :ckh, :je, :sxf)"));
    // Nulls that carry a type tell the database layer what kind of value is absent, which an
    // untyped QVariant would not. They keep an absent side apart from a zero or an empty text.
    const QVariant noTime(QMetaType::fromType<QDateTime>());
    const QVariant noMoney(QMetaType::fromType<double>());
    const QVariant noText(QMetaType::fromType<QString>());
    for (const Pair& p : result.pairs) {
        const auto& s = p.statement;
        const auto& g = p.program;
        // The statement is prepared once and run per pair. All ten parameters are bound each time,
        // absent sides included, so no value remains from the row before.
        q.bind(QStringLiteral("jg"), groupCaption(p.group))
            .bind(QStringLiteral("dsj"), s ? QVariant(s->time) : noTime)
            .bind(QStringLiteral("jydh"), s ? QVariant(s->reference) : noText)
            .bind(QStringLiteral("dje"), s ? QVariant(s->amount.yuan()) : noMoney)
            .bind(QStringLiteral("dsxf"), s ? QVariant(s->fee.yuan()) : noMoney)
            .bind(QStringLiteral("sksj"), g ? QVariant(g->time) : noTime)
            .bind(QStringLiteral("zdh"), g ? QVariant(g->receipt) : noText)
            .bind(QStringLiteral("ckh"), g ? QVariant(g->reference) : noText)
            .bind(QStringLiteral("je"), g ? QVariant(g->amount.yuan()) : noMoney)
            .bind(QStringLiteral("sxf"), g ? QVariant(g->fee.yuan()) : noMoney);
        q.exec();
    }
}

}  // namespace lanxi::reconcile
