/*
 * Runs imports from CSV text to the database and checks both what is written and what must stay
 * untouched. Text is read into records, its header is matched to fields, previewImport judges each
 * row against the file and the database, and writeImport stores the result together with a log
 * entry. The tests cover refused rows, missing lookup values, existing rows, changes made between
 * preview and write, failures during the write, and the way back through the export. The preview
 * must come first, since the write takes its rows from it.
 */
#include "../bills/BillsTest.h"

#include "db/Password.h"
#include "members/MemberPassword.h"
#include "transfer/CsvText.h"
#include "transfer/Export.h"
#include "transfer/Import.h"

#include <QStringEncoder>

namespace lanxi::test {
namespace {

using namespace lanxi::transfer;

class ImportTest : public BillsTest {
protected:
    // A file as UTF-8 text, header first, read and checked as the window does.
    ImportPreview preview(ImportKind kind, const QString& text, ImportOptions options = {}) {
        const QByteArray bytes = text.toUtf8();
        const CsvRecords file = readCsv(bytes, detectEncoding(bytes), detectSeparator(bytes));
        // value(0) yields an empty header for a file without records, where operator[] would be
        // out of range.
        return previewImport(*ctx, kind, file, matchColumns(kind, file.records.value(0)), options);
    }
    // A successful import adds one such row and a failed one adds none, so this also shows whether
    // the log shares the fate of the data.
    int logRows() { return count(u("SELECT count(*) FROM [_操作日志] WHERE [操作]='数据导入'")); }
};

// A case names only what differs from the defaults, so one without a kind is a member import.
struct Refusal {
    const char* name;
    ImportKind kind = ImportKind::Members;
    const char* file;     // header and rows; the last row is the one refused
    const char* problem;  // exactly as the preview shows it
    ImportOptions options{};
};

// ImportTest already brings in the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class Refusals : public ImportTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, TheRowIsRefusedWithItsReasonAndTheOthersStayGood) {
    const Refusal& c = GetParam();
    // Present in every case, though only number_in_the_database runs into it.
    exec(
        u("INSERT INTO [会员信息] ([会员编号], [会员姓名], [会员卡类型], [储值卡余额]) "
          "VALUES ('OLD', '老会员', '储值卡', 5)"));
    const ImportPreview p = preview(c.kind, u(c.file), c.options);
    // This error concerns the file as a whole; the reason for refusing a single row is in that
    // row's problem.
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    ASSERT_GE(p.rows.size(), 1);
    EXPECT_EQ(p.rows.last().problem, u(c.problem));
    // The rows before the last must pass. In number_twice_in_the_file three rows give one bad and
    // two good: the second A1 is refused, not the first.
    EXPECT_EQ(p.bad, 1);
    EXPECT_EQ(p.good, p.rows.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    , Refusals,
    ::testing::Values(
        Refusal{.name = "no_number",
                .file = "会员编号,会员姓名\nA1,甲\n,乙\n",
                .problem = "会员编号不能为空！"},
        Refusal{.name = "number_twice_in_the_file",
                .file = "会员编号,会员姓名\nA1,甲\nA2,乙\nA1,丙\n",
                .problem = "会员编号与第2行重复！"},
        Refusal{.name = "number_in_the_database",
                .file = "会员编号,会员姓名\nA1,甲\nOLD,乙\n",
                .problem = "该会员编号已存在！"},
        Refusal{.name = "unknown_level",
                .file = "会员编号,会员等级\nA1,\nA2,钻石卡\n",
                .problem = "会员等级“钻石卡”不存在！"},
        Refusal{.name = "negative_balance",
                .file = "会员编号,会员卡类型,储值卡余额\nA1,储值卡,1\nA2,储值卡,-5\n",
                .problem = "储值卡余额“-5”不是不小于0且最多两位小数的金额！"},
        Refusal{.name = "three_decimals",
                .file = "会员编号,储值卡余额\nA1,1.25\nA2,10.005\n",
                .problem = "储值卡余额“10.005”不是不小于0且最多两位小数的金额！"},
        Refusal{.name = "balance_in_words",
                .file = "会员编号,储值卡余额\nA1,1\nA2,一百\n",
                .problem = "储值卡余额“一百”不是不小于0且最多两位小数的金额！"},
        Refusal{.name = "balance_on_a_discount_card",
                .file = "会员编号,会员卡类型,储值卡余额\nA1,折扣卡,0\nA2,折扣卡,50\n",
                .problem = "折扣卡不能有储值卡余额！"},
        Refusal{.name = "birthday_not_a_date",
                .file = "会员编号,生日\nA1,1990/3/5\nA2,1990-02-30\n",
                .problem = "生日“1990-02-30”不是日期！"},
        Refusal{.name = "name_with_a_line_break",
                .file = "会员编号,会员姓名\nA1,甲\nA2,\"王\n五\"\n",
                .problem = "会员姓名含有不能使用的字符！"},
        Refusal{.name = "not_permanent_without_expiry",
                .file = "会员编号,永久会员,有效日期\nA1,否,2027-01-01\nA2,否,\n",
                .problem = "不是永久会员时有效日期不能为空！"},
        Refusal{.name = "goods_unknown_category",
                .kind = ImportKind::Goods,
                .file = "项目编码,项目名称,项目类别\nG1,冰红茶,酒水饮料\nG2,花生,干果\n",
                .problem = "项目类别“干果”不存在！"},
        Refusal{
            .name = "goods_price_not_a_number",
            .kind = ImportKind::Goods,
            .file =
                "项目编码,项目名称,项目类别,预设单价\nG1,冰红茶,酒水饮料,3\nG2,雪碧,酒水饮料,3元\n",
            .problem = "预设单价“3元”不是不小于0且最多两位小数的金额！"},
        Refusal{.name = "goods_name_twice",
                .kind = ImportKind::Goods,
                .file = "项目编码,项目名称,项目类别\nG1,冰红茶,酒水饮料\nG2,冰红茶,酒水饮料\n",
                .problem = "项目名称与第2行重复！"},
        Refusal{.name = "technician_unknown_type",
                .kind = ImportKind::Technicians,
                .file = "编号,姓名,技师类型\nT1,小王,\nT2,小李,理疗师\n",
                .problem = "技师类型“理疗师”不存在！"},
        Refusal{.name = "technician_unknown_shift",
                .kind = ImportKind::Technicians,
                .file = "编号,姓名,服务班次\nT1,小王,\nT2,小李,夜班\n",
                .problem = "服务班次“夜班”不存在！"}),
    [](const auto& info) { return std::string(info.param.name); });

// Levels, categories, technician types and shifts the program does not know yet are created
// when the operator asks for it, and listed for review.
TEST_F(ImportTest, UnknownLevelsAreCreatedWithoutDiscountWhenChosen) {
    const ImportPreview p =
        preview(ImportKind::Members, u("会员编号,会员等级\nA1,钻石卡\nA2,钻石卡\n"),
                {.createMissing = true});
    EXPECT_EQ(p.good, 2);
    // Two rows name the same unknown level, and it is listed and created once.
    EXPECT_EQ(p.created, QStringList{u("会员等级：钻石卡")});
    ASSERT_TRUE(writeImport(*ctx, p, {.createMissing = true})) << prompter.last().toStdString();
    // A factor of 1 leaves the price as it is, so a level created this way grants nothing until
    // someone sets it up.
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员等级] WHERE [会员等级]='钻石卡' AND "
                      "[商品打折]=1 AND [房间费打折]=1")),
              1);
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员信息] WHERE [会员等级]='钻石卡'")), 2);
}

