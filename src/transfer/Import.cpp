/*
 * Turns CSV records into members, goods or technicians in two steps: a preview that only reads,
 * and a write that works from the preview. previewImport loads the existing numbers and lookup
 * lists, then a single Checker goes through the rows in file order, rewriting values into a normal
 * form and giving each row a problem text or none. writeImport compares the numbers with the
 * database once more, adds missing lookup entries, stores the rows without a problem and logs the
 * totals. The write functions convert values without checking them again, so they rely on the
 * normal forms the preview left behind.
 */
#include "transfer/Import.h"

#include "app/Action.h"
#include "app/LogAction.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Password.h"
#include "db/Query.h"
#include "members/MemberPassword.h"
#include "settings/CatalogRules.h"
#include "technicians/Rotation.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace lanxi::transfer {

namespace {

// Field positions of each kind, in the order of importFields().
namespace m {
// These values index PreviewRow::values, so a change of order here needs the same change in
// importFields(). The number must stay at 0 in each kind, because checkNumber and stillAsPreviewed
// read values[0].
enum {
    number,
    name,
    sex,
    kind,
    level,
    balance,
    points,
    spent,
    phone,
    birthday,
    joined,
    expiry,
    permanent,
    state,
    storedDiscount,
    earnPoints,
    remark,
    password
};
}
namespace g {
enum {
    code,
    name,
    category,
    unit,
    price,
    cost,
    billing,
    stock,
    tracked,
    exchangeable,
    exchangePoints
};
}
namespace t {
enum { number, name, sex, type, shift, contact };
}

// The normal form of a yes/no field. The checks rewrite each accepted spelling to one of these
// two, and the write functions then only compare with yes.
const QString yes = QStringLiteral("是");
const QString no = QStringLiteral("否");
// Compared with QString::size(), which counts UTF-16 units, so a character outside the basic plane
// uses up two of the fifty.
constexpr int textLimit = 50;

// Trims what it reads because the cells of the file are trimmed too; a stored "A01 " then matches
// "A01" from the file.
QSet<QString> readSet(Connection& db, const QString& sql) {
    QSet<QString> out;
    Query q(db, sql);
    q.exec();
    while (q.next()) out.insert(q.value(0).toString().trimmed());
    return out;
}

// The refusals, worded as the editors word theirs.
QString emptyNumber(ImportKind kind) {
    switch (kind) {
        case ImportKind::Members:
            return QStringLiteral("会员编号不能为空！");
        case ImportKind::Goods:
            return QStringLiteral("项目编码不能为空！");
        case ImportKind::Technicians:
            return QStringLiteral("技师编号不能为空！");
    }
    return {};
}
QString existingNumber(ImportKind kind) {
    switch (kind) {
        case ImportKind::Members:
            return QStringLiteral("该会员编号已存在！");
        case ImportKind::Goods:
            return QStringLiteral("该项目编码已存在！");
        case ImportKind::Technicians:
            return QStringLiteral("该技师编号已存在！");
    }
    return {};
}
QString repeatedIn(const QString& what, int line) {
    return QStringLiteral("%1与第%2行重复！").arg(what).arg(line);
}
QString unknown(const QString& field, const QString& value) {
    return QStringLiteral("%1“%2”不存在！").arg(field, value);
}
QString notAmount(const QString& field, const QString& value) {
    return QStringLiteral("%1“%2”不是不小于0且最多两位小数的金额！").arg(field, value);
}
QString notDate(const QString& field, const QString& value) {
    return QStringLiteral("%1“%2”不是日期！").arg(field, value);
}
QString notWhole(const QString& field, const QString& value) {
    return QStringLiteral("%1“%2”不是不小于0的整数！").arg(field, value);
}
QString notChoice(const QString& field, const QString& value) {
    return QStringLiteral("%1“%2”不正确！").arg(field, value);
}
QString badCharacters(const QString& field) {
    return QStringLiteral("%1含有不能使用的字符！").arg(field);
}
QString tooLong(const QString& field) {
    return QStringLiteral("%1不能超过%2个字符！").arg(field).arg(textLimit);
}
const QString balanceOnDiscountCard = QStringLiteral("折扣卡不能有储值卡余额！");
const QString expiryMissing = QStringLiteral("不是永久会员时有效日期不能为空！");

// The control category covers tabs and line breaks, so a quoted cell that spans lines is caught
// here. The Unicode line and paragraph separators have categories of their own and need separate
// tests.
bool hasControl(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// "12", "12.5", "12.50": a non-negative amount with at most two decimals.
std::optional<Cents> readAmount(const QString& text) {
    // Signs, exponents and thousands separators do not match, so "-5", "1e3" and "1,200" are
    // refused, as is "12.345" for its third decimal. A blank cell is accepted before the pattern
    // is tried.
    static const QRegularExpression amount(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,2})?$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return Cents();
    if (!amount.match(t).hasMatch()) return std::nullopt;
    const double value = t.toDouble();
    // The pattern alone would let through values up to 999999999.99, so the upper limit needs its
    // own test.
    if (value > maxAmount) return std::nullopt;
    return Cents(value);
}

// Reads a blank as 0 and refuses signs, decimals and anything longer than nine digits, which keeps
// the result inside 32 bits as well. "007" comes out as 7.
std::optional<qint64> readCount(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    if (!digits.match(t).hasMatch()) return std::nullopt;
    return t.toLongLong();
}

// "2024-03-05", "2024/3/5", "2024.3.5", "20240305", with or without a time after it.
std::optional<QDate> readDay(const QString& text) {
    // The two separators need not be alike, and the Chinese form "2024年3月5日" matches too. Text
    // after the day is dropped, but only when white space comes first: "2024/3/5 10:30" gives 5
    // March 2024.
    static const QRegularExpression day(
        QStringLiteral("^([0-9]{4})[-/.年]([0-9]{1,2})[-/.月]([0-9]{1,2})日?(\\s.*)?$"));
    static const QRegularExpression compact(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    const QString t = text.trimmed();
    auto match = day.match(t);
    // Both patterns capture year, month and day as groups 1 to 3, so the code below serves either
    // match.
    if (!match.hasMatch()) match = compact.match(t);
    if (!match.hasMatch()) return std::nullopt;
    const QDate d(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The patterns check digits only; this is what refuses days such as 2023-02-29 or a month 13.
    if (!d.isValid()) return std::nullopt;
    return d;
}

// A blank cell takes the caller's fallback, while text that is neither a yes nor a no gives
// nullopt, so the caller can tell a missing answer from a wrong one. Case folding lets "YES" and
// "True" match the lists.
std::optional<bool> readYesNo(const QString& text, bool fallback) {
    const QString t = text.trimmed().toCaseFolded();
    if (t.isEmpty()) return fallback;
    static const QStringList yeses = {yes,
                                      QStringLiteral("1"),
                                      QStringLiteral("y"),
                                      QStringLiteral("yes"),
                                      QStringLiteral("true"),
                                      QStringLiteral("√"),
                                      QStringLiteral("t")};
    static const QStringList nos = {no,
                                    QStringLiteral("0"),
                                    QStringLiteral("n"),
                                    QStringLiteral("no"),
                                    QStringLiteral("false"),
                                    QStringLiteral("f"),
                                    QString()};
    if (yeses.contains(t)) return true;
    if (nos.contains(t)) return false;
    return std::nullopt;
}

// A password column of an older program that holds digests rather than passwords.
bool looksHashed(const QString& value) {
    // Judges by shape alone: a leading "$" or "{", at least 32 hex digits, or at least 22 Base64
    // characters with up to two "=" after them.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32,}$"));
    static const QRegularExpression encoded(QStringLiteral("^[A-Za-z0-9+/]{22,}={0,2}$"));
    return value.startsWith(QLatin1Char('$')) || value.startsWith(QLatin1Char('{')) ||
           hex.match(value).hasMatch() || encoded.match(value).hasMatch();
}

// What one kind checks and how its rows are stored.
struct Checker {
    // The context and options are held by reference, so a Checker must not outlive the
    // previewImport call that makes it.
    const Context& ctx;
    ImportKind kind;
    const ImportOptions& options;
    // Numbers stored before the import. Rows of the file are not added here; repeats inside the
    // file are found through numberLines.
    QSet<QString> existing;
    QHash<QString, QString> existingNames;  // goods: name -> code
    QSet<QString> lookups;                  // levels, categories or technician types
    QSet<QString> shifts;
    QSet<QString> roomNumbers;
    // The file line where each number first appeared. QHash::value() gives 0 for a number not seen
    // yet, so 0 cannot serve as a line.
    QHash<QString, int> numberLines;
    QHash<QString, int> nameLines;
    // Lookup entries to be added, each as caption, full-width colon and value, for example
    // "项目类别：饮料". As a set it holds an entry once, however many rows use it.
    QSet<QString> created;
    // Holds for the whole file, not for one row.
    bool passwordsHashed = false;

    // Returns a problem text, or an empty string when the value may be used. A blank passes as
    // "none chosen". With createMissing an unknown value passes as well and is noted for
    // createLookups, which tells the tables apart by the caption, so the caption given here must
    // be one it knows.
    QString lookup(QSet<QString>& known, const QString& field, const QString& value) {
        if (value.isEmpty() || known.contains(value)) return {};
        if (!options.createMissing) return unknown(field, value);
        created.insert(field + QStringLiteral("：") + value);
        return {};
    }

    // Has to be the first check of a row, since it sets row.existing, which later checks and the
    // totals read. The number is remembered before the other fields are looked at, so a second row
    // with the same number is refused even when the first one fails on something else.
    QString checkNumber(PreviewRow& row, const QString& caption) {
        const QString& number = row.values[0];
        if (number.isEmpty()) return emptyNumber(kind);
        if (hasControl(number)) return badCharacters(caption);
        if (number.size() > textLimit) return tooLong(caption);
        if (const int first = numberLines.value(number)) return repeatedIn(caption, first);
        numberLines.insert(number, row.line);
        row.existing = existing.contains(number);
        if (row.existing && !options.updateExisting) return existingNumber(kind);
        return {};
    }

    // Lets an empty name pass; goods, which need one, test for that before calling.
    QString checkName(const QString& name, const QString& caption) {
        if (hasControl(name)) return badCharacters(caption);
        if (name.size() > textLimit) return tooLong(caption);
        return {};
    }

    // Stops at the first problem and returns its text. Values are replaced in place by their
    // normal form as they pass, so a refused row may be partly rewritten. The balance is read
    // before the card type because a blank type is derived from it.
    QString member(PreviewRow& r, ImportPreview& out) {
        QStringList& v = r.values;
        if (QString p = checkNumber(r, QStringLiteral("会员编号")); !p.isEmpty()) return p;
        if (v[m::number] == code::none) return QStringLiteral("会员编号不能为“*”！");
        if (QString p = checkName(v[m::name], QStringLiteral("会员姓名")); !p.isEmpty()) return p;
        if (v[m::phone].size() > textLimit) return tooLong(QStringLiteral("电话"));
        if (v[m::sex].isEmpty()) v[m::sex] = QStringLiteral("男");
        if (v[m::sex] != QStringLiteral("男") && v[m::sex] != QStringLiteral("女"))
            return notChoice(QStringLiteral("性别"), v[m::sex]);
        const auto balance = readAmount(v[m::balance]);
        if (!balance) return notAmount(QStringLiteral("储值卡余额"), v[m::balance]);
        // With no type given, a balance of 120 makes the card a stored-value card, and a zero or
        // blank balance makes it a discount card.
        if (v[m::kind].isEmpty())
            v[m::kind] = balance->isZero() ? code::cardDiscount : code::cardStored;
        if (v[m::kind] != code::cardDiscount && v[m::kind] != code::cardStored)
            return notChoice(QStringLiteral("会员卡类型"), v[m::kind]);
        if (v[m::kind] == code::cardDiscount && !balance->isZero()) return balanceOnDiscountCard;
        v[m::balance] = balance->text();
        if (QString p = lookup(lookups, QStringLiteral("会员等级"), v[m::level]); !p.isEmpty())
            return p;
        const auto points = readCount(v[m::points]);
        if (!points) return notWhole(QStringLiteral("当前积分"), v[m::points]);
        v[m::points] = QString::number(*points);
        const auto spent = readAmount(v[m::spent]);
        if (!spent) return notAmount(QStringLiteral("累计消费金额"), v[m::spent]);
        v[m::spent] = spent->text();
        // Dates end up in fmt::date, the one format dayOrNull parses later. A blank stays blank
        // here: the join date gets its default below, and a missing expiry takes part in the
        // permanent check.
        for (const int f : {m::birthday, m::joined, m::expiry}) {
            if (v[f].isEmpty()) continue;
            const auto d = readDay(v[f]);
            if (!d) return notDate(importFields(kind)[f].caption, v[f]);
            v[f] = d->toString(fmt::date);
        }
        if (v[m::joined].isEmpty()) v[m::joined] = ctx.clock.today().toString(fmt::date);
        // A blank expiry is a permanent card, as the record window keeps one unticked.
        const auto permanent = readYesNo(v[m::permanent], v[m::expiry].isEmpty());
        if (!permanent) return notChoice(QStringLiteral("永久会员"), v[m::permanent]);
        // Blank in both fields has already become permanent, so this catches only an explicit "否"
        // without a date. With a date and a blank flag the card is not permanent; with a date and
        // "是" both are kept.
        if (!*permanent && v[m::expiry].isEmpty()) return expiryMissing;
        v[m::permanent] = *permanent ? yes : no;
        if (v[m::state].isEmpty()) v[m::state] = code::memberUsable;
        if (v[m::state] != code::memberUsable && v[m::state] != code::memberBlocked)
            return notChoice(QStringLiteral("当前状态"), v[m::state]);
        for (const int f : {m::storedDiscount, m::earnPoints}) {
            const auto b = readYesNo(v[f], false);
            if (!b) return notChoice(importFields(kind)[f].caption, v[f]);
            v[f] = *b ? yes : no;
        }
        // A yes on any other card type is reset to no without a message, so the row is still
        // accepted.
        if (v[m::kind] != code::cardStored) v[m::storedDiscount] = no;
        // Reached only when the row passed each check. Updates are left out because writeMembers
        // does not touch the balance of an existing member.
        if (!r.existing) out.balanceTotal += *balance;
        return {};
    }

    // Works like member(): the first problem ends the check, and accepted values are rewritten in
    // place. Names have to be unique as well as codes, both within the file and against the stored
    // goods.
    QString goods(PreviewRow& r, ImportPreview& out) {
        QStringList& v = r.values;
        if (QString p = checkNumber(r, QStringLiteral("项目编码")); !p.isEmpty()) return p;
        if (const auto bad = settings::badPlaceNumber(v[g::code])) return *bad;
        // Only a new code can clash with a room; goods already stored under such a code can still
        // be updated.
        if (!r.existing && roomNumbers.contains(v[g::code]))
            return QStringLiteral("该项目编码已是包间编号！");
        if (v[g::name].isEmpty()) return QStringLiteral("项目名称不能为空！");
        if (QString p = checkName(v[g::name], QStringLiteral("项目名称")); !p.isEmpty()) return p;
        if (settings::isReservedItemName(v[g::name]))
            return QStringLiteral("“%1”为系统保留的项目名称，不能使用！").arg(v[g::name]);
        // Finds the same name on an earlier row of this file; the test after it deals with names
        // already in the database.
        if (const int first = nameLines.value(v[g::name]))
            return repeatedIn(QStringLiteral("项目名称"), first);
        nameLines.insert(v[g::name], r.line);
        // Goods may keep their own name: if "可乐" belongs to code 001, a row for 001 passes and a
        // row for 002 is refused. The comparison is with the names stored before the import, so
        // two goods cannot swap names within one file.
        if (const QString owner = existingNames.value(v[g::name]);
            !owner.isEmpty() && owner != v[g::code])
            return QStringLiteral("该项目名称已存在！");
        if (v[g::category].isEmpty()) return QStringLiteral("项目类别不能为空！");
        if (QString p = lookup(lookups, QStringLiteral("项目类别"), v[g::category]); !p.isEmpty())
            return p;
        for (const int f : {g::price, g::cost}) {
            const auto a = readAmount(v[f]);
            if (!a) return notAmount(importFields(kind)[f].caption, v[f]);
            v[f] = a->text();
        }
        if (v[g::billing].isEmpty()) v[g::billing] = code::billPreset;
        const auto stock = settings::readNumber(v[g::stock], 0);
        if (!stock) return settings::notANumber(v[g::stock]);
        v[g::stock] = QString::number(*stock);
        const auto tracked = readYesNo(v[g::tracked], false);
        if (!tracked) return notChoice(QStringLiteral("进货标记"), v[g::tracked]);
        v[g::tracked] = *tracked ? yes : no;
        const auto exchangeable = readYesNo(v[g::exchangeable], false);
        if (!exchangeable) return notChoice(QStringLiteral("允许兑换"), v[g::exchangeable]);
        v[g::exchangeable] = *exchangeable ? yes : no;
        // The points cell counts only when exchange is allowed. Otherwise an empty text is read in
        // its place, so "否" with "abc" in the points column is stored as 0 instead of being
        // refused.
        const auto points = readCount(*exchangeable ? v[g::exchangePoints] : QString());
        if (!points) return notWhole(QStringLiteral("兑换积分"), v[g::exchangePoints]);
        v[g::exchangePoints] = QString::number(*points);
        // Counts new goods only, since an update leaves the stored stock as it is.
        if (!r.existing) out.stockTotal += *stock;
        return {};
    }

    // Unlike for members, a blank sex stays blank here. Type and shift are checked against
    // separate lists, and there is no total to add up, so the preview is not passed in.
    QString technician(PreviewRow& r) {
        QStringList& v = r.values;
        if (QString p = checkNumber(r, QStringLiteral("技师编号")); !p.isEmpty()) return p;
        if (QString p = checkName(v[t::name], QStringLiteral("姓名")); !p.isEmpty()) return p;
        if (!v[t::sex].isEmpty() && v[t::sex] != QStringLiteral("男") &&
            v[t::sex] != QStringLiteral("女"))
            return notChoice(QStringLiteral("性别"), v[t::sex]);
        if (QString p = lookup(lookups, QStringLiteral("技师类型"), v[t::type]); !p.isEmpty())
            return p;
        if (QString p = lookup(shifts, QStringLiteral("服务班次"), v[t::shift]); !p.isEmpty())
            return p;
        return {};
    }
};

}  // namespace

// A file that could not be read returns at once with its error and no rows. Otherwise the lists
// for this kind are loaded once, so the row checks run without further queries, and each data
// record yields one PreviewRow, refused ones included.
ImportPreview previewImport(const Context& ctx, ImportKind kind, const CsvRecords& file,
                            const ColumnMapping& mapping, const ImportOptions& options) {
    ImportPreview out;
    out.kind = kind;
    out.error = file.error;
    if (!out.error.isEmpty()) return out;
    Connection& db = ctx.db();
    // The values are matched to Checker's members by position, so a member added or moved there
    // needs the same change here.
    Checker c{ctx, kind, options, {}, {}, {}, {}, {}, {}, {}, {}, false};
    switch (kind) {
        case ImportKind::Members:
            c.existing = readSet(db, QStringLiteral("SELECT [会员编号] FROM [会员信息]"));
            c.lookups = readSet(db, QStringLiteral("SELECT [会员等级] FROM [会员等级]"));
            break;
        case ImportKind::Goods: {
            // Code and name come from one query because the name check has to know which code owns
            // a name.
            Query q(db, QStringLiteral("SELECT [项目编码], [项目名称] FROM [商品信息]"));
            q.exec();
            while (q.next()) {
                c.existing.insert(q.value(0).toString());
                c.existingNames.insert(q.value(1).toString(), q.value(0).toString());
            }
            c.lookups = readSet(db, QStringLiteral("SELECT [商品类别] FROM [商品类别]"));
            c.roomNumbers =
                readSet(db, QStringLiteral("SELECT [编号] FROM [手牌房间] WHERE [性质]='包间'"));
            break;
        }
        case ImportKind::Technicians:
            c.existing = readSet(db, QStringLiteral("SELECT [编号] FROM [技师]"));
            c.lookups = readSet(db, QStringLiteral("SELECT [技师类型] FROM [技师类型]"));
            c.shifts = readSet(db, QStringLiteral("SELECT [班次] FROM [班次]"));
            break;
    }
    const int fieldCount = int(importFields(kind).size());
    // Gives the trimmed text for field f, or an empty string when the field has no column or the
    // record is too short. With mapping[2] == 5, a record of four cells yields a blank for field
    // 2.
    const auto cell = [&](const QStringList& record, int f) {
        const int col = f < mapping.size() ? mapping[f] : -1;
        return col >= 0 && col < record.size() ? record[col].trimmed() : QString();
    };
    // A single cell that looks like a digest is enough to drop the passwords of the whole file, so
    // this scan must finish before the first row is built. It stops at the first hit.
    if (kind == ImportKind::Members && mapping.size() > m::password && mapping[m::password] >= 0)
        for (qsizetype i = 1; i < file.records.size() && !c.passwordsHashed; ++i) {
            const QString p = cell(file.records[i], m::password);
            c.passwordsHashed = !p.isEmpty() && looksHashed(p);
        }
    if (c.passwordsHashed) out.notes << importText::hashedPasswords;
    out.rows.reserve(file.records.size());
    // Record 0 is the header. A quoted cell may span several lines, so the line shown to the user
    // comes from file.lines; the fallback of i + 1 fits files with one record per line.
    for (qsizetype i = 1; i < file.records.size(); ++i) {
        PreviewRow row;
        row.line = file.lines.value(i, int(i) + 1);
        for (int f = 0; f < fieldCount; ++f) row.values << cell(file.records[i], f);
        if (kind == ImportKind::Members && c.passwordsHashed) row.values[m::password].clear();
        // Rows must be checked in file order, because a repeated number or name is reported
        // against the line that had it first.
        switch (kind) {
            case ImportKind::Members:
                row.problem = c.member(row, out);
                break;
            case ImportKind::Goods:
                row.problem = c.goods(row, out);
                break;
            case ImportKind::Technicians:
                row.problem = c.technician(row);
                break;
        }
        // Refused rows are counted and kept too; the write functions skip them by their problem
        // text.
        ++(row.problem.isEmpty() ? out.good : out.bad);
        out.rows << row;
    }
    // A QSet has no stable order, so the entries are sorted to list them the same way each time.
    out.created = QStringList(c.created.begin(), c.created.end());
    out.created.sort();
    return out;
}

namespace {

// A blank becomes a null variant, stored as SQL NULL. Other text must already be in fmt::date, as
// the preview leaves it; anything else would parse to an invalid date.
QVariant dayOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(QDate::fromString(text, fmt::date));
}

// Must run before the rows are written, because writeTechnicians reads the hours of a shift from
// the table. Columns the file knows nothing about get fixed defaults; a new shift, for instance,
// runs from 00:00:00 to 23:59:59.
void createLookups(const Context& ctx, const ImportPreview& p) {
    Connection& db = ctx.db();
    for (const QString& entry : p.created) {
        // Splits at the first full-width colon. The captions contain none, so a value may:
        // "服务班次：早班：A" gives the shift "早班：A".
        const qsizetype colon = entry.indexOf(QStringLiteral("："));
        const QString field = entry.left(colon), value = entry.mid(colon + 1);
        // These captions must match the ones passed to Checker::lookup letter for letter; an entry
        // with another caption matches no branch and adds nothing.
        if (field == QStringLiteral("会员等级"))
            Query(db, QStringLiteral("INSERT INTO [会员等级] ([会员等级], [初始积分], [商品打折], "
                                     "[房间费打折], [限制使用], [限制次数]) VALUES (:v, 0, 1, 1, "
                                     ":no, 0)"))
                .bind(QStringLiteral("v"), value)
                .bind(QStringLiteral("no"), false)
                .exec();
        else if (field == QStringLiteral("项目类别"))
            Query(db, QStringLiteral("INSERT INTO [商品类别] ([商品类别], "
                                     "[是否需要服务生提供服务]) VALUES (:v, '需要')"))
                .bind(QStringLiteral("v"), value)
                .exec();
        else if (field == QStringLiteral("技师类型"))
            Query(db, QStringLiteral("INSERT INTO [技师类型] ([技师类型]) VALUES (:v)"))
                .bind(QStringLiteral("v"), value)
                .exec();
        else if (field == QStringLiteral("服务班次"))
            Query(db, QStringLiteral("INSERT INTO [班次] ([班次], [上班时间], [下班时间], "
                                     "[不自动轮班]) VALUES (:v, '00:00:00', '23:59:59', :no)"))
                .bind(QStringLiteral("v"), value)
                .bind(QStringLiteral("no"), false)
                .exec();
    }
}

// Whether the numbers the preview found (and did not find) are still so.
bool stillAsPreviewed(const Context& ctx, const ImportPreview& p) {
    const QString sql =
        p.kind == ImportKind::Members ? QStringLiteral("SELECT [会员编号] FROM [会员信息]")
        : p.kind == ImportKind::Goods ? QStringLiteral("SELECT [项目编码] FROM [商品信息]")
                                      : QStringLiteral("SELECT [编号] FROM [技师]");
    // Both directions matter: a number previewed as new may have been added meanwhile, and one
    // previewed as existing may be gone, in which case its update would change no row. Refused
    // rows are ignored, as they will not be written.
    const QSet<QString> now = readSet(ctx.db(), sql);
    for (const PreviewRow& r : p.rows)
        if (r.problem.isEmpty() && now.contains(r.values[0]) != r.existing) return false;
    return true;
}

// Prepares one insert and one update and picks between them for each row by r.existing, which
// stillAsPreviewed has just confirmed.
void writeMembers(const Context& ctx, const ImportPreview& p) {
    Connection& db = ctx.db();
    Query add(db, QStringLiteral(
                      "INSERT INTO [会员信息] ([会员编号], [会员姓名], [性别], [会员卡类型], "
                      "[储值卡余额], [储值卡打折], [会员等级], [当前积分], [消费积分], "
                      "[累计消费金额], [密码], [生日], [电话], [登记日期], [当前状态], [永久会员], "
                      "[有效日期], [备注], [照片]) VALUES (:hybh, :hyxm, :xb, :hyklx, :ye, :czkdz, "
                      ":hydj, :dqjf, :xfjf, :ljxf, :mm, :sr, :dh, :djrq, :dqzt, :yjhy, :yxrq, :bz, "
                      "'')"));
    // An update leaves out card type, balance, current points, total spent, password and join
    // date, so importing a list again cannot overwrite what a member has built up since.
    Query change(
        db, QStringLiteral("UPDATE [会员信息] SET [会员姓名]=:hyxm, [性别]=:xb, [会员等级]=:hydj, "
                           "[储值卡打折]=:czkdz, [消费积分]=:xfjf, [生日]=:sr, [电话]=:dh, "
                           "[当前状态]=:dqzt, [永久会员]=:yjhy, [有效日期]=:yxrq, [备注]=:bz "
                           "WHERE [会员编号]=:hybh"));
    for (const PreviewRow& r : p.rows) {
        if (!r.problem.isEmpty()) continue;
        const QStringList& v = r.values;
        Query& q = r.existing ? change : add;
        q.bind(QStringLiteral("hybh"), v[m::number]);
        q.bind(QStringLiteral("hyxm"), v[m::name]);
        q.bind(QStringLiteral("xb"), v[m::sex]);
        q.bind(QStringLiteral("hydj"), v[m::level]);
        q.bind(QStringLiteral("czkdz"), v[m::storedDiscount] == yes);
        q.bind(QStringLiteral("xfjf"), v[m::earnPoints] == yes);
        q.bind(QStringLiteral("sr"), dayOrNull(v[m::birthday]));
        q.bind(QStringLiteral("dh"), v[m::phone]);
        q.bind(QStringLiteral("dqzt"), v[m::state]);
        q.bind(QStringLiteral("yjhy"), v[m::permanent] == yes);
        q.bind(QStringLiteral("yxrq"), dayOrNull(v[m::expiry]));
        q.bind(QStringLiteral("bz"), v[m::remark]);
        // These placeholders exist only in the insert. The ones bound above are common to both
        // statements.
        if (!r.existing) {
            q.bind(QStringLiteral("hyklx"), v[m::kind]);
            q.bind(QStringLiteral("ye"), Cents(v[m::balance].toDouble()).yuan());
            q.bind(QStringLiteral("dqjf"), v[m::points].toLongLong());
            q.bind(QStringLiteral("ljxf"), Cents(v[m::spent].toDouble()).yuan());
            // The preview cleared this field throughout the file if one value looked like a
            // digest, so a digest is not converted as though it were a password.
            q.bind(QStringLiteral("mm"), storedMemberPassword(v[m::password]));
            q.bind(QStringLiteral("djrq"), dayOrNull(v[m::joined]));
        }
        q.exec();
    }
}

void writeGoods(const Context& ctx, const ImportPreview& p) {
    Connection& db = ctx.db();
    Query add(db, QStringLiteral(
                      "INSERT INTO [商品信息] ([项目编码], [项目类别], [项目名称], [单位], "
                      "[单位成本], [计费方式], [预设单价], [当前库存], [进货标记], [允许兑换], "
                      "[兑换积分]) VALUES (:xmbm, :xmlb, :xmmc, :dw, :dwcb, :jffs, :ysdj, :dqkc, "
                      ":jhbj, :yxdh, :dhjf)"));
    // Cost, price and stock are left out, so for existing goods the values of those columns in the
    // file have no effect.
    Query change(
        db, QStringLiteral("UPDATE [商品信息] SET [项目类别]=:xmlb, [项目名称]=:xmmc, [单位]=:dw, "
                           "[计费方式]=:jffs, [进货标记]=:jhbj, [允许兑换]=:yxdh, [兑换积分]=:dhjf "
                           "WHERE [项目编码]=:xmbm"));
    Query opening(db, QStringLiteral("INSERT INTO [商品进退单] ([日期], [项目编码], [数量], "
                                     "[操作员], [备注]) VALUES (:rq, :xmbm, :sl, :czy, :bz)"));
    for (const PreviewRow& r : p.rows) {
        if (!r.problem.isEmpty()) continue;
        const QStringList& v = r.values;
        Query& q = r.existing ? change : add;
        q.bind(QStringLiteral("xmbm"), v[g::code]);
        q.bind(QStringLiteral("xmlb"), v[g::category]);
        q.bind(QStringLiteral("xmmc"), v[g::name]);
        q.bind(QStringLiteral("dw"), v[g::unit]);
        q.bind(QStringLiteral("jffs"), v[g::billing]);
        // This column takes the text "是" or "否" itself, while the exchange flag below is bound as
        // a boolean.
        q.bind(QStringLiteral("jhbj"), v[g::tracked]);
        q.bind(QStringLiteral("yxdh"), v[g::exchangeable] == yes);
        q.bind(QStringLiteral("dhjf"), v[g::exchangePoints].toLongLong());
        // A new tracked item with stock 24 gets 24 in its own row and a stock record of 24. With
        // tracking off, only its own row carries the number.
        const double stock = v[g::stock].toDouble();
        if (!r.existing) {
            q.bind(QStringLiteral("dwcb"), v[g::cost].toDouble());
            q.bind(QStringLiteral("ysdj"), v[g::price].toDouble());
            q.bind(QStringLiteral("dqkc"), stock);
        }
        q.exec();
        // The opening stock of a stocked item, as the goods editor enters it.
        if (!r.existing && v[g::tracked] == yes && stock > 0) {
            opening.bind(QStringLiteral("rq"), ctx.clock.today());
            opening.bind(QStringLiteral("xmbm"), v[g::code]);
            opening.bind(QStringLiteral("sl"), stock);
            opening.bind(QStringLiteral("czy"), ctx.session.currentOperator);
            opening.bind(QStringLiteral("bz"), QStringLiteral("期初库存"));
            opening.exec();
        }
    }
}

// A new technician gets two rows, one in the technician table and one in the schedule for the
// current schedule day. An existing one only has the personal details updated.
void writeTechnicians(const Context& ctx, const ImportPreview& p) {
    Connection& db = ctx.db();
    // Maps a shift to its start and end. It is read after createLookups, so shifts added by this
    // same import are found too.
    QHash<QString, std::pair<QString, QString>> hours;
    {
        Query q(db, QStringLiteral("SELECT [班次], [上班时间], [下班时间] FROM [班次]"));
        q.exec();
        while (q.next())
            hours.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    }
    const QDate day = technicians::scheduleDay(ctx);
    Query add(db, QStringLiteral(
                      "INSERT INTO [技师] ([编号], [姓名], [性别], [技师类型], [联系方式], "
                      "[身份证号], [描述], [当前状态], [服务班次], [起始时间], [终止时间], "
                      "[当前服务对象]) VALUES (:bh, :xm, :xb, :jslx, :lxfs, '', '', :dqzt, :bc, "
                      ":qssj, :zzsj, '')"));
    Query schedule(db, QStringLiteral("INSERT INTO [技师排班] ([排班时间], [技师编号], "
                                      "[服务班次], [起始时间], [终止时间]) VALUES (:pbsj, :bh, "
                                      ":bc, :qssj, :zzsj)"));
    // Shift, hours and state are left out, so an import does not disturb the schedule or the
    // present work of a technician already on file.
    Query change(db, QStringLiteral("UPDATE [技师] SET [姓名]=:xm, [性别]=:xb, [技师类型]=:jslx, "
                                    "[联系方式]=:lxfs WHERE [编号]=:bh"));
    for (const PreviewRow& r : p.rows) {
        if (!r.problem.isEmpty()) continue;
        const QStringList& v = r.values;
        Query& q = r.existing ? change : add;
        q.bind(QStringLiteral("bh"), v[t::number]);
        q.bind(QStringLiteral("xm"), v[t::name]);
        q.bind(QStringLiteral("xb"), v[t::sex]);
        q.bind(QStringLiteral("jslx"), v[t::type]);
        q.bind(QStringLiteral("lxfs"), v[t::contact]);
        // The update is complete at this point; the placeholders bound further down exist only in
        // the two inserts.
        if (r.existing) {
            q.exec();
            continue;
        }
        const auto h =
            hours.value(v[t::shift], {QStringLiteral("00:00:00"), QStringLiteral("23:59:59")});
        // No shift means the whole day, whatever the table holds under a blank name. A shift
        // stored as 09:00:00 to 18:00:00 passes those hours on.
        const QString start = v[t::shift].isEmpty() ? QStringLiteral("00:00:00") : h.first;
        const QString end = v[t::shift].isEmpty() ? QStringLiteral("23:59:59") : h.second;
        q.bind(QStringLiteral("dqzt"), code::techIdle);
        // Both inserts use the same three placeholder names, so one loop keeps the technician's
        // row and the schedule row in agreement.
        for (Query* s : {&q, &schedule}) {
            s->bind(QStringLiteral("bc"), v[t::shift]);
            s->bind(QStringLiteral("qssj"), start);
            s->bind(QStringLiteral("zzsj"), end);
        }
        q.exec();
        schedule.bind(QStringLiteral("pbsj"), day).bind(QStringLiteral("bh"), v[t::number]).exec();
    }
}

}  // namespace

// The options are not needed again: r.existing and p.created already carry what they decided
// during the preview.
bool writeImport(const Context& ctx, const ImportPreview& p, const ImportOptions&) {
    if (!p.error.isEmpty() || p.good == 0) {
        ctx.prompter.warning(importText::nothingToImport);
        return false;
    }
    return runAction(ctx.db(), ctx.prompter, [&] {
        // Has to come before the first write, since afterwards the rows just added would
        // themselves count as existing.
        if (!stillAsPreviewed(ctx, p)) {
            ctx.prompter.warning(importText::changedElsewhere);
            return false;
        }
        createLookups(ctx, p);
        switch (p.kind) {
            case ImportKind::Members:
                writeMembers(ctx, p);
                break;
            case ImportKind::Goods:
                writeGoods(ctx, p);
                break;
            case ImportKind::Technicians:
                writeTechnicians(ctx, p);
                break;
        }
        // Each accepted new row adds 1, and the remaining accepted rows are updates: with 10 good
        // rows of which 7 are new, the log says 7 added and 3 updated.
        int added = 0;
        for (const PreviewRow& r : p.rows) added += r.problem.isEmpty() && !r.existing;
        QString detail = QStringLiteral("导入%1%2条（新增%3条，更新%4条）")
                             .arg(kindCaption(p.kind))
                             .arg(p.good)
                             .arg(added)
                             .arg(p.good - added);
        actionlog::Entry e{.action = actionlog::act::dataImport};
        // Both totals cover new rows only, matching what was actually written to balance and
        // stock. Only the members' total also goes into the entry's amount; technicians have none.
        if (p.kind == ImportKind::Members) {
            detail += QStringLiteral("，余额合计%1").arg(p.balanceTotal.text());
            e.after = p.balanceTotal.yuan();
        } else if (p.kind == ImportKind::Goods) {
            detail += QStringLiteral("，库存合计%1").arg(p.stockTotal);
        }
        e.detail = detail;
        logAction(ctx, e);
        return true;
    });
}

}  // namespace lanxi::transfer
