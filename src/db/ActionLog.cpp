#include "db/ActionLog.h"

#include <optional>

#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <optional>

namespace lanxi::actionlog {

namespace {

// Rows read per statement while checking or keeping the chain: a long log is never held in
// one result.
constexpr int pageRows = 2000;

// A missing amount gives an empty text and zero gives a formatted number, so the two hash
// differently.
QString amountText(const std::optional<double>& v) {
    return v ? formatMoney(*v) : QString();
}

QVariant amountValue(const std::optional<double>& v) {
    return v ? QVariant(roundCents(*v)) : QVariant();
}

std::optional<double> amountOf(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toDouble();
}

const QString columns = QStringLiteral(
    "[序号], [操作时间], [工作站], [操作人员], [操作], [帐单号], [会员编号], [操作前], [操作后], "
    "[说明], [校验码], [签名]");

Row readRow(const Query& q) {
    Row r;
    r.seq = q.value(0).toLongLong();
    r.time = q.value(1).toString();
    r.station = q.value(2).toString();
    r.operatorName = q.value(3).toString();
    r.action = q.value(4).toString();
    r.bill = q.value(5).toString();
    r.member = q.value(6).toString();
    r.before = amountOf(q.value(7));
    r.after = amountOf(q.value(8));
    r.detail = q.value(9).toString();
    r.hash = q.value(10).toString();
    r.signature = q.value(11).toString();
    return r;
}

// One page of rows after number `after`, in chain order.
QVector<Row> page(Connection& c, qint64 after) {
    // Pages continue from a row number instead of an offset, so gaps in the numbers neither skip
    // nor repeat rows.
    Query q(c, QStringLiteral("SELECT %1 FROM [%2] WHERE [序号] > :xh ORDER BY [序号] LIMIT %3")
                   .arg(columns, table)
                   .arg(pageRows));
    q.bind(QStringLiteral("xh"), after);
    q.exec();
    QVector<Row> rows;
    while (q.next()) rows << readRow(q);
    return rows;
}

// Inserts the row; with ifFree, only while its number is free (false when another station
// took it first).
bool insertRow(Connection& c, const Row& r, bool ifFree = false) {
    Query q(c, QStringLiteral("INSERT INTO [%1] (%2) VALUES (:xh, :czsj, :gzz, :czry, :cz, :zdh, "
                              ":hybh, :czq, :czh, :sm, :jym, :qm)%3")
                   .arg(table, columns,
                        ifFree ? QStringLiteral(" ON CONFLICT DO NOTHING") : QString()));
    q.bind(QStringLiteral("xh"), r.seq)
        .bind(QStringLiteral("czsj"), r.time)
        .bind(QStringLiteral("gzz"), r.station)
        .bind(QStringLiteral("czry"), r.operatorName)
        .bind(QStringLiteral("cz"), r.action)
        .bind(QStringLiteral("zdh"), r.bill)
        .bind(QStringLiteral("hybh"), r.member)
        .bind(QStringLiteral("czq"), amountValue(r.before))
        .bind(QStringLiteral("czh"), amountValue(r.after))
        .bind(QStringLiteral("sm"), r.detail)
        .bind(QStringLiteral("jym"), r.hash)
        .bind(QStringLiteral("qm"), r.signature);
    return q.exec() > 0;
}

QString keyId(const QByteArray& key) {
    return QString::fromLatin1(
        QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(8));
}

QString sign(const QByteArray& data, const QByteArray& key) {
    if (key.isEmpty()) return {};
    return keyId(key) + QLatin1Char(':') +
           QString::fromLatin1(
               QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256).toHex());
}

// The head after the last row (seq, hash): one row, replaced (written over when it is the
// one row there).
void writeHead(Connection& c, qint64 seq, const QString& hash, const QByteArray& key) {
    const QString signature = headSignatureOf(seq, hash, key);
    Query over(c, QStringLiteral("UPDATE [%1] SET [序号]=:xh, [签名]=:qm").arg(headTable));
    over.bind(QStringLiteral("xh"), seq).bind(QStringLiteral("qm"), signature);
    if (over.exec() == 1) return;
    c.run(QStringLiteral("DELETE FROM [%1]").arg(headTable));
    Query q(c,
            QStringLiteral("INSERT INTO [%1] ([序号], [签名]) VALUES (:xh, :qm)").arg(headTable));
    q.bind(QStringLiteral("xh"), seq).bind(QStringLiteral("qm"), signature);
    q.exec();
}

}  // namespace

QString signatureOf(const QString& hash, const QByteArray& key) {
    return sign(hash.toLatin1(), key);
}

QString headSignatureOf(qint64 seq, const QString& hash, const QByteArray& key) {
    return sign("head;" + QByteArray::number(seq) + ';' + hash.toLatin1(), key);
}

