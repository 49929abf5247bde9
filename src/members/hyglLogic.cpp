/*
 * Runs the member window's queries and its two deletions on datasets owned by the data module,
 * which are the shared state here. A history query checks the period, then goes through readRange,
 * which sets the dataset up and opens it; an open dataset in turn is what isRead takes as a page
 * already read. Both deletions ask the operator first, look at the row again inside runAction, and
 * refresh the open lists only after success. Call open() before the queries, as it checks the
 * right, and close() at the end, as it gives the member list its original statement back.
 */
#include "members/hyglLogic.h"

#include "app/Action.h"
#include "app/CardBalance.h"
#include "app/LogAction.h"
#include "auth/Rights.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi {

// A name of blanks only counts as no name, and the empty Filter it yields lets readRange read by
// pages.
Filter nameFilter(const QString& name) {
    const QString n = name.trimmed();
    return n.isEmpty() ? Filter() : Filter::contains(QStringLiteral("会员姓名"), n);
}

// Positions follow SettlementFilter, from All at 0 to Recharge at 5, as does the states array in
// filterSettlements. Change all three together.
QStringList settlementFilterCaptions() {
    return {QStringLiteral("所有帐单"), QStringLiteral("结帐帐单"), QStringLiteral("挂帐帐单"),
            QStringLiteral("免费帐单"), QStringLiteral("已退帐单"), QStringLiteral("会员充值")};
}

// The position is the kind number queryTransfers takes: 1 keeps 转出 rows, 2 keeps 转入 rows, 0 adds
// no condition.
QStringList transferKinds() {
    return {QStringLiteral("全部转帐记录"), QStringLiteral("转出记录"), QStringLiteral("转入记录")};
}

// Closed lists are passed over: their pages have not been read, and isRead must go on saying so.
void refreshMemberLists(TkavoDMForm& dm) {
    for (Dataset* ds :
         {&dm.ADODS_hyxx, &dm.ADODS_hyxf, &dm.ADODS_hyzz, &dm.ADODS_hycz, &dm.ADODS_dhspjl})
        if (ds->isOpen()) ds->requery();
}

// The member list's statement is copied here because queryMembers replaces it. Construct this
// object while the dataset still carries the statement that close() is to restore.
ThyglLogic::ThyglLogic(const Context& ctx)
    : m_ctx(ctx), m_wholeMemberList(ctx.dm.ADODS_hyxx.sql()) {}

bool ThyglLogic::open() {
    const QString right = QStringLiteral("会员管理");
    if (!CheckRight(m_ctx.dm, m_ctx.session.currentOperator, right)) {
        m_ctx.prompter.error(refusalMessage(right));
        return false;
    }
    // queryMembers neither sets nor removes a dataset filter, so one left over here would go on
    // narrowing the list.
    m_ctx.dm.ADODS_hyxx.clearFilter();
    queryMembers(QString(), allLevels);
    // The history pages stay closed until shown: the window shows the member list.
    for (Dataset* ds : m_ctx.dm.memberHistories()) ds->close();
    return true;
}

Period ThyglLogic::presetRange(HistoryPage page) const {
    return page == HistoryPage::Settlements ? Period::day(m_ctx.clock.today())
                                            : Period::monthSoFar(m_ctx.clock);
}

// Exchanges leaves the switch and takes the final return, which gives the function a result on
// every path.
Dataset& ThyglLogic::pageList(HistoryPage page) const {
    TkavoDMForm& dm = m_ctx.dm;
    switch (page) {
        case HistoryPage::Settlements:
            return dm.ADODS_hyxf;
        case HistoryPage::Transfers:
            return dm.ADODS_hyzz;
        case HistoryPage::Recharges:
            return dm.ADODS_hycz;
        case HistoryPage::Exchanges:
            break;
    }
    return dm.ADODS_dhspjl;
}

void ThyglLogic::openPage(HistoryPage page) {
    // Going back to a tab keeps the period and name last asked for instead of falling back to the
    // preset.
    if (isRead(page)) return;
    const Period range = presetRange(page);
    switch (page) {
        case HistoryPage::Settlements:
            querySettlements(range, QString());
            break;
        case HistoryPage::Transfers:
            queryTransfers(range, 0, QString());
            break;
        case HistoryPage::Recharges:
            queryRecharges(range, QString());
            break;
        case HistoryPage::Exchanges:
            queryExchanges(range, QString());
            break;
    }
}

