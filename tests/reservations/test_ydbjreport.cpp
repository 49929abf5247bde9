// "宾客预订信息表" laid out from the management list as it is shown, compared with its
// reference text in golden/. LANXI_UPDATE_GOLDEN=1 rewrites the references;
// LANXI_REPORT_PDF_DIR=<dir> also writes each as PDF.

#include "GoldenReport.h"
#include "ReservationsTest.h"
#include "reservations/ydbjreport.h"
#include "reservations/ydglLogic.h"

using namespace lanxi;
using namespace lanxi::reservations;
using namespace lanxi::test;

namespace {

struct PrintCase {
    const char* name;
    const char* search;  // the list searched for this before printing; "" for as it opens
};

class ReservationList : public ReservationsTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(ReservationList, PrintsTheListAsShown) {
    const PrintCase& c = GetParam();
    reserved("小型包间", "T002", "王先生", at(19));
    reserved("普通手牌", "106", "旅游团", at(18, 30));
    reserved("普通手牌", "107", "旅游团", at(18, 30), false);
    reserved("VIP手牌", "V02", "一位名字很长的贵宾客人和他的朋友们", at(10).addDays(1));
    TydglLogic ydgl(*ctx);
    ydgl.open();
    ydgl.search(c.search);
    expectMatchesGolden(prepareReport(ydbjreportForm(dm().ADODS_ydbj)), LANXI_GOLDEN_DIR, c.name);
}

INSTANTIATE_TEST_SUITE_P(Lists, ReservationList,
                         ::testing::Values(PrintCase{"ydbjreport", ""},
                                           PrintCase{"ydbjreport_group", "旅游团"},
                                           PrintCase{"ydbjreport_empty", "没有这位客人"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
