/*
 * Exchanges a member's points for goods by way of the scratch table 临时兑换商品. open loads the member
 * and empties that table, add and removeCurrent edit it, and save turns its rows into exchange
 * records; close empties it again. The table holds the choice, while m_chosen is a sum derived
 * from it and m_points is a copy of the balance that may grow old. save therefore lets a
 * conditional UPDATE decide whether the points suffice.
 */
#include "members/xzdhspLogic.h"

#include "app/Action.h"
#include "app/StockTaken.h"
#include "db/Query.h"
#include "members/hyglLogic.h"

#include <QVector>

namespace lanxi {

namespace {
// Quantity × points per unit stays far inside the points column.
constexpr qint64 maxQuantity = 100000;
constexpr qint64 maxRowPoints = 1000000000;

// One chosen line. The points are those of the whole line, already multiplied by the quantity.
struct ChosenRow {
    QString code;
    QString name;
    qint64 quantity = 0;
    qint64 points = 0;
};

// Rows come in _seq order, which also fixes the order in which save records them and counts down
// the remaining points.
QVector<ChosenRow> chosenRows(Connection& db) {
    Query q(db, QStringLiteral("SELECT [项目编码], [项目名称], [数量], [兑换积分] FROM "
                               "[临时兑换商品] ORDER BY [_seq]"));
    q.exec();
    QVector<ChosenRow> rows;
    while (q.next())
        rows.push_back({q.text(QStringLiteral("项目编码")), q.text(QStringLiteral("项目名称")),
                        qint64(q.decimal(QStringLiteral("数量"))),
                        q.integer(QStringLiteral("兑换积分"))});
    return rows;
}

// The stocked goods chosen leave the stock, held in the order of the goods' key as a
// settlement holds them.
void lowerStock(Connection& db, const QVector<ChosenRow>& rows) {
    StockTaken taken(StockTaken::Key::Code);
    // The count is given in hundredths, so 3 pieces are passed as 300.
    for (const ChosenRow& r : rows) taken.add(r.code, Cents::fromCount(r.quantity * 100));
    taken.write(db);
}

// Up to 12 significant digits without trailing zeros: 3 prints as "3" and 2.5 as "2.5".
QString number(double v) {
    return QString::number(v, 'g', 12);
}
}  // namespace

QString xzdhspText::stockShort(const QString& goods, double stock, double quantity) {
    return QStringLiteral("商品“") + goods + QStringLiteral("”当前库存") + number(stock) +
           QStringLiteral("，兑换") + number(quantity) +
           QStringLiteral("后库存将小于零，确定要兑换吗？");
}

TxzdhspLogic::TxzdhspLogic(const Context& ctx) : m_ctx(ctx) {}

// A missing member is refused before any state is touched, so the former member, list and datasets
// stay as they were.
bool TxzdhspLogic::open(const QString& memberNumber) {
    Query q = m_ctx.dm.ADOQ_change(
        QStringLiteral("SELECT [会员姓名], [当前积分] FROM [会员信息] WHERE [会员编号]=:hybh"));
    q.bind(QStringLiteral("hybh"), memberNumber);
    q.exec();
    if (!q.next()) {
        m_ctx.prompter.error(xzdhspText::memberGone);
        return false;
    }
    m_number = memberNumber;
    m_name = q.text(QStringLiteral("会员姓名"));
    m_points = q.integer(QStringLiteral("当前积分"));
    // The table is emptied before the datasets are reopened, so the list of chosen goods starts
    // without rows from an earlier choice.
    m_ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [临时兑换商品]")).exec();
    for (Dataset* ds : {&m_ctx.dm.ADODS_dhspqd, &m_ctx.dm.ADODS_tmpdhsp}) {
        ds->close();
        ds->open();
    }
    m_chosen = 0;
    return true;
}

void TxzdhspLogic::close() {
    m_ctx.dm.ADODS_dhspqd.close();
    m_ctx.dm.ADODS_tmpdhsp.close();
    m_ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [临时兑换商品]")).exec();
    m_chosen = 0;
}

// Sums the table afresh instead of adjusting a running total, then requeries the dataset so that
// the grid and the sum show the same rows.
void TxzdhspLogic::recount() {
    m_chosen = 0;
    for (const ChosenRow& r : chosenRows(m_ctx.db())) m_chosen += r.points;
    m_ctx.dm.ADODS_tmpdhsp.requery();
}

TxzdhspLogic::AddOutcome TxzdhspLogic::add(const QString& quantityText) {
    bool ok = false;
    // Blank text, or a number too large for 64 bits, leaves ok false and gets the same message as
    // zero.
    const qint64 quantity = quantityText.trimmed().toLongLong(&ok);
    if (!ok || quantity <= 0) {
        m_ctx.prompter.error(xzdhspText::noQuantity);
        return AddOutcome::FocusQuantity;
    }
    Dataset& goods = m_ctx.dm.ADODS_dhspqd;
    if (!goods.isOpen() || goods.isEmpty() || goods.recNo() < 0) {
        m_ctx.prompter.error(xzdhspText::noGoods);
        return AddOutcome::Refused;
    }
    const QString code = goods.text(QStringLiteral("项目编码"));
    const QString name = goods.text(QStringLiteral("项目名称"));
    const qint64 each = goods.integer(QStringLiteral("兑换积分"));
    // Dividing the limit avoids forming the product first. At 30000 points each, 1000000000 /
    // 30000 gives 33333, so 33333 pieces pass and 33334 are refused. The test for each > 0 also
    // prevents a division by zero.
    if (quantity > maxQuantity || (each > 0 && quantity > maxRowPoints / each)) {
        m_ctx.prompter.error(xzdhspText::hugeQuantity);
        return AddOutcome::FocusQuantity;
    }
    // Goods count as already chosen when the name matches. To change a quantity, the operator
    // removes the row and adds it again.
    for (const ChosenRow& r : chosenRows(m_ctx.db()))
        if (r.name == name) {
            m_ctx.prompter.error(xzdhspText::twice);
            return AddOutcome::Refused;
        }
    Query q = m_ctx.dm.ADOQ_change(
        QStringLiteral("INSERT INTO [临时兑换商品] ([项目编码], [项目名称], [数量], [兑换积分]) "
                       "VALUES (:xmbm, :xmmc, :sl, :dhjf)"));
    // A negative price in points is counted as 0, so a row can never lower the total.
    q.bind(QStringLiteral("xmbm"), code)
        .bind(QStringLiteral("xmmc"), name)
        .bind(QStringLiteral("sl"), double(quantity))
        .bind(QStringLiteral("dhjf"), quantity * std::max<qint64>(each, 0));
    q.exec();
    recount();
    return AddOutcome::Added;
}

void TxzdhspLogic::removeCurrent() {
    Dataset& list = m_ctx.dm.ADODS_tmpdhsp;
    // With no current row there is nothing to delete, and the call ends without a message.
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return;
    list.deleteCurrent();
    recount();
}

// Works from the scratch table, not from m_chosen, and asks its questions before the action
// begins. A refusal leaves the chosen rows in place for another try.
TxzdhspLogic::SaveOutcome TxzdhspLogic::save() {
    Connection& db = m_ctx.db();
    const QVector<ChosenRow> rows = chosenRows(db);
    if (rows.isEmpty()) {
        m_ctx.prompter.error(xzdhspText::nothingChosen);
        return SaveOutcome::Refused;
    }
    qint64 total = 0;
    for (const ChosenRow& r : rows) total += r.points;
    m_chosen = total;
    // An early test against the balance read earlier; it spares the operator the stock questions
    // when the points plainly fall short.
    if (m_points < total) {
        m_ctx.prompter.error(xzdhspText::tooFewPoints);
        return SaveOutcome::Refused;
    }
    // Stocked goods whose stock would fall below zero: asked first.
    Query stock(db, QStringLiteral("SELECT [当前库存], [进货标记] FROM [商品信息] WHERE "
                                   "[项目编码]=:xmbm"));
    for (const ChosenRow& r : rows) {
        stock.bind(QStringLiteral("xmbm"), r.code);
        stock.exec();
        // Goods without a row in 商品信息 have no stock to compare and raise no question.
        if (!stock.next()) continue;
        const double held = stock.decimal(QStringLiteral("当前库存"));
        const bool stocked = stock.text(QStringLiteral("进货标记")) == QStringLiteral("是");
        // Reads the result to its end before the statement is bound and run again for the next
        // goods; only the first row's figures are used.
        while (stock.next()) {
        }
        // Goods not marked 是 are never asked about. A yes lets the stock go below zero, while a
        // single no abandons the whole exchange.
        if (stocked && held < double(r.quantity) &&
            !m_ctx.prompter.question(xzdhspText::stockShort(r.name, held, double(r.quantity))))
            return SaveOutcome::Refused;
    }

    qint64 left = 0;
    const bool written = runAction(db, m_ctx.prompter, [&] {
        // Test and deduction are one statement, so points spent at another station in the meantime
        // cannot be spent twice: with 100 left and a total of 120, no row matches and nothing is
        // deducted.
        Query spend(db, QStringLiteral("UPDATE [会员信息] SET [当前积分]=[当前积分]-:s WHERE "
                                       "[会员编号]=:hybh AND [当前积分]>=:s"));
        spend.bind(QStringLiteral("s"), total).bind(QStringLiteral("hybh"), m_number);
        if (spend.exec() != 1) {
            // Fetches the current balance so that the window's points line shows why the exchange
            // was refused.
            m_points = Query::scalar(db,
                                     QStringLiteral("SELECT coalesce([当前积分],0) FROM [会员信息] "
                                                    "WHERE [会员编号]=:hybh"),
                                     {{QStringLiteral("hybh"), m_number}})
                           .toLongLong();
            m_ctx.prompter.error(xzdhspText::tooFewPoints);
            return false;
        }
        // The points the member had just before, as the database holds them.
        left = Query::scalar(db,
                             QStringLiteral("SELECT [当前积分] FROM [会员信息] WHERE "
                                            "[会员编号]=:hybh"),
                             {{QStringLiteral("hybh"), m_number}})
                   .toLongLong() +
               total;
        const QDateTime now = m_ctx.clock.now();
        Query record(db, QStringLiteral("INSERT INTO [兑换商品记录] ([会员编号], [会员姓名], "
                                        "[兑换时间], [项目编码], [项目名称], [兑换数量], "
                                        "[兑换分数], [剩余积分]) VALUES (:hybh, :hyxm, :dhsj, "
                                        ":xmbm, :xmmc, :dhsl, :dhfs, :syjf)"));
        lowerStock(db, rows);
        for (const ChosenRow& r : rows) {
            // Each record keeps the balance after its own row: from 500, rows of 100 and 20 points
            // record 400 and 380. The last value equals the balance in the database.
            left -= r.points;
            record.bind(QStringLiteral("hybh"), m_number)
                .bind(QStringLiteral("hyxm"), m_name)
                .bind(QStringLiteral("dhsj"), now)
                .bind(QStringLiteral("xmbm"), r.code)
                .bind(QStringLiteral("xmmc"), r.name)
                .bind(QStringLiteral("dhsl"), double(r.quantity))
                .bind(QStringLiteral("dhfs"), r.points)
                .bind(QStringLiteral("syjf"), left);
            record.exec();
        }
        return true;
    });
    if (!written) return SaveOutcome::Refused;
    // Taken over only once the action has succeeded, so a failed write leaves m_points without the
    // deduction.
    m_points = left;
    // Empties the choice at once. ExchangeGoods calls close again after the dialog ends, which
    // also covers leaving without saving.
    close();
    refreshMemberLists(m_ctx.dm);
    return SaveOutcome::Saved;
}

}  // namespace lanxi