void ThyglLogic::close() {
    TkavoDMForm& dm = m_ctx.dm;
    for (Dataset* ds : {&dm.ADODS_hyxx, &dm.ADODS_hyxf, &dm.ADODS_hyzz, &dm.ADODS_hycz,
                        &dm.ADODS_dhspjl, &dm.ADOQ_grxfmx}) {
        ds->clearFilter();
        ds->close();
    }
    // Undoes what readRange left on the history datasets; a page size of 0 means all rows are read
    // at once.
    for (Dataset* ds : dm.memberHistories()) {
        TkavoDMForm::setWholeHistory(*ds);
        ds->setPageRows(0);
    }
    dm.ADODS_hyxx.setSql(m_wholeMemberList, QStringLiteral("会员信息"));  // every row again
}

// The first item is the same allLevels text that queryMembers recognises as no level condition.
QStringList ThyglLogic::levelFilterItems() const {
    QStringList items{allLevels};
    Query q =
        m_ctx.dm.ADOQ_change(QStringLiteral("SELECT [会员等级] FROM [会员等级] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) items << q.text(QStringLiteral("会员等级"));
    return items;
}

void ThyglLogic::queryMembers(const QString& name, const QString& level) {
    // Filtered in SQL and read a page at a time: a venue's thousands of members are read as
    // the list scrolls, not when the window opens.
    const QString text = name.trimmed();
    // An empty level and allLevels both mean every level; open() passes the latter.
    const bool byLevel = !level.isEmpty() && level != allLevels;
    // Holds zero to two conditions. With a name typed and allLevels chosen it has one entry, so
    // the statement gets a WHERE without AND, and only :mc is set below.
    QStringList where;
    if (!text.isEmpty())
        where << m_ctx.db().dialect().containsText(QStringLiteral("[会员姓名]"),
                                                   QStringLiteral("mc"));
    if (byLevel) where << QStringLiteral("[会员等级]=:dj");
    // The columns the list shows and prints, and the key: not the card's password nor the
    // picture, which only the member's record window reads.
    QString sql = QStringLiteral(
        "SELECT [会员编号], [会员姓名], [性别], [会员卡类型], [储值卡余额], [会员等级], "
        "[当前积分], [累计消费金额], [生日], [电话], [登记日期], [当前状态], [有效日期], [备注], "
        "[_seq] FROM [会员信息]");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY [_seq]");
    Dataset& list = m_ctx.dm.ADODS_hyxx;
    list.setSql(sql, QStringLiteral("会员信息"));
    // Parameters are set under the same tests that added their conditions, so the two stay in
    // step. A new condition needs its pair here.
    if (!text.isEmpty()) list.setParam(QStringLiteral("mc"), text);
    if (byLevel) list.setParam(QStringLiteral("dj"), level);
    // Set before open(), so that the first read already stops at 25 rows.
    list.setPageRows(memberListPage);
    list.open();
}

QString hyglText::confirmDeleteWithBalance(double balance) {
    return QStringLiteral("该会员的储值卡内还有余额") + formatMoney(balance) +
           QStringLiteral("元，删除后将不能恢复，真的要删除？");
}

// The balance is read twice: once to word the question, and again inside the action, where it must
// still be the same before the row is deleted.
bool ThyglLogic::deleteMember(const QString& number) {
    if (number.isEmpty()) return false;
    const QVariant held = Query::scalar(
        m_ctx.db(),
        QStringLiteral("SELECT coalesce([储值卡余额],0) FROM [会员信息] WHERE [会员编号]=:hybh"),
        {{QStringLiteral("hybh"), number}});
    // The coalesce turns a NULL balance into 0, so an invalid value means there is no such member,
    // not an empty balance.
    if (!held.isValid()) {
        m_ctx.prompter.error(hyglText::memberGone);
        return false;
    }
    const double balance = roundCents(held.toDouble());
    // Only a positive balance is named; zero or a negative one gets the plain question.
    if (!m_ctx.prompter.question(balance > 0 ? hyglText::confirmDeleteWithBalance(balance)
                                             : hyglText::confirmDelete))
        return false;
    // Only the member row goes: the takings of past days (receipts, recharges, transfers)
    // stay as they were, with the member's number on them. The balance named in the
    // question must still be the balance deleted.
    const bool deleted = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        // The card may have been used while the question stood open. If 50.00 was named and the
        // card now holds 30.00, the comparison in cents fails, nothing is deleted and
        // balanceChanged is shown.
        const std::optional<HeldCard> held = holdCard(m_ctx.db(), number);
        if (held && held->balance() == Cents(balance)) {
            Query q = m_ctx.dm.ADOQ_change(
                QStringLiteral("DELETE FROM [会员信息] WHERE [会员编号]=:hybh AND "
                               "coalesce([储值卡余额],0)=:ye"));
            // The condition compares with the column itself, so it is given held->stored and not
            // the balance rounded for the question, which might not equal the stored figure.
            q.bind(QStringLiteral("hybh"), number).bind(QStringLiteral("ye"), held->stored);
            // The log entry is written inside the same action, and only when exactly one row went.
            if (q.exec() == 1) {
                logAction(m_ctx, {.action = actionlog::act::memberDeleted,
                                  .member = number,
                                  .before = balance,
                                  .after = 0.0});
                return true;
            }
        }
        // Also reached when the DELETE matched no row; held then still has a value and the balance
        // message is shown.
        m_ctx.prompter.error(held ? hyglText::balanceChanged : hyglText::memberGone);
        return false;
    });
    if (deleted) refreshMemberLists(m_ctx.dm);
    return deleted;
}

