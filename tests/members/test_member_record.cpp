/*
 * Drives the member form logic through adding and editing, then checks the rows it leaves in
 * [会员信息]. A test begins with startAdd or startEdit, changes the record directly or through the
 * choose and set calls, and ends in save, which either writes the row or reports an error and
 * names the field to focus. The expected dates rest on a current day of 2026-12-20.
 * MemberRecordBadInput reuses the fixture to run one refusal test over a table of single bad
 * entries.
 */
#include "MembersTest.h"

#include "db/Password.h"
#include "members/hyxxLogic.h"

#include <QFile>
#include <QTemporaryDir>

using namespace lanxi;
using namespace lanxi::test;

// The trailing underscore keeps the fixture's name apart from the MemberRecord type that the tests
// below use.
class MemberRecord_ : public MembersTest {
protected:
    void SetUp() override {
        // The base must run first, because the updates below change level rows that have to exist
        // already. The two levels get different non-zero points, so a test can tell them from each
        // other and from the 0 given for an unknown level.
        MembersTest::SetUp();
        exec("UPDATE [会员等级] SET [初始积分]=100 WHERE [会员等级]='普通会员'");
        exec("UPDATE [会员等级] SET [初始积分]=250 WHERE [会员等级]='金卡会员'");
    }
    // A column name cannot be bound as a parameter, so it is joined into the SQL text and must
    // come from the tests' own literals. The number is bound.
    QVariant column(const QString& number, const QString& col) {
        return scalar("SELECT [" + col + "] FROM [会员信息] WHERE [会员编号]=:n", {{"n", number}});
    }
};

TEST_F(MemberRecord_, NewMemberStartsWithTheLevelsPointsAndChangingLevelResetsThem) {
    ThyxxLogic w(ctx());
    w.startAdd();
    EXPECT_EQ(w.levels(), QStringList({"普通会员", "金卡会员"}));
    EXPECT_EQ(w.record().level, "普通会员");
    EXPECT_EQ(w.record().points, "100");
    EXPECT_EQ(w.record().birthday, "1970-01-01");
    // The suggested expiry is one year after the current day, 2026-12-20.
    EXPECT_EQ(w.record().validUntil, "2027-12-20");
    EXPECT_EQ(w.record().cardKind, "折扣卡");

    // Points typed by hand do not survive a change of level: 7 gives way to the 250 of the new
    // one.
    w.record().points = "7";
    w.chooseLevel("金卡会员");
    EXPECT_EQ(w.record().points, "250");
    w.chooseLevel("没有的等级");
    EXPECT_EQ(w.record().points, "0");
    // The level is chosen again so that the save below stores its 250 points, not the 0 left by
    // the unknown level.
    w.chooseLevel("金卡会员");

    w.record().number = "  M001 ";
    w.record().name = " 张三 ";
    ASSERT_TRUE(w.save()) << prompter.last().toStdString();
    EXPECT_EQ(column("M001", "会员姓名").toString(), "张三");
    EXPECT_EQ(column("M001", "当前积分").toInt(), 250);
    EXPECT_EQ(column("M001", "会员等级").toString(), "金卡会员");
    // The current day is stored with its time set to midnight.
    EXPECT_EQ(column("M001", "登记日期").toString(), "2026-12-20 00:00:00");
    EXPECT_EQ(column("M001", "密码").toString(), "");
    EXPECT_EQ(column("M001", "照片").toString(), "");
}

