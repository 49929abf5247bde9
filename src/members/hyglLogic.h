#pragma once

#include "app/Context.h"
#include "app/Period.h"
#include "db/Filter.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace lanxi {

// The rows whose 会员姓名 contains the name (trimmed, literally; empty adds no condition).
Filter nameFilter(const QString& name);

// After a write that touches members or their records: every list of the member window that
// is open is read again, keeping its filter and current row.
void refreshMemberLists(TkavoDMForm& dm);

inline const QString allLevels = QStringLiteral("所有等级");

namespace hyglText {
inline const QString confirmDelete = QStringLiteral("删除后将不能恢复，真的要删除？");
// The question for a member whose card still holds money.
QString confirmDeleteWithBalance(double balance);
inline const QString balanceChanged =
    QStringLiteral("该会员的储值卡余额已经变动，请重新查看后再删除！");
inline const QString memberGone = QStringLiteral("此会员已经不存在！");
inline const QString exchangeSuperOnly = QStringLiteral("只有超级用户才能删除兑换记录！");
inline const QString confirmExchangeDelete = QStringLiteral("您确定删除本记录吗？");
inline const QString exchangeGone = QStringLiteral("此兑换记录已经被删除！");
inline const QString noExchange = QStringLiteral("请先选择要删除的兑换记录！");
}  // namespace hyglText

// The settlement page's "过滤" pop-up, in menu order.
enum class SettlementFilter { All, Settled, Hung, Free, Voided, Recharge };
QStringList settlementFilterCaptions();  // "所有帐单", "结帐帐单", ...

// The transfer page's kinds (ComboBox2), in list order.
QStringList transferKinds();  // "全部转帐记录", "转出记录", "转入记录"

// The member window's history pages, numbered as their tabs (the member list is tab 0).
enum class HistoryPage { Settlements = 1, Transfers, Recharges, Exchanges };

// The member window ("会员管理"): its member list and four history pages over the data
// module's datasets ADODS_hyxx, ADODS_hyxf, ADODS_hyzz, ADODS_hycz and ADODS_dhspjl.
class ThyglLogic {
public:
    explicit ThyglLogic(const Context& ctx);

    // ToolButton5Click: the rights check, then the member list opened. False (after the
    // refusal) when the operator lacks the right. A history page is read when it is first
    // shown (or printed, or filtered), not here.
    bool open();
    // Closing the window: every page's filter removed and its list closed.
    void close();

    // The period a history page opens on: today's settlements, this month's transfers,
    // recharges and exchanges so far.
    Period presetRange(HistoryPage page) const;
    Dataset& pageList(HistoryPage page) const;
    // Whether the page holds the rows of a query since the window opened.
    bool isRead(HistoryPage page) const { return pageList(page).isOpen(); }
    // A page not read yet read as it opens: its preset range, every kind, no name.
    void openPage(HistoryPage page);

    QStringList levelFilterItems() const;  // "所有等级" followed by every level

    // Page "会员基本信息维护": the members whose name contains the text typed (literally)
    // and of the level chosen, read memberListPage rows at a time as the list scrolls.
    void queryMembers(const QString& name, const QString& level);  // SpeedButton8
    // Rows read at a time: a little more than the grid shows at the window's size (about
    // 20), so opening reads what is seen and the grid asks for more as it scrolls.
    static constexpr int memberListPage = 25;
    static constexpr int historyPage = 25;  // rows of a history page read at a time
    // DeleteMember: asks first (naming a positive card balance); true when the member was
    // deleted. Receipts, recharges, transfers and exchanges keep the member's number.
    bool deleteMember(const QString& number);

    // Page "会员消费信息查询". A filter chosen before the page was read reads it first.
    void filterSettlements(SettlementFilter which);                   // SpeedButton10
    bool querySettlements(const Period& range, const QString& name);  // SpeedButton11
    void refreshSettlements();                                        // SpeedButton12
    // The settled items of the selected row's bill ("列清单"); false on an empty list.
    bool openSettledItems();

    // Pages "储值卡转帐记录查询", "储值卡充值记录", "兑换商品记录".
    bool queryTransfers(const Period& range, int kind, const QString& name);
    bool queryRecharges(const Period& range, const QString& name);
    bool queryExchanges(const Period& range, const QString& name);
    // DeleteExchange: the current exchange record deleted by the super user, then its points
    // (and the stock of stocked goods) given back; true when it was deleted.
    bool deleteExchange();

private:
    bool checkRange(const Period& range);
    // Reads the rows of the range from the database, then keeps those the filter passes.
    void readRange(Dataset& ds, const Period& range, const Filter& filter);

    Context m_ctx;
    QString m_wholeMemberList;  // the data module's statement, given back on closing
};

}  // namespace lanxi