void ThyglLogic::filterSettlements(SettlementFilter which) {
    static const QString states[] = {QString(),          code::settled, code::hung,
                                     code::freeOfCharge, code::voided,  code::recharge};
    // The enumerator's number is the index, and the empty string at 0 stands for no condition.
    const QString& state = states[static_cast<int>(which)];
    // The page is read before the filter is set, because readRange puts its own filter on the
    // dataset and would drop this one.
    openPage(HistoryPage::Settlements);
    m_ctx.dm.ADODS_hyxf.setFilter(state.isEmpty() ? Filter()
                                                  : Filter::eq(QStringLiteral("结算状态"), state));
}

// The period goes to the database as parameters, while name and transfer kind are filtered
// afterwards. Transfers of kind 1 with no name therefore read the whole range, while kind 0 with
// no name reads 25 rows at a time.
void ThyglLogic::readRange(Dataset& ds, const Period& range, const Filter& filter) {
    ds.close();
    range.setParamsOf(ds);
    ds.clearFilter();
    ds.setFilter(filter);
    // Read a page at a time as the grid scrolls: a busy day or month holds hundreds of rows.
    // A print or an export reads the rest; a name filter reads every row of the range.
    ds.setPageRows(filter.isEmpty() ? historyPage : 0);
    ds.open();
}

// Called before readRange closes anything, so a refused period leaves the rows on show as they
// were.
bool ThyglLogic::checkRange(const Period& range) {
    if (range.isValid()) return true;
    m_ctx.prompter.error(badPeriodMessage);
    return false;
}

// A state chosen through filterSettlements does not survive a new query, since readRange clears
// the filter first.
bool ThyglLogic::querySettlements(const Period& range, const QString& name) {
    if (!checkRange(range)) return false;
    readRange(m_ctx.dm.ADODS_hyxf, range, nameFilter(name));
    return true;
}

// Drops the state and name conditions together; the period stays as last queried.
void ThyglLogic::refreshSettlements() {
    m_ctx.dm.ADODS_hyxf.clearFilter();
}

bool ThyglLogic::openSettledItems() {
    Dataset& list = m_ctx.dm.ADODS_hyxf;
    Dataset& items = m_ctx.dm.ADOQ_grxfmx;
    if (!list.isOpen() || list.isEmpty()) return false;
    // The items depend on the bill number parameter, so the list is closed and opened again for
    // each bill.
    items.close();
    items.setParam(QStringLiteral("zdh"), list.text(QStringLiteral("帐单号")));
    items.open();
    return true;
}