TEST_F(MemberRecord_, CardKindSwitchesThePasswordFieldsOnlyForANewCard) {
    ThyxxLogic w(ctx());
    w.startAdd();
    EXPECT_FALSE(w.enabled().passwordFields);
    EXPECT_FALSE(w.record().passwordBox);
    EXPECT_TRUE(w.enabled().passwordBox);
    EXPECT_FALSE(w.enabled().storedDiscount);
    EXPECT_FALSE(w.enabled().validUntil);

    // Choosing this kind ticks the password box by itself, which in turn opens the password
    // fields.
    w.chooseCardKind("储值卡");
    EXPECT_TRUE(w.record().passwordBox);
    EXPECT_TRUE(w.enabled().passwordFields);
    EXPECT_TRUE(w.enabled().storedDiscount);

    // The entries differ in the order of two digits. The refused save empties both fields, puts
    // the focus on the first and writes no row.
    w.record().password = "1234";
    w.record().confirmation = "1243";
    w.record().storedDiscount = true;
    w.record().number = "C1";
    EXPECT_FALSE(w.save());
    EXPECT_EQ(prompter.last(), "两次输入的密码不一致，请重新输入！");
    EXPECT_EQ(w.record().password, "");
    EXPECT_EQ(w.record().confirmation, "");
    EXPECT_EQ(w.focus(), MemberField::Password);
    EXPECT_EQ(members(), 0);

    w.record().password = "1234";
    // Going back to a discount card must drop the password just typed and the discount flag set
    // earlier, or a later save could store values whose fields are switched off.
    w.chooseCardKind("折扣卡");
    EXPECT_FALSE(w.record().passwordBox);
    EXPECT_FALSE(w.enabled().passwordFields);
    EXPECT_EQ(w.record().password, "");
    EXPECT_FALSE(w.record().storedDiscount);
    EXPECT_FALSE(w.enabled().storedDiscount);

    // Unticking the password box empties the fields as well.
    w.setPasswordBox(true);
    w.record().password = "x";
    w.setPasswordBox(false);
    EXPECT_EQ(w.record().password, "");
    EXPECT_FALSE(w.enabled().passwordFields);
}

TEST_F(MemberRecord_, StoredValueMemberIsSavedWithItsHashedPasswordAndReadBack) {
    QTemporaryDir dir;
    // A real file is needed because pictureToShow gives no path once the file is missing. Its
    // content is just "x", so the path is returned without the file being a valid image.
    const QString picture = dir.filePath("photo.png");
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    ThyxxLogic w(ctx());
    w.startAdd();
    // The kind is chosen before the password is filled in, since choosing a kind can empty the
    // password fields.
    w.chooseCardKind("储值卡");
    // A reference, so the edits below reach the record that save reads; a copy would leave it
    // unchanged.
    MemberRecord& r = w.record();
    r.number = "S01";
    r.name = "李四";
    r.sex = "女";
    r.birthday = "1988-02-29";
    r.phone = "13900000000";
    r.password = " 8866 ";
    r.confirmation = "8866";
    r.storedDiscount = true;
    r.earnPoints = true;
    r.remark = "第一行\n第二行";
    // Ticking the box makes the expiry date count. Without it the member would be saved as
    // permanent, and the column checked below would hold 1.
    w.setValidityBox(true);
    r.validUntil = "2027-06-30";
    w.choosePicture(picture);
    EXPECT_EQ(w.pictureToShow(), picture);
    ASSERT_TRUE(w.save()) << prompter.last().toStdString();

    const QString stored = column("S01", "密码").toString();
    EXPECT_TRUE(isHashedPassword(stored));
    EXPECT_TRUE(VerifyPassword(stored, "8866"));
    EXPECT_EQ(column("S01", "储值卡余额").toDouble(), 0.0);
    EXPECT_EQ(column("S01", "永久会员").toInt(), 0);

    // A second object loads the row, so the values compared come from the database and not from
    // the first form's memory.
    ThyxxLogic e(ctx());
    ASSERT_TRUE(e.startEdit("S01"));
    EXPECT_EQ(e.mode(), ThyxxLogic::Mode::Change);
    const MemberRecord& back = e.record();
    EXPECT_EQ(back.name, "李四");
    EXPECT_EQ(back.sex, "女");
    EXPECT_EQ(back.birthday, "1988-02-29");
    EXPECT_EQ(back.cardKind, "储值卡");
    // The stored hash is not handed to the form: the password stays empty and its box unticked,
    // although the row has one.
    EXPECT_EQ(back.password, "");
    EXPECT_FALSE(back.passwordBox);
    EXPECT_TRUE(back.validityBox);
    EXPECT_EQ(back.validUntil, "2027-06-30");
    EXPECT_TRUE(back.storedDiscount);
    EXPECT_TRUE(back.earnPoints);
    EXPECT_EQ(back.remark, "第一行\n第二行");
    EXPECT_EQ(back.picturePath, picture);
    // Joined with "or", so the check fails if a single one of these is enabled. They are fixed
    // once the member exists.
    EXPECT_FALSE(e.enabled().number || e.enabled().level || e.enabled().points ||
                 e.enabled().passwordBox || e.enabled().passwordFields);
    EXPECT_TRUE(e.enabled().validUntil);
    EXPECT_TRUE(e.enabled().storedDiscount);

    QFile::remove(picture);  // a missing file shows no picture
    EXPECT_EQ(e.pictureToShow(), QString());
}

