#include "members/MemberReports.h"

#include "db/Formats.h"

namespace lanxi {

using columns::money;
using columns::text;
using columns::when;

ReportForm hyxxreportForm(Dataset& members) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("hyxxreportForm"), QStringLiteral("会员信息报表"), members);
    f.title = QStringLiteral("会员信息表");
    f.columns = {text("会员编号", "会员编号"),
                 text("姓名", "会员姓名"),
                 text("性别", "性别"),
                 when("生日", "生日", fmt::date),
                 text("电话", "电话"),
                 text("卡类型", "会员卡类型"),
                 money("卡余额", "储值卡余额"),
                 money("消费额", "累计消费金额"),
                 text("会员等级", "会员等级"),
                 ReportColumn::integer(QStringLiteral("积分"), QStringLiteral("当前积分")),
                 when("登记日期", "登记日期", fmt::date)};
    return f;
}

ReportForm grxfmxreportForm(Dataset& items) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("grxfmxreportForm"), QStringLiteral("个人消费明细"), items);
    f.title = QStringLiteral("个人消费明细");
    f.columns = {text("项目名称", "消费项目"),
                 money("单价", "项目单价"),
                 ReportColumn::number(QStringLiteral("数量"), QStringLiteral("消费数量")),
                 money("金额", "应收金额").summed(),
                 when("消费时间", "入帐时间", fmt::dateTime),
                 text("手牌号", "手牌号"),
                 text("服务生", "服务生"),
                 text("记帐人", "记帐人"),
                 text("帐单号", "帐单号"),
                 ReportColumn::number(QStringLiteral("打折比"), QStringLiteral("打折比例"))};
    return f;
}

ReportForm hyxfqkreportForm(Dataset& bills) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("hyxfqkreportForm"), QStringLiteral("会员消费情况"), bills);
    f.title = QStringLiteral("会员消费情况");
    f.columns = {text("会员编号", "会员编号"),
                 text("会员姓名", "会员姓名"),
                 text("结帐单号", "帐单号"),
                 money("消费金额", "消费金额").summed(),
                 money("优惠金额", "优惠金额").summed(),
                 money("储值卡消费", "储值卡消费").summed(),
                 money("实收金额", "实收金额").summed(),
                 when("结算时间", "结算时间", fmt::dateTime),
                 text("结算状态", "结算状态")};
    return f;
}

}  // namespace lanxi