TEST_F(ImportTest, TheBalanceTotalShownIsTheTotalWrittenWithoutRechargeReceipts) {
    // Counted beforehand, so the check does not depend on how many receipts the test data
    // contains.
    const double rechargesBefore = count(u("SELECT count(*) FROM [会员充值]"));
    const ImportPreview p =
        preview(ImportKind::Members,
                u("会员编号,会员姓名,会员卡类型,储值卡余额,当前积分,累计消费金额,密码,有效日期\n"
                  "A1,甲,储值卡,100.10,20,300,1234,\n"
                  "A2,乙,储值卡,0.2,0,0,,2027-06-30\n"
                  "A3,丙,折扣卡,,5,,,\n"
                  "A4,丁,储值卡,-1,,,,\n"));
    EXPECT_EQ(p.good, 3);
    EXPECT_EQ(p.bad, 1);
    // 100.10 + 0.2 is 100.30. The blank balance of A3 adds nothing, and the refused -1 of A4 is
    // left out.
    EXPECT_EQ(p.balanceTotal.text(), u("100.30"));
    ASSERT_TRUE(writeImport(*ctx, p, {})) << prompter.last().toStdString();
    EXPECT_EQ(money(u("SELECT sum([储值卡余额]) FROM [会员信息] WHERE [会员编号] LIKE 'A%'")),
              100.30);
    EXPECT_EQ(count(u("SELECT [当前积分] FROM [会员信息] WHERE [会员编号]='A1'")), 20);
    EXPECT_EQ(money(u("SELECT [累计消费金额] FROM [会员信息] WHERE [会员编号]='A1'")), 300);
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员充值]")), rechargesBefore);
    // A blank expiry is a permanent card; a date is kept with the card not permanent.
    EXPECT_EQ(text(u("SELECT [永久会员] FROM [会员信息] WHERE [会员编号]='A1'")),
              text(u("SELECT [永久会员] FROM [会员信息] WHERE [会员编号]='A3'")));
    EXPECT_FALSE(scalar(u("SELECT [永久会员] FROM [会员信息] WHERE [会员编号]='A2'")).toBool());
    // The password is stored hashed and checks.
    const QString stored = text(u("SELECT [密码] FROM [会员信息] WHERE [会员编号]='A1'"));
    EXPECT_TRUE(isHashedPassword(stored));
    EXPECT_TRUE(memberPasswordMatches(stored, u("1234")));
    // A blank password stays empty; it is not stored as the hash of an empty text.
    EXPECT_EQ(text(u("SELECT [密码] FROM [会员信息] WHERE [会员编号]='A2'")), QString());
    ASSERT_EQ(logRows(), 1);
    EXPECT_EQ(text(u("SELECT [说明] FROM [_操作日志] WHERE [操作]='数据导入'")),
              u("导入会员3条（新增3条，更新0条），余额合计100.30"));
    // The log keeps the balance total twice, in the sentence and as a number in [操作后].
    EXPECT_EQ(money(u("SELECT [操作后] FROM [_操作日志] WHERE [操作]='数据导入'")), 100.30);
}