TEST_F(MemberRecord_, ChangeWritesTheChangeableColumnsOnly) {
    // The expiry lies before the current day, 2026-12-20, so the card has already run out when
    // editing starts.
    addMember("M9", "王五",
              {{"mm", StorePassword("old")}, {"yjhy", false}, {"yxrq", QDate(2026, 12, 1)}});
    ThyxxLogic w(ctx());
    ASSERT_TRUE(w.startEdit("M9"));
    w.record().name = "王五五";
    // Points and level are set straight on the record, past their disabled fields, to show that
    // save itself leaves them out. The row keeps its 7 points and its old level.
    w.record().points = "999";
    w.record().level = "金卡会员";
    // the expired date it already has may stay; another past date may not
    ASSERT_TRUE(w.save()) << prompter.last().toStdString();
    // One day later than the stored expiry but still in the past. It differs from the date already
    // in the row, so the exception for an unchanged date does not apply.
    w.record().validUntil = "2026-12-02";
    EXPECT_FALSE(w.save());
    EXPECT_EQ(prompter.last(), "卡有效期不能早于今天！");
    // Unticking the box lets the save through with the refused date still in the record, and makes
    // the member permanent.
    w.setValidityBox(false);
    ASSERT_TRUE(w.save());

    EXPECT_EQ(column("M9", "会员姓名").toString(), "王五五");
    EXPECT_EQ(column("M9", "当前积分").toInt(), 7);
    EXPECT_EQ(column("M9", "会员等级").toString(), "普通会员");
    EXPECT_EQ(column("M9", "永久会员").toInt(), 1);
    EXPECT_TRUE(VerifyPassword(column("M9", "密码").toString(), "old"));
}

TEST_F(MemberRecord_, UntickedValidityMakesAPermanentMemberWhateverTheDate) {
    ThyxxLogic w(ctx());
    w.startAdd();
    // The number is the one entry a test has to fill in here; the save succeeds without a name.
    w.record().number = "P1";
    // A date long past would be refused with the validity box ticked. A new record starts with it
    // unticked, so the date is not checked.
    w.record().validUntil = "2001-01-01";
    ASSERT_TRUE(w.save()) << prompter.last().toStdString();
    EXPECT_EQ(column("P1", "永久会员").toInt(), 1);
}

TEST_F(MemberRecord_, DuplicateNumberIsRefused) {
    addMember("M1", "甲");
    ThyxxLogic w(ctx());
    w.startAdd();
    // The blank is removed before the search for duplicates; otherwise " M1" would pass as a
    // different number from "M1".
    w.record().number = " M1";
    w.record().name = "乙";
    EXPECT_FALSE(w.save());
    EXPECT_EQ(prompter.last(), "该会员编号已存在！");
    EXPECT_EQ(w.focus(), MemberField::Number);
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(column("M1", "会员姓名").toString(), "甲");
}

TEST_F(MemberRecord_, NewMemberAfterViewingAnotherStoresNoStalePicture) {
    addMember("M1", "甲", {{"zp", QString("/home/venue/甲.jpg")}});
    ThyxxLogic w(ctx());
    ASSERT_TRUE(w.startEdit("M1"));
    EXPECT_EQ(w.record().picturePath, "/home/venue/甲.jpg");
    // The same object goes from editing to adding, so startAdd has to clear what M1 left behind,
    // or M2 would be saved with M1's picture.
    w.startAdd();
    EXPECT_EQ(w.record().picturePath, "");
    EXPECT_EQ(w.mode(), ThyxxLogic::Mode::Add);
    EXPECT_TRUE(w.enabled().number);
    w.record().number = "M2";
    ASSERT_TRUE(w.save());
    EXPECT_EQ(column("M2", "照片").toString(), "");

    // Back to editing on the same object: the path is loaded again, and clearing it must empty the
    // column, not leave the old path there.
    ASSERT_TRUE(w.startEdit("M1"));
    w.clearPicture();
    ASSERT_TRUE(w.save());
    EXPECT_EQ(column("M1", "照片").toString(), "");
    EXPECT_FALSE(w.startEdit("nobody"));
}