bool ThyglLogic::queryTransfers(const Period& range, int kind, const QString& name) {
    if (!checkRange(range)) return false;
    // Kind and name must both match when both are given; a kind other than 1 or 2 leaves the name
    // condition alone.
    Filter f = nameFilter(name);
    if (kind == 1)
        f = f && Filter::eq(QStringLiteral("转帐类型"), QStringLiteral("转出"));
    else if (kind == 2)
        f = f && Filter::eq(QStringLiteral("转帐类型"), QStringLiteral("转入"));
    readRange(m_ctx.dm.ADODS_hyzz, range, f);
    return true;
}

bool ThyglLogic::queryRecharges(const Period& range, const QString& name) {
    if (!checkRange(range)) return false;
    readRange(m_ctx.dm.ADODS_hycz, range, nameFilter(name));
    return true;
}

bool ThyglLogic::queryExchanges(const Period& range, const QString& name) {
    if (!checkRange(range)) return false;
    readRange(m_ctx.dm.ADODS_dhspjl, range, nameFilter(name));
    return true;
}

bool ThyglLogic::deleteExchange() {
    if (m_ctx.session.currentOperator != code::superUser) {
        m_ctx.prompter.error(hyglText::exchangeSuperOnly);
        return false;
    }
    Dataset& list = m_ctx.dm.ADODS_dhspjl;
    // A negative recNo() means no row is selected, even though the list has rows.
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) {
        m_ctx.prompter.error(hyglText::noExchange);
        return false;
    }
    // Taken before the question, so the record deleted is the one that was selected when the
    // operator was asked.
    const QVariant key = list.value(QStringLiteral("_seq"));
    if (!m_ctx.prompter.question(hyglText::confirmExchangeDelete)) return false;
    const bool deleted = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        // Member, goods, quantity and points come from the database and not from the list, whose
        // rows may be older.
        Query row = m_ctx.dm.ADOQ_change(
            QStringLiteral("SELECT [会员编号], [项目编码], [兑换数量], [兑换分数] FROM "
                           "[兑换商品记录] WHERE [_seq]=:xh"));
        row.bind(QStringLiteral("xh"), key);
        row.exec();
        if (!row.next()) {
            m_ctx.prompter.error(hyglText::exchangeGone);
            return false;
        }
        const QString member = row.text(QStringLiteral("会员编号"));
        const QString goods = row.text(QStringLiteral("项目编码"));
        const double quantity = row.decimal(QStringLiteral("兑换数量"));
        const qint64 points = row.integer(QStringLiteral("兑换分数"));
        // The record goes first: only the station that deleted it gives the points back.
        Query remove =
            m_ctx.dm.ADOQ_change(QStringLiteral("DELETE FROM [兑换商品记录] WHERE [_seq]=:xh"));
        remove.bind(QStringLiteral("xh"), key);
        if (remove.exec() != 1) {
            m_ctx.prompter.error(hyglText::exchangeGone);
            return false;
        }
        // The addition is done in SQL on the current value, so points changed elsewhere meanwhile
        // are kept. A NULL counts as 0: giving back 30 leaves 30.
        Query back = m_ctx.dm.ADOQ_change(QStringLiteral(
            "UPDATE [会员信息] SET [当前积分]=coalesce([当前积分],0)+:jf WHERE [会员编号]=:hybh"));
        back.bind(QStringLiteral("jf"), points).bind(QStringLiteral("hybh"), member);
        // The row count is not tested: deleteMember leaves exchange records behind, so the member
        // may be gone and the record can still be deleted.
        back.exec();
        // Only goods whose 进货标记 is 是 get their quantity back; for others the statement matches no
        // row.
        Query stock = m_ctx.dm.ADOQ_change(
            QStringLiteral("UPDATE [商品信息] SET [当前库存]=coalesce([当前库存],0)+:sl WHERE "
                           "[项目编码]=:xmbm AND [进货标记]=:shi"));
        stock.bind(QStringLiteral("sl"), quantity)
            .bind(QStringLiteral("xmbm"), goods)
            .bind(QStringLiteral("shi"), QStringLiteral("是"));
        stock.exec();
        return true;
    });
    if (deleted) refreshMemberLists(m_ctx.dm);
    return deleted;
}

}  // namespace lanxi