TEST_F(ImportTest, HashedPasswordsAreNotImportedAndThePreviewSaysSo) {
    const ImportPreview p =
        preview(ImportKind::Members, u("会员编号,密码\nA1,e10adc3949ba59abbe56e057f20f883e\nA2,"
                                       "\nA3,25d55ad283aa400af464c76d713c07ad\n"));
    // Two rows carry 32 hex digits as a password, yet there is a single note for the whole file.
    EXPECT_EQ(p.notes, QStringList{importText::hashedPasswords});
    // Such a row is not refused. The member is imported and only the password is dropped.
    EXPECT_EQ(p.good, 3);
    ASSERT_TRUE(writeImport(*ctx, p, {}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员信息] WHERE [会员编号] LIKE 'A%' AND [密码]<>''")),
              0);
}

// Existing rows are skipped, or get their other fields, never their money, points or stock.
TEST_F(ImportTest, ExistingRowsKeepTheirMoneyPointsAndStock) {
    // The stored figures differ from those in the files below, 5 against 500 or a stock of 3
    // against 30, so an overwritten field shows at once.
    exec(
        u("INSERT INTO [会员信息] ([会员编号], [会员姓名], [会员卡类型], [储值卡余额], "
          "[当前积分], [累计消费金额]) VALUES ('OLD', '老会员', '储值卡', 5, 7, 9)"));
    exec(
        u("INSERT INTO [商品信息] ([项目编码], [项目类别], [项目名称], [预设单价], [单位成本], "
          "[当前库存], [进货标记]) VALUES ('G9', '酒水饮料', '旧名', 8, 2, 3, '是')"));
    const QString members =
        u("会员编号,会员姓名,储值卡余额,当前积分,累计消费金额\n"
          "OLD,新名字,500,70,900\nNEW,新会员,1,0,0\n");
    const QString goods =
        u("项目编码,项目名称,项目类别,预设单价,单位成本,当前库存,进货标记\n"
          "G9,新名,酒水饮料,80,20,30,是\n");
    // Without updateExisting a known number is a reason to refuse the row; with it the same row
    // counts as good.
    const ImportPreview skip = preview(ImportKind::Members, members);
    EXPECT_EQ(skip.rows[0].problem, u("该会员编号已存在！"));
    const ImportPreview m = preview(ImportKind::Members, members, {.updateExisting = true});
    EXPECT_EQ(m.good, 2);
    // Only the balance of NEW is counted. The 500 given for OLD will not be written, so it must
    // not appear in the total.
    EXPECT_EQ(m.balanceTotal.text(), u("1.00"));
    ASSERT_TRUE(writeImport(*ctx, m, {.updateExisting = true}));
    const ImportPreview gp = preview(ImportKind::Goods, goods, {.updateExisting = true});
    ASSERT_TRUE(writeImport(*ctx, gp, {.updateExisting = true}));
    EXPECT_EQ(text(u("SELECT [会员姓名] FROM [会员信息] WHERE [会员编号]='OLD'")), u("新名字"));
    EXPECT_EQ(money(u("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]='OLD'")), 5);
    EXPECT_EQ(count(u("SELECT [当前积分] FROM [会员信息] WHERE [会员编号]='OLD'")), 7);
    EXPECT_EQ(money(u("SELECT [累计消费金额] FROM [会员信息] WHERE [会员编号]='OLD'")), 9);
    EXPECT_EQ(text(u("SELECT [项目名称] FROM [商品信息] WHERE [项目编码]='G9'")), u("新名"));
    // Checks three columns with one number: stock 3, price 8 and cost 2 give 3 + 800 + 20000 =
    // 20803. The values in the file would give 30 + 8000 + 200000, so price and cost are kept as
    // well as the stock.
    EXPECT_EQ(money(u("SELECT [当前库存] + 100 * [预设单价] + 10000 * [单位成本] FROM [商品信息] "
                      "WHERE [项目编码]='G9'")),
              3 + 800 + 20000);
    // The stock did not change, so there must be no movement to account for it.
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='G9'")), 0);
    // The goods import was logged under the same action, so the text has to pick out the member
    // entry.
    EXPECT_EQ(text(u("SELECT [说明] FROM [_操作日志] WHERE [操作]='数据导入' AND "
                     "[说明] LIKE '%会员%'")),
              u("导入会员2条（新增1条，更新1条），余额合计1.00"));
}