// One bad entry, with the message and the focus it must lead to.
struct BadInput {
    const char* what;
    std::function<void(MemberRecord&)> change;
    const char* message;
    MemberField focus;
};

class MemberRecordBadInput : public MemberRecord_,
                             public ::testing::WithParamInterface<BadInput> {};

TEST_P(MemberRecordBadInput, IsRefusedWithAMessageAndNothingSaved) {
    ThyxxLogic w(ctx());
    w.startAdd();
    w.record().number = "B1";
    w.record().name = "某人";
    // The change is applied to a record that would otherwise save, so the refusal can come from
    // this entry alone. It runs last because some cases overwrite the number set above.
    GetParam().change(w.record());
    EXPECT_FALSE(w.save());
    // Exactly one message means that save stops at the first fault and does not go on to report
    // others.
    EXPECT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_EQ(prompter.last(), QString(GetParam().message));
    EXPECT_EQ(w.focus(), GetParam().focus);
    EXPECT_EQ(members(), 0);
}

// The date cases sit right at the limits: with 2026-12-20 as the current day, a birthday on the
// 21st is one day too late and an expiry on the 19th one day too early. Ten thousand nines are all
// digits but fit no integer type, so they get the same message as "12.5".
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberRecordBadInput,
    ::testing::Values(BadInput{.what = "blank number",
                               .change = [](MemberRecord& r) { r.number = "   "; },
                               .message = "会员编号不能为空！",
                               .focus = MemberField::Number},
                      BadInput{.what = "star number",
                               .change = [](MemberRecord& r) { r.number = "*"; },
                               .message = "会员编号不能为“*”！",
                               .focus = MemberField::Number},
                      BadInput{.what = "huge number",
                               .change = [](MemberRecord& r) { r.number = QString(10000, 'A'); },
                               .message = "会员编号不能超过50个字符！",
                               .focus = MemberField::Number},
                      BadInput{
                          .what = "huge name",
                          .change = [](MemberRecord& r) { r.name = QString(10000, QChar(0x5f20)); },
                          .message = "会员姓名不能超过50个字符！",
                          .focus = MemberField::Name},
                      BadInput{.what = "impossible birthday",
                               .change = [](MemberRecord& r) { r.birthday = "1990-02-30"; },
                               .message = "出生日期不正确，请重新输入！",
                               .focus = MemberField::Birthday},
                      BadInput{.what = "birthday to come",
                               .change = [](MemberRecord& r) { r.birthday = "2026-12-21"; },
                               .message = "出生日期不正确，请重新输入！",
                               .focus = MemberField::Birthday},
                      BadInput{.what = "fractional points",
                               .change = [](MemberRecord& r) { r.points = "12.5"; },
                               .message = "当前积分必须是整数！",
                               .focus = MemberField::Points},
                      BadInput{.what = "negative points",
                               .change = [](MemberRecord& r) { r.points = "-3"; },
                               .message = "当前积分必须是整数！",
                               .focus = MemberField::Points},
                      BadInput{.what = "endless points",
                               .change = [](MemberRecord& r) { r.points = QString(10000, '9'); },
                               .message = "当前积分必须是整数！",
                               .focus = MemberField::Points},
                      BadInput{.what = "validity yesterday",
                               .change =
                                   [](MemberRecord& r) {
                                       // The box has to be ticked, or the date would be ignored
                                       // and the record saved as a permanent member.
                                       r.validityBox = true;
                                       r.validUntil = "2026-12-19";
                                   },
                               .message = "卡有效期不能早于今天！",
                               .focus = MemberField::ValidUntil},
                      BadInput{.what = "validity no date",
                               .change =
                                   [](MemberRecord& r) {
                                       r.validityBox = true;
                                       // There is no month 13, so this gets the message for an
                                       // invalid date, not the one for a date in the past.
                                       r.validUntil = "2027-13-01";
                                   },
                               .message = "卡有效期不正确，请重新输入！",
                               .focus = MemberField::ValidUntil}),
    [](const auto& info) {
        // Test names may not contain blanks, so "blank number" becomes "blank_number". The copy is
        // needed because the table's text is constant.
        std::string s = info.param.what;
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    });