QString chainHash(const Row& r, const QString& previous) {
    const QString fields[] = {QString::number(r.seq),
                              r.time,
                              r.station,
                              r.operatorName,
                              r.action,
                              r.bill,
                              r.member,
                              amountText(r.before),
                              amountText(r.after),
                              r.detail,
                              previous};
    QByteArray data;
    for (const QString& f : fields) {
        const QByteArray bytes = f.toUtf8();
        // The length keeps neighbouring fields apart: "ab","c" gives 2:ab;1:c; while "a","bc"
        // gives 1:a;2:bc; so text cannot move between fields unnoticed.
        data += QByteArray::number(bytes.size()) + ':' + bytes + ';';
    }
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

void append(Connection& c, const QDateTime& time, const QString& station,
            const QString& operatorName, const Entry& e, const QByteArray& key) {
    // Inside an action the row and the head go with the action's own writes; alone, they
    // are a transaction of their own.
    std::optional<Transaction> own;
    if (c.transactionDepth() == 0) own.emplace(c);
    Row r;
    r.time = formatDateTime(time);
    r.station = station;
    r.operatorName = e.operatorName.isEmpty() ? operatorName : e.operatorName;
    r.action = e.action;
    r.bill = e.bill;
    r.member = e.member;
    if (e.before) r.before = roundCents(*e.before);
    if (e.after) r.after = roundCents(*e.after);
    r.detail = e.detail;
    // The one writer at a time: SQLite's transaction holds the write lock. On a server the
    // row follows the last row read only while its number is still free: a station that
    // appended meanwhile took it (the insert waits for that station to finish), and the row
    // is built again after the new last one, so the chain never forks.
    Query last(c, QStringLiteral("SELECT [序号], [校验码] FROM [%1] ORDER BY [序号] DESC LIMIT 1")
                      .arg(table));
    for (;;) {
        last.exec();
        QString previous;
        r.seq = 0;
        if (last.next()) {
            r.seq = last.value(0).toLongLong();
            previous = last.value(1).toString();
        }
        last.raw().finish();
        ++r.seq;
        r.hash = chainHash(r, previous);
        r.signature = signatureOf(r.hash, key);
        if (insertRow(c, r, true)) break;
    }
    writeHead(c, r.seq, r.hash, key);
    if (own) own->commit();
}

ChainCheck verifyChain(Connection& c, const QByteArray& key) {
    ChainCheck check;
    ReadTransaction read(c);
    const auto broken = [&](qint64 at, ChainCheck::Problem p) {
        check.brokenAt = at;
        check.problem = p;
        return check;
    };
    const QString ours = key.isEmpty() ? QString() : keyId(key) + QLatin1Char(':');
    QString previous;
    qint64 expected = 1;
    bool signing = false;  // a signed row was seen: every later one is signed too
    for (;;) {
        const QVector<Row> rows = page(c, expected - 1);
        for (const Row& r : rows) {
            if (r.seq != expected) return broken(expected, ChainCheck::Missing);
            if (r.hash != chainHash(r, previous)) return broken(r.seq, ChainCheck::Changed);
            if (r.signature.isEmpty()) {
                if (signing) return broken(r.seq, ChainCheck::Changed);
            } else {
                signing = true;
                if (ours.isEmpty() || !r.signature.startsWith(ours))
                    ++check.unchecked;
                else if (r.signature != signatureOf(r.hash, key))
                    return broken(r.seq, ChainCheck::Changed);
            }
            previous = r.hash;
            ++expected;
            ++check.rows;
        }
        if (rows.size() < pageRows) break;
    }
    // The head names the last row written: rows cut off the end leave it pointing past them.
    Query head(c, QStringLiteral("SELECT [序号], [签名] FROM [%1]").arg(headTable));
    head.exec();
    if (head.next()) {
        const qint64 seq = head.value(0).toLongLong();
        const QString signature = head.value(1).toString();
        if (seq > check.rows) return broken(check.rows + 1, ChainCheck::Missing);
        if (seq < check.rows) return broken(seq + 1, ChainCheck::Changed);
        if (!ours.isEmpty() && signature.startsWith(ours) &&
            signature != headSignatureOf(seq, previous, key))
            return broken(seq, ChainCheck::Changed);
    } else if (signing) {
        return broken(check.rows + 1, ChainCheck::Missing);
    }
    read.done();
    return check;
}

QVector<Row> readAll(Connection& c) {
    QVector<Row> all;
    ReadTransaction read(c);
    for (;;) {
        const QVector<Row> rows = page(c, all.isEmpty() ? 0 : all.last().seq);
        all += rows;
        if (rows.size() < pageRows) break;
    }
    read.done();
    return all;
}

int carryOver(Connection& c, const QVector<Row>& kept, const QByteArray& key) {
    Transaction t(c);
    const QString lock = c.dialect().lockTable(table, true);
    if (!lock.isEmpty()) c.run(lock);
    const qint64 last =
        Query::scalar(c, QStringLiteral("SELECT coalesce(max([序号]), 0) FROM [%1]").arg(table))
            .toLongLong();
    int n = 0;
    for (const Row& r : kept) {
        if (r.seq <= last) continue;
        insertRow(c, r);
        ++n;
    }
    if (n > 0) writeHead(c, kept.last().seq, kept.last().hash, key);
    t.commit();
    return n;
}

}  // namespace lanxi::actionlog