TEST_F(ImportTest, NewGoodsStockIsAnOpeningMovement) {
    const ImportPreview p =
        preview(ImportKind::Goods, u("项目编码,项目名称,项目类别,当前库存,进货标记\n"
                                     "G1,冰红茶,酒水饮料,12,是\nG2,毛巾,酒水饮料,4.5,否\n"));
    // 12 + 4.5: goods marked 否 count towards the total too, although they get no movement below.
    // Both values are exact in binary, so comparing doubles with == holds.
    EXPECT_EQ(p.stockTotal, 16.5);
    ASSERT_TRUE(writeImport(*ctx, p, {}));
    EXPECT_EQ(money(u("SELECT [当前库存] FROM [商品信息] WHERE [项目编码]='G1'")), 12);
    // The movement carries the whole opening stock, so the movements of G1 add up to its [当前库存].
    EXPECT_EQ(money(u("SELECT [数量] FROM [商品进退单] WHERE [项目编码]='G1'")), 12);
    EXPECT_EQ(text(u("SELECT [操作员] FROM [商品进退单] WHERE [项目编码]='G1'")), u("超级用户"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [商品进退单] WHERE [项目编码]='G2'")), 0);
}

// Another station adds one of the numbers after the preview: nothing is written.
TEST_F(ImportTest, ANumberTakenSinceThePreviewWritesNothing) {
    const ImportPreview p =
        preview(ImportKind::Members, u("会员编号,储值卡余额\nA1,10\nA2,20\nA3,30\n"));
    // The row arrives over a second connection once the preview is done, so p still takes A3 for a
    // new number.
    auto other = m_db->openAnother();
    Query(*other, u("INSERT INTO [会员信息] ([会员编号], [储值卡余额]) VALUES ('A3', 0)")).exec();
    EXPECT_FALSE(writeImport(*ctx, p, {}));
    EXPECT_EQ(prompter.last(), importText::changedElsewhere);
    // A1 and A2 were still free, but one taken number stops the whole import.
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员信息] WHERE [会员编号] IN ('A1', 'A2')")), 0);
    EXPECT_EQ(logRows(), 0);
}

// A statement that fails half-way through the rows leaves none of them.
TEST_F(ImportTest, AFailureInTheMiddleWritesNothing) {
    // PostgreSQL needs a function for the trigger to call, while the other branch puts the
    // condition and the abort into the trigger itself. Both let A1 and A2 through and fail on A3,
    // the third of four rows.
    if (testEngine() == Engine::PostgreSQL) {
        db().run(
            u("CREATE FUNCTION refuse_m3() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF "
              "NEW.[会员编号]='A3' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $f$"));
        db().run(
            u("CREATE TRIGGER [refuse_m3] BEFORE INSERT ON [会员信息] FOR EACH ROW EXECUTE "
              "FUNCTION refuse_m3()"));
    } else {
        exec(
            u("CREATE TRIGGER refuse_m3 BEFORE INSERT ON [会员信息] WHEN NEW.[会员编号]='A3' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // A1 also asks for a new level, so the failure has to undo a row in a second table as well.
    const ImportPreview p =
        preview(ImportKind::Members,
                u("会员编号,会员等级,储值卡余额\nA1,钻石卡,10\nA2,,20\nA3,,30\nA4,,40\n"),
                {.createMissing = true});
    EXPECT_FALSE(writeImport(*ctx, p, {.createMissing = true}));
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员信息] WHERE [会员编号] LIKE 'A%'")), 0);
    EXPECT_EQ(count(u("SELECT count(*) FROM [会员等级] WHERE [会员等级]='钻石卡'")), 0);
    EXPECT_EQ(logRows(), 0);
}

// What the lists export imports again into empty tables as the same rows.
TEST_F(ImportTest, AnExportImportsBackUnchanged) {
    // The samples include what a round trip can easily lose: a comma and a line break within a
    // remark, a comma within a name, blank numbers and blank dates.
    const struct {
        ImportKind kind;
        const char* file;
        const char* table;
    } cases[] = {
        {ImportKind::Members,
         "会员编号,会员姓名,性别,会员卡类型,储值卡余额,当前积分,生日,有效日期,备注,密码\n"
         "A1,甲,女,储值卡,12.5,3,1990-01-02,2027-05-06,\"a,b\n c\",1234\nA2,乙,男,折扣卡,,,,,,\n",
         "会员信息"},
        {ImportKind::Goods,
         "项目编码,项目名称,项目类别,单位,预设单价,单位成本,当前库存,进货标记,允许兑换,兑换积分\n"
         "G1,冰红茶,酒水饮料,瓶,3,1.2,12,是,是,50\nG2,\"茶,绿\",酒水饮料,壶,18.8,0,0,否,否,\n",
         "商品信息"},
        {ImportKind::Technicians,
         "编号,姓名,性别,技师类型,服务班次,联系方式\nT1,小王,女,,早班,139\n", "技师"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kindCaption(c.kind).toStdString());
        // Emptied so that the export below holds the imported rows and nothing else.
        exec(QStringLiteral("DELETE FROM [%1]").arg(u(c.table)));
        ASSERT_TRUE(writeImport(*ctx, preview(c.kind, u(c.file)), {}))
            << prompter.last().toStdString();
        // The first export is the reference, not the sample text, because the export may write a
        // value in another form, such as 12.50 for 12.5.
        const QVector<QStringList> first = exportRecords(db(), c.kind);
        // Passwords never leave through the export, so the comparison at the end says nothing
        // about them.
        EXPECT_FALSE(first.first().contains(u("密码")));
        const QByteArray bytes = writeCsv(first);
        // Emptied again, or the second import would refuse its rows as numbers that already exist.
        exec(QStringLiteral("DELETE FROM [%1]").arg(u(c.table)));
        const CsvRecords file = readCsv(bytes, detectEncoding(bytes), detectSeparator(bytes));
        const ImportPreview again =
            previewImport(*ctx, c.kind, file, matchColumns(c.kind, file.records.value(0)), {});
        EXPECT_EQ(again.bad, 0);
        ASSERT_TRUE(writeImport(*ctx, again, {}));
        EXPECT_EQ(exportRecords(db(), c.kind), first);
    }
}

// A GB18030 file of a spreadsheet, read with the detected encoding.
TEST_F(ImportTest, AGb18030FileImportsItsNames) {
    // 𠀋 lies outside the Basic Multilingual Plane: four bytes in GB18030 and two UTF-16 units in a
    // QString. A decoder for the older GBK set would lose it.
    const QByteArray bytes =
        QStringEncoder("GB18030").encode(u("会员编号,会员姓名,储值卡余额\r\nA1,欧阳𠀋,8.8\r\n"));
    ASSERT_EQ(detectEncoding(bytes), TextEncoding::Gb18030);
    const CsvRecords file = readCsv(bytes, TextEncoding::Gb18030, detectSeparator(bytes));
    const ImportPreview p = previewImport(*ctx, ImportKind::Members, file,
                                          matchColumns(ImportKind::Members, file.records[0]), {});
    ASSERT_TRUE(writeImport(*ctx, p, {}));
    EXPECT_EQ(text(u("SELECT [会员姓名] FROM [会员信息] WHERE [会员编号]='A1'")), u("欧阳𠀋"));
}

}  // namespace
}  // namespace lanxi::test
