/*
 * Sets up the datasets that share one database connection, each with a name, an SQL statement and
 * a base table, and lets callers find them by name. The constructor fills them from a table of
 * definitions and collects them in m_named, which the lookup, the listing and closeAll() all walk.
 * ADODS_list stands outside that list and is handled apart. Most statements carry parameters or a
 * fixed order, and the four member histories start with bounds wide enough for the whole record
 * until a caller narrows them.
 */
#include "app/kavoDM.h"

#include "db/ShiftRule.h"

namespace lanxi {

// LANXI_DM_DATASETS applies the macro to each dataset member, so ADODS_bc becomes ",
// ADODS_bc(connection, QStringLiteral("ADODS_bc"))". The leading comma continues the initializer
// list after ADODS_list. The member's identifier is thus also its lookup name, and renaming a
// member changes what dataset() must be asked for.
TkavoDMForm::TkavoDMForm(Connection& connection, QObject* parent)
    : QObject(parent),
      mainADOC(connection),
      ADODS_list(connection, QStringLiteral("ADODS_list"))
#define LANXI_DM_INIT(name) , name(connection, QStringLiteral(#name))
          LANXI_DM_DATASETS(LANXI_DM_INIT)
#undef LANXI_DM_INIT
{
    // ADODS_spjth, ADODS_zdxf and ADODS_ldxf get no statement here, so one must be set before they
    // are opened. ADOQ_yhfa lists the plans whose amount is reached, highest first: with plans at
    // 100, 300 and 500, an :xfje of 350 gives 300, then 100. ADOQ_jzdjexx sums receipts strictly
    // after :sksj, so one at that very second is left out, while the begintime ranges include
    // their first second; with no receipt its one row holds NULLs. A second sort column such as
    // [_seq] settles the order of rows with equal times.
    const Definition definitions[] = {
        {&ADODS_gzqx, "SELECT * FROM [操作权限集合表] ORDER BY [_seq]", "操作权限集合表"},
        {&ADOQ_findsamery, "SELECT * FROM [操作人员] WHERE [操作人员]=:czry", "操作人员"},
        {&ADODS_gzry,
         "SELECT [操作人员], [_seq] FROM [操作人员] WHERE [操作人员]<>'超级用户' ORDER BY [_seq]",
         "操作人员"},
        {&ADOQ_czqx,
         "SELECT [操作人员], [系统功能类别], [系统功能名称], [操作权限], [_seq] FROM "
         "[工作人员操作权限] WHERE [操作人员]=:czry ORDER BY [_seq]",
         "工作人员操作权限"},
        {&ADOQ_findgzqx,
         "SELECT [操作权限] FROM [工作人员操作权限] WHERE [操作人员]=:czry AND "
         "[系统功能名称]=:gnmc",
         ""},
        {&ADODS_fjlx,
         "SELECT [编号], [项目名称], [项目性质], [计费方式] FROM [房间类型] ORDER BY [编号]",
         "房间类型"},
        {&ADODS_spfj,
         "SELECT [ID], [编号], [名称], [性质], [状态], [所在区域] FROM [手牌房间] ORDER BY [编号]",
         "手牌房间"},
        {&ADODS_listspfj, "SELECT * FROM [手牌房间] ORDER BY [编号]", "手牌房间"},
        {&ADODS_listsp, "SELECT [项目名称] FROM [房间类型] WHERE [项目性质]='手牌' ORDER BY [编号]",
         ""},
        {&ADOQ_fjlxxx,
         "SELECT * FROM [房间类型] WHERE [项目名称]=:xmmc AND [项目性质]=:xmxz ORDER BY [编号]",
         "房间类型"},
        {&ADODS_qtjf, "SELECT * FROM [全天计费] ORDER BY [_seq]", "全天计费"},
        {&ADODS_zdjf,
         "SELECT [包厢计费类型], [计费单位(分钟)], [单位价格(元)], [计费时间片(分钟)], "
         "[进店后多久开始计费(分钟)], [最高消费], [不足计费单位的计费方法], [_seq] FROM [钟点计费] "
         "ORDER BY [_seq]",
         "钟点计费"},
        {&ADOQ_xfxm,
         "SELECT [消费项目], [项目单价], [打折比例], [消费数量], [消费金额], [消费时间], [服务生], "
         "[记帐人], [计费方式] FROM [顾客消费] WHERE [帐单号]=:zdh AND [手牌号]=:sph ORDER BY "
         "[编号]",
         ""},
        {&ADOQ_gkxf,
         "SELECT [编号], [手牌号], [消费项目], [项目单价] AS [单价], [打折比例], [消费数量] AS "
         "[数量], [消费金额] AS [金额], [消费时间], [服务生], [记帐人] FROM [顾客消费] WHERE "
         "[帐单号]=:zdh AND [手牌号]=:sph ORDER BY [编号]",
         "顾客消费"},
        {&ADOQ_xfmx,
         "SELECT [手牌号], [消费项目], [项目单价], [打折比例], [消费数量], [消费金额], [消费时间], "
         "[服务生], [记帐人] FROM [顾客消费] WHERE [帐单号]=:zdh AND [手牌号]=:sph ORDER BY [编号]",
         ""},
        {&ADOQ_zdhxf, "SELECT * FROM [顾客消费] WHERE [帐单号]=:zdh ORDER BY [编号]", "顾客消费"},
        {&ADODS_listgkxf, "SELECT * FROM [顾客消费] ORDER BY [编号]", "顾客消费"},
        {&ADODS_xzxf, "SELECT * FROM [新增消费] ORDER BY [_seq]", "新增消费"},
        {&ADODS_xmqd,
         "SELECT [项目编码], [项目类别], [项目名称], [预设单价] AS [单价], [当前库存], [_seq] FROM "
         "[商品信息] ORDER BY [项目编码]",
         "商品信息"},
        {&ADODS_spxx,
         "SELECT [项目编码], [项目类别], [项目名称], [预设单价], [进货标记], [当前库存], [_seq] "
         "FROM [商品信息] ORDER BY [项目编码]",
         "商品信息"},
        {&ADOQ_xmbmxx, "SELECT * FROM [商品信息] WHERE [项目编码]=:xmbm ORDER BY [_seq]",
         "商品信息"},
        {&ADOQ_xmlbxx, "SELECT * FROM [商品信息] WHERE [项目类别]=:xmlb ORDER BY [_seq]",
         "商品信息"},
        {&ADODS_xfyhsp,
         "SELECT [项目编码], [项目名称], [预设单价] AS [单价], [_seq] FROM [商品信息] ORDER BY "
         "[_seq]",
         "商品信息"},
        {&ADODS_dhspqd,
         "SELECT [项目编码], [项目名称], [当前库存] AS [数量], [兑换积分], [_seq] FROM [商品信息] "
         "WHERE [允许兑换]<>0 ORDER BY [_seq]",
         "商品信息"},
        {&ADODS_kcsptj,
         "SELECT [项目编码], [项目名称], [预设单价], [单位成本], [当前库存], [单位成本]*[当前库存] "
         "AS [库存总价], [进货标记], [项目类别] FROM [商品信息] ORDER BY [_seq]",
         ""},
        {&ADODS_splb, "SELECT * FROM [商品类别] ORDER BY [编号]", "商品类别"},
        {&ADODS_listsplb, "SELECT * FROM [商品类别] ORDER BY [编号]", "商品类别"},
        {&ADODS_spjth, "", ""},
        {&ADODS_hysz, "SELECT * FROM [会员设置] ORDER BY [_seq]", "会员设置"},
        {&ADODS_hydj,
         "SELECT [会员等级], [初始积分], [商品打折], [房间费打折], [_seq] FROM [会员等级] ORDER BY "
         "[_seq]",
         "会员等级"},
        {&ADOQ_hydjxx, "SELECT * FROM [会员等级] WHERE [会员等级]=:hydj ORDER BY [_seq]",
         "会员等级"},
        {&ADODS_hyxx, "SELECT * FROM [会员信息] ORDER BY [_seq]", "会员信息"},
        {&ADOQ_hybhxx, "SELECT * FROM [会员信息] WHERE [会员编号]=:hybh ORDER BY [_seq]",
         "会员信息"},
        // The member window's history lists read one time range [:begintime, :endtime).
        {&ADODS_hycz,
         "SELECT * FROM [会员充值] WHERE [充值时间]>=:begintime AND [充值时间]<:endtime ORDER BY "
         "[_seq]",
         "会员充值"},
        {&ADODS_hyzz,
         "SELECT * FROM [会员转帐] WHERE [转帐时间]>=:begintime AND [转帐时间]<:endtime ORDER BY "
         "[_seq]",
         "会员转帐"},
        {&ADODS_hyxf,
         "SELECT [会员编号], [会员姓名], [帐单号], [结算状态], [手牌号], [消费金额], [优惠金额], "
         "[实收金额], [储值卡消费], [结算时间], [_seq] FROM [结帐状态] WHERE "
         "[结算时间]>=:begintime AND [结算时间]<:endtime AND [会员编号]<>'*' ORDER BY "
         "[结算时间] DESC, [_seq] DESC",
         "结帐状态"},
        {&ADOQ_grxfmx, "SELECT * FROM [结帐清单] WHERE [帐单号]=:zdh ORDER BY [_seq]", "结帐清单"},
        {&ADODS_tmpdhsp, "SELECT * FROM [临时兑换商品] ORDER BY [_seq]", "临时兑换商品"},
        {&ADODS_dhspjl,
         "SELECT * FROM [兑换商品记录] WHERE [兑换时间]>=:begintime AND [兑换时间]<:endtime "
         "ORDER BY [兑换时间] DESC, [_seq] DESC",
         "兑换商品记录"},
        {&ADODS_srtx, "SELECT * FROM [生日提醒] ORDER BY [_seq]", "生日提醒"},
        {&ADODS_jszt, "SELECT * FROM [技师状态] ORDER BY [_seq]", "技师状态"},
        {&ADODS_bc, "SELECT * FROM [班次] ORDER BY [_seq]", "班次"},
        {&ADODS_jslx, "SELECT * FROM [技师类型] ORDER BY [编号]", "技师类型"},
        {&ADODS_js,
         "SELECT [编号], [姓名], [性别], [技师类型], [联系方式], [身份证号], [描述], [_seq] FROM "
         "[技师] ORDER BY [_seq]",
         "技师"},
        {&ADODS_jsgl, "SELECT * FROM [技师] ORDER BY [_seq]", "技师"},
        {&ADODS_listjs, "SELECT [编号], [姓名], [当前状态], [_seq] FROM [技师] ORDER BY [编号]",
         "技师"},
        {&ADODS_jspb, "SELECT * FROM [技师排班] ORDER BY [_seq]", "技师排班"},
        {&ADODS_tmptcsz, "SELECT * FROM [临时提成设置] ORDER BY [_seq]", "临时提成设置"},
        {&ADODS_xfsz, "SELECT * FROM [消费设置] ORDER BY [_seq]", "消费设置"},
        {&ADODS_yhfa, "SELECT [方案名称], [消费金额], [_seq] FROM [优惠方案] ORDER BY [_seq]",
         "优惠方案"},
        {&ADOQ_yhmx,
         "SELECT [方案名称], [项目名称], [打折比例], [_seq] FROM [优惠明细] WHERE [方案名称]=:famc "
         "ORDER BY [_seq]",
         "优惠明细"},
        {&ADOQ_yhfa,
         "SELECT * FROM [优惠方案] WHERE [消费金额]<=:xfje ORDER BY [消费金额] DESC, [_seq]",
         "优惠方案"},
        {&ADODS_tmpyhmx, "SELECT * FROM [临时优惠明细] ORDER BY [_seq]", "临时优惠明细"},
        {&ADODS_tmpjzd, "SELECT * FROM [临时结帐单] ORDER BY [_seq]", "临时结帐单"},
        {&ADOQ_jzbj,
         "SELECT [手牌号], [_seq] FROM [顾客开单] WHERE [帐单号]=:zdh AND [结帐标志]=0 ORDER BY "
         "[_seq]",
         "顾客开单"},
        {&ADODS_gzd,
         "SELECT [会员编号], [会员姓名], [帐单号], [手牌号], [已收押金], [消费金额], [优惠金额], "
         "[实收金额], [结算时间], [结算状态], [_seq] FROM [结帐状态] WHERE [结算状态]='挂帐' ORDER "
         "BY [_seq]",
         "结帐状态"},
        {&ADOQ_jzqdcx, "SELECT * FROM [结帐清单] WHERE [帐单号]=:zdh ORDER BY [_seq]", "结帐清单"},
        {&ADOQ_gzxf, "SELECT * FROM [结帐清单] WHERE [帐单号]=:zdh ORDER BY [_seq]", "结帐清单"},
        {&ADODS_jzd, "SELECT * FROM [结帐单] ORDER BY [收款时间] DESC, [_seq] DESC", "结帐单"},
        {&ADODS_jzdcx,
         "SELECT [帐单号], [手牌号], [已收押金], [消费金额], [实收金额], [结算时间], [结算状态], "
         "[_seq] FROM [结帐状态] ORDER BY [_seq]",
         "结帐状态"},
        {&ADODS_zdxf, "", ""},
        {&ADODS_ldxf, "", ""},
        {&ADODS_djq,
         "SELECT * FROM [代金券] WHERE [发放时间]>=:begintime AND [发放时间]<:endtime ORDER BY "
         "[编号]",
         "代金券"},
        {&ADODS_hbq1, "SELECT * FROM [合并区1] ORDER BY [_seq]", "合并区1"},
        {&ADODS_hbq2, "SELECT * FROM [合并区2] ORDER BY [_seq]", "合并区2"},
        {&ADODS_ydbj, "SELECT * FROM [预订包间] ORDER BY [预抵时间] DESC, [编号] DESC", "预订包间"},
        {&ADODS_listydbj, "SELECT * FROM [预订包间] ORDER BY [编号]", "预订包间"},
        {&ADODS_jstx, "SELECT * FROM [即时提醒] ORDER BY [_seq]", "即时提醒"},
        {&ADODS_listkftx, "SELECT * FROM [开房提醒] ORDER BY [_seq]", "开房提醒"},
        {&ADODS_listjstx, "SELECT * FROM [技师提醒] ORDER BY [_seq]", "技师提醒"},
        {&ADODS_ygtchz, "SELECT * FROM [员工提成汇总] ORDER BY [_seq]", "员工提成汇总"},
        {&ADOQ_ygtchz,
         "SELECT [技师编号], [技师姓名], [服务项目], [打折比例], [提成比例], [数量], [消费金额], "
         "[提成类别], [_seq] FROM [员工提成] WHERE [服务时间]>=:begintime AND [服务时间]<:endtime "
         "ORDER BY [_seq]",
         "员工提成"},
        {&ADOQ_ygtcmx,
         "SELECT [提成比例], [打折比例], [服务时间], [服务项目], [数量], [消费金额], [提成类别], "
         "[_seq] FROM [员工提成] WHERE [技师编号]=:jsbh AND [服务时间]>=:begintime AND "
         "[服务时间]<:endtime ORDER BY [_seq]",
         "员工提成"},
        {&ADODS_ygtcmx, "SELECT * FROM [员工提成明细] ORDER BY [服务时间], [_seq]", "员工提成明细"},
        {&ADOQ_spxfmx,
         "SELECT [消费项目], [项目单价], [打折比例], [消费数量], [应收金额], [入帐时间], [记帐人], "
         "[_seq] FROM [结帐清单] WHERE [入帐时间]>=:begintime AND [入帐时间]<:endtime AND "
         "[消费项目]<>'最低消费' AND [消费项目]<>'最低消费补差' ORDER BY [_seq]",
         "结帐清单"},
        {&ADOQ_jzqdmx,
         "SELECT * FROM [结帐清单] WHERE [入帐时间]>=:begintime AND [入帐时间]<:endtime AND "
         "[消费项目]<>'最低消费' AND [消费项目]<>'最低消费补差' ORDER BY [_seq]",
         "结帐清单"},
        {&ADODS_spxfhz,
         "SELECT * FROM [商品消费汇总] WHERE [销售数量]<>0 ORDER BY [消费项目], [_seq]",
         "商品消费汇总"},
        {&ADOQ_spxfhzxx, "SELECT * FROM [商品消费汇总] WHERE [消费项目]=:xfxm ORDER BY [_seq]",
         "商品消费汇总"},
        {&ADODS_ryybb,
         "SELECT [帐单号], [手牌号], [进店时间], [消费金额], [优惠金额], [实收金额], [签单/抹零], "
         "[结帐状态], [现金], [储值卡], [代金券], [信用卡], [收款人], [收款时间], [_seq] FROM "
         "[结帐单] ORDER BY [_seq]",
         "结帐单"},
        {&ADODS_yyybb, "SELECT * FROM [月营业报表] ORDER BY [结算日期], [_seq]", "月营业报表"},
        {&ADOQ_yyybbxx, "SELECT * FROM [月营业报表] WHERE [结算日期]=:jsrq ORDER BY [_seq]",
         "月营业报表"},
        {&ADODS_jbxx, "SELECT * FROM [交班信息] ORDER BY [交班时间] DESC, [_seq] DESC", "交班信息"},
        {&ADOQ_jzdjexx,
         "SELECT sum([现金]) AS [现金], sum([储值卡]) AS [储值卡], sum([代金券]) AS [代金券], "
         "sum([信用卡]) AS [信用卡], sum([签单/抹零]) AS [签单/抹零] FROM [结帐单] WHERE "
         "[收款时间]>:sksj",
         ""},
    };
    // A new dataset needs a place in LANXI_DM_DATASETS to get its name and a row in the table
    // above to get its statement. With the first alone it would exist, but dataset() would not
    // find it and closeAll() would pass it by.
    for (const Definition& d : definitions) {
        // The literals hold Chinese table and column names, so they are decoded as UTF-8; reading
        // them as Latin-1 would garble the names.
        d.dataset->setSql(QString::fromUtf8(d.sql), QString::fromUtf8(d.baseTable));
        m_named << d.dataset;
    }
    // The technicians on shift at the time bound to each of onShiftParams().
    ADOQ_xzfws.setSql(
        QStringLiteral("SELECT [编号], [姓名], [性别], [当前状态], [技师类型], [_seq] "
                       "FROM [技师] WHERE ") +
            onShiftCondition(QStringLiteral("[起始时间]"), QStringLiteral("[终止时间]")) +
            QStringLiteral(" ORDER BY [_seq]"),
        QStringLiteral("技师"));
    // Added by hand because its SQL is put together at run time and so has no row in the table.
    // Without this line the dataset could be neither found by name nor closed with the rest.
    m_named << &ADOQ_xzfws;
    // Of the datasets set up here, only this one, the permission rows of one operator, is switched
    // to cached updates.
    ADOQ_czqx.setCachedUpdates(true);
    // Gives the histories both bounds from the start, so they can be opened before a period is
    // chosen. Other statements with :begintime and :endtime, such as ADODS_djq and ADOQ_ygtcmx,
    // get no defaults here; their callers have to bind a period first.
    for (Dataset* ds : memberHistories()) setWholeHistory(*ds);
}

// Settled bills, transfers, recharges and exchanges. Each filters on a time column of its own but
// under the same two parameter names, so one period can be set on all four. A dataset added here
// must have both :begintime and :endtime in its statement.
QList<Dataset*> TkavoDMForm::memberHistories() {
    return {&ADODS_hyxf, &ADODS_hyzz, &ADODS_hycz, &ADODS_dhspjl};
}

// Sets the parameters only; it neither opens nor refreshes the dataset. Period::setParamsOf writes
// the same two names, which is how a chosen period takes the place of these bounds.
void TkavoDMForm::setWholeHistory(Dataset& ds) {
    // Times are compared as text, so this sorts before a stamp such as "2024-05-06 10:00:00" and
    // the end bound sorts after it. A row whose time is NULL or an empty text still stays out,
    // even of the whole history.
    ds.setParam(QStringLiteral("begintime"), QStringLiteral("0000-01-01 00:00:00"));
    ds.setParam(QStringLiteral("endtime"), QStringLiteral("9999-12-31 23:59:59"));
}

// The match is exact and case-sensitive, and an unknown name gives null, which the caller has to
// check. The pointer leads to a member of this object: it must not be deleted or used after the
// object is gone.
Dataset* TkavoDMForm::dataset(const QString& name) {
    // Compared separately because m_named does not hold it.
    if (name == ADODS_list.name()) return &ADODS_list;
    for (Dataset* d : m_named)
        if (d->name() == name) return d;
    return nullptr;
}

// The list is a copy, but its pointers lead to the live datasets, in the order of the definitions
// with ADOQ_xzfws last. ADODS_list is not among them; code that must reach it too has to add it.
QList<Dataset*> TkavoDMForm::namedDatasets() {
    return m_named;
}

void TkavoDMForm::closeAll() {
    // Not part of m_named, so the loop below would leave it open. The connection itself is not
    // closed here.
    ADODS_list.close();
    for (Dataset* d : m_named) d->close();
}

}  // namespace lanxi
