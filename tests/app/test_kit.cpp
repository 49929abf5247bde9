/*
 * Checks the shared interface parts: message boxes, keyboard movement between fields, date, money
 * and password edits, the grid over a dataset, and the button held during a save. Most tests build
 * a small real window, send it key presses or clicks and then read the widget's state, so they
 * depend on the window being active and the focus having arrived. The grid tests run on the test
 * database and follow changes in both directions between grid and dataset.
 */
#include "TestDb.h"
#include "WidgetTest.h"
#include "app/Action.h"
#include "app/Clock.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/MessagePrompter.h"
#include "db/DbError.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// kind chooses which prompter method is called, answer is the button pressed in the box, and
// buttons lists the expected captions in order.
struct BoxCase {
    const char* kind;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton answer;
    bool expected;
    QStringList buttons;
};

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, ShowsTitleIconAndChineseButtons) {
    const BoxCase c = GetParam();
    MessagePrompter prompter;
    // The answer is arranged before the box opens because the prompter call blocks until the box
    // is closed. What the box showed is kept in seen for the checks afterwards.
    auto seen = answerMessageBox(c.answer);
    const QString kind = c.kind;
    // Errors and warnings return nothing, so result keeps this starting value and their cases
    // expect true. Only a question can turn it to false, by Cancel.
    bool result = true;
    if (kind == "error")
        prompter.error("查无此人！");
    else if (kind == "warning")
        prompter.warning("查无此人！");
    else
        result = prompter.question("查无此人！");
    ASSERT_TRUE(seen->seen);
    EXPECT_EQ(seen->title, "提示信息");
    EXPECT_EQ(seen->text, "查无此人！");
    EXPECT_EQ(seen->icon, c.icon);
    EXPECT_EQ(seen->buttons, c.buttons);
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxTest,
                         ::testing::Values(BoxCase{.kind = "error",
                                                   .icon = QMessageBox::Critical,
                                                   .answer = QMessageBox::Ok,
                                                   .expected = true,
                                                   .buttons = {"确定"}},
                                           BoxCase{.kind = "warning",
                                                   .icon = QMessageBox::Warning,
                                                   .answer = QMessageBox::Ok,
                                                   .expected = true,
                                                   .buttons = {"确定"}},
                                           BoxCase{.kind = "question",
                                                   .icon = QMessageBox::Question,
                                                   .answer = QMessageBox::Ok,
                                                   .expected = true,
                                                   .buttons = {"确定", "取消"}},
                                           BoxCase{.kind = "question",
                                                   .icon = QMessageBox::Question,
                                                   .answer = QMessageBox::Cancel,
                                                   .expected = false,
                                                   .buttons = {"确定", "取消"}}));

TEST(LookAndFeel, QtDialogsSpeakChinese) {
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");
}

// A small entry window: two line edits, a memo, a button.
struct EntryWindow {
    // The dialog is declared first because members are initialised in order and each field takes
    // it as parent. It also owns them, so the raw pointers need no delete.
    QDialog window;
    QLineEdit* edit1 = new QLineEdit(&window);
    QLineEdit* edit2 = new QLineEdit(&window);
    QPlainTextEdit* memo1 = new QPlainTextEdit(&window);
    QPushButton* ok = new QPushButton("确定", &window);
    explicit EntryWindow(int features) {
        auto* l = new QVBoxLayout(&window);
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(edit2),
                           static_cast<QWidget*>(memo1), static_cast<QWidget*>(ok)})
            l->addWidget(w);
        DataEntry::install(&window, features);
        window.show();
        // The colour tests look at edit1 at once, so the constructor activates the window and
        // waits for the focus to arrive.
        QApplication::setActiveWindow(&window);
        edit1->setFocus();
        waitFor([&] { return edit1->hasFocus(); });
    }
};

// Tab order follows creation, not layout: the date field was made first and the line edit second,
// so Tab from the line edit wraps round to the date. The month and day must survive both entries,
// from 2026-12-20 to 1990-12-20 and then 1985-12-20.
TEST(DateEditTest, TypingAYearReplacesTheYear) {
    QDialog host;
    auto* date = new DateEdit(&host);
    auto* other = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(other);
    layout->addWidget(date);
    date->setDate(QDate(2026, 12, 20));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // a click on the year, then the year typed
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(8, date->height() / 2));
    QTest::keyClicks(date, "1990");
    EXPECT_EQ(date->date(), QDate(1990, 12, 20));
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Tab);  // into the field by the keyboard
    QTest::keyClicks(date, "1985");
    EXPECT_EQ(date->date(), QDate(1985, 12, 20));
}

// However the focus arrives in a date field, a year typed is the year; a further click
// chooses the month or the day.
enum class Arrival { ClickOnTheMonth, ClickOnTheDay, Tab, Backtab, EnterFromTheField };

// typed is sent straight after the focus arrives, with no section chosen first, and date is the
// whole date expected from it.
struct ArrivalCase {
    Arrival arrival;
    const char* typed;
    QDate date;
};

class DateArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(DateArrival, TheYearIsWhatIsTypedFirst) {
    const ArrivalCase c = GetParam();
    QDialog host;
    auto* before = new QLineEdit(&host);
    auto* date = new DateEdit(&host);
    auto* after = new QLineEdit(&host);
    auto* layout = new QVBoxLayout(&host);
    for (QWidget* w :
         {static_cast<QWidget*>(before), static_cast<QWidget*>(date), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    host.resize(300, 120);
    // Needed for the Enter case, where Return in the field before must move the focus on to the
    // date.
    DataEntry::install(&host);
    date->setDate(QDate(2026, 12, 20));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // A click on the text lands on the edit inside the field, as the pointer's does.
    auto* text = date->findChild<QLineEdit*>();
    const int y = text->height() / 2;
    // "2026-12-20": the month and the day in the second half of the text
    const QFontMetrics fm(text->font());
    // The width of the text up to a digit plus 4 pixels lands inside the next digit: after
    // "2026-1" that is the 2 of month 12, and after "2026-12-2" the 0 of day 20. Measuring with
    // the field's own font keeps this right for other fonts.
    const int month = fm.horizontalAdvance(QStringLiteral("2026-1")) + 4;
    const int day = fm.horizontalAdvance(QStringLiteral("2026-12-2")) + 4;
    switch (c.arrival) {
        case Arrival::ClickOnTheMonth:
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(month, y));
            break;
        case Arrival::ClickOnTheDay:
            QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(day, y));
            break;
        case Arrival::Tab:
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            break;
        case Arrival::Backtab:
            after->setFocus();
            QTest::keyClick(after, Qt::Key_Backtab);
            break;
        case Arrival::EnterFromTheField:
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Return);
            break;
    }
    // Even after a click on the inner line edit, the date field itself must hold the focus. The
    // key presses that follow are sent to it.
    ASSERT_EQ(QApplication::focusWidget(), date);
    QTest::keyClicks(date, c.typed);
    EXPECT_EQ(date->date(), c.date);
    // Once in the field a click chooses the day.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(day, y));
    // The same click that chose the year on arrival now chooses the day, because the field already
    // has the focus. Typing "05" therefore changes the day to 5.
    QTest::keyClicks(date, "05");
    EXPECT_EQ(date->date().day(), 5);
}

// The Tab case types eight digits to show that the entry runs on from year to month to day:
// 20250115 gives 2025-01-15. The others type a year only and keep 12-20.
INSTANTIATE_TEST_SUITE_P(
    Ways, DateArrival,
    ::testing::Values(
        ArrivalCase{.arrival = Arrival::ClickOnTheMonth, .typed = "2025", .date = {2025, 12, 20}},
        ArrivalCase{.arrival = Arrival::ClickOnTheDay, .typed = "2025", .date = {2025, 12, 20}},
        ArrivalCase{.arrival = Arrival::Tab, .typed = "20250115", .date = {2025, 1, 15}},
        ArrivalCase{.arrival = Arrival::Backtab, .typed = "2024", .date = {2024, 12, 20}},
        ArrivalCase{
            .arrival = Arrival::EnterFromTheField, .typed = "2023", .date = {2023, 12, 20}}));

TEST(DataEntry, EnterMovesToTheNextFieldAndColoursTheFocusedOne) {
    EntryWindow w(DataEntry::Both);
    EXPECT_EQ(w.edit1->palette().color(QPalette::Base), DataEntry::focusBackground());
    EXPECT_EQ(w.edit1->palette().color(QPalette::Text), DataEntry::focusText());

    pressKey(w.edit1, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return w.edit2->hasFocus(); }));
    EXPECT_EQ(w.edit2->palette().color(QPalette::Base), DataEntry::focusBackground());
    // The field that was left must give up both focus colours, or two fields would look active at
    // once.
    EXPECT_NE(w.edit1->palette().color(QPalette::Base), DataEntry::focusBackground());
    EXPECT_NE(w.edit1->palette().color(QPalette::Text), DataEntry::focusText());

    // A memo keeps its line break.
    w.memo1->setFocus();
    ASSERT_TRUE(waitFor([&] { return w.memo1->hasFocus(); }));
    // The key is sent with its text "\r" so that the memo has something to insert. The focus must
    // stay, and the text must be a single line break.
    pressKey(w.memo1, Qt::Key_Return, "\r");
    EXPECT_TRUE(w.memo1->hasFocus());
    EXPECT_EQ(w.memo1->toPlainText(), "\n");
}

TEST(DataEntry, EnterOnlyLeavesColoursAlone) {
    EntryWindow w(DataEntry::EnterMoves);
    EXPECT_NE(w.edit1->palette().color(QPalette::Base), DataEntry::focusBackground());
    // Key_Enter is the keypad's key, while the test above sends Key_Return. Both have to move the
    // focus.
    pressKey(w.edit1, Qt::Key_Enter);
    EXPECT_TRUE(waitFor([&] { return w.edit2->hasFocus(); }));
}

struct MoneyCase {
    const char* typed;
    double value;
    const char* shown;
};

class CurrencyEditTest : public ::testing::TestWithParam<MoneyCase> {};

// Setting the value just read forces the text to be written again, so "12.5" is read as 12.5 and
// shown as "12.50". An empty field reads as 0 and comes back as "0.00".
TEST_P(CurrencyEditTest, ReadsAndShowsTwoDecimals) {
    CurrencyEdit e;
    e.setText(GetParam().typed);
    EXPECT_DOUBLE_EQ(e.value(), GetParam().value);
    e.setValue(e.value());
    EXPECT_EQ(e.text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, CurrencyEditTest,
                         ::testing::Values(MoneyCase{"12.5", 12.5, "12.50"},
                                           MoneyCase{" 3 ", 3.0, "3.00"},
                                           MoneyCase{"", 0.0, "0.00"},
                                           MoneyCase{"-1.2", -1.2, "-1.20"}));

// afterLeaving is the text expected once the focus has moved on, and equals typed wherever the
// field must not rewrite it.
struct TypedCase {
    const char* typed;
    double value;  // NaN: not an amount
    const char* afterLeaving;
};

class CurrencyEditTyping : public ::testing::TestWithParam<TypedCase> {};

// Whatever is typed is shown as typed; leaving the field puts an amount in the "0.00" form
// and leaves anything else alone, for the check that uses it to refuse.
TEST_P(CurrencyEditTyping, ShowsExactlyWhatWasTyped) {
    const TypedCase& c = GetParam();
    QWidget window;
    auto* e = new CurrencyEdit(&window);
    auto* other = new QLineEdit(&window);
    window.show();
    e->setFocus();
    ASSERT_TRUE(waitFor([&] { return e->hasFocus(); }));
    // Selecting everything first makes the typed text replace what the field already shows, so
    // that text() can be compared with the typed string alone.
    e->selectAll();
    QTest::keyClicks(e, c.typed);
    EXPECT_EQ(e->text(), c.typed);
    // NaN never equals itself, so a text that is no amount needs a test of its own here.
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(e->value()));
    else
        EXPECT_DOUBLE_EQ(e->value(), c.value);
    other->setFocus();
    ASSERT_TRUE(waitFor([&] { return other->hasFocus(); }));
    EXPECT_EQ(e->text(), c.afterLeaving);
}

// "1e309" is beyond the range of a double and "0.005" has a third decimal, and neither is read as
// an amount. "99999999999" is read as a number yet keeps its text on leaving, while "10000000"
// gains its two decimals.
INSTANTIATE_TEST_SUITE_P(Texts, CurrencyEditTyping,
                         ::testing::Values(TypedCase{"1e309", std::nan(""), "1e309"},
                                           TypedCase{"99999999999", 99999999999.0, "99999999999"},
                                           TypedCase{"0.005", std::nan(""), "0.005"},
                                           TypedCase{"12abc", std::nan(""), "12abc"},
                                           TypedCase{"12.5", 12.5, "12.50"},
                                           TypedCase{"10000000", 10000000.0, "10000000.00"}));

// Typed as it is, never rearranged: "1.2.3" stays for the saving to refuse.
TEST(Edits, NumbersStayAsTyped) {
    CurrencyEdit amount;
    QLineEdit quantity;
    // The quantity is a plain line edit that gets its character filter from this call, whereas the
    // amount is a CurrencyEdit. The loop expects both to keep the same text.
    acceptNumberTyping(&quantity);
    for (QLineEdit* e : {static_cast<QLineEdit*>(&amount), &quantity}) {
        e->clear();
        QTest::keyClicks(e, "1.2.3");
        EXPECT_EQ(e->text(), "1.2.3");
    }
    QTest::keyClicks(&quantity, "x");  // not a number's character
    EXPECT_EQ(quantity.text(), "1.2.3");
    EXPECT_FALSE(amount.readable());
    ScriptedPrompter prompter;
    // One unreadable field makes the check fail, and the message quotes the text as typed so the
    // user can find it. A cleared field passes, in line with an empty amount reading as 0.
    EXPECT_FALSE(amountsReadable(prompter, {&amount}));
    EXPECT_EQ(prompter.last(), "“1.2.3”不是有效的数值！");
    amount.clear();
    EXPECT_TRUE(amountsReadable(prompter, {&amount}));
}

TEST(Edits, PasswordIsMaskedAndClockShowsTheClocksTime) {
    PasswordEdit p;
    EXPECT_EQ(p.echoMode(), QLineEdit::Password);
    p.setText("secret");
    p.wipe();
    EXPECT_TRUE(p.text().isEmpty());

    // A clock fixed at 9:05:07 gives a known text and shows that the hour is padded to two digits.
    // The label must have its text as soon as it is constructed.
    ManualClock clock(QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7)));
    ClockLabel label(clock);
    EXPECT_EQ(label.text(), "09:05:07");
}

class GridTest : public DbTest {};

// Row numbers and recNo() both count from 0, so row 2 in the grid is record 2 in the dataset. The
// test reads record 3 further down and so needs at least four goods in the test data.
TEST_F(GridTest, FollowsTheDatasetAndFormatsMoney) {
    Dataset& goods = dm().ADODS_xmqd;
    goods.open();
    DbGrid grid;
    grid.setDataset(&goods);
    grid.setRowSelect(true);
    grid.setMoneyColumns({"单价"});
    grid.hideColumns({"当前库存"});
    grid.show();

    ASSERT_EQ(grid.model()->rowCount(), goods.recordCount());
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    // The expected text is made from the dataset's own value with two decimals, so the test does
    // not depend on the price in the test data.
    const double price = goods.valueAt(0, "单价").toDouble();
    EXPECT_EQ(grid.cellText(0, "单价"), QString::number(price, 'f', 2));
    EXPECT_TRUE(grid.isColumnHidden(grid.datasetModel()->columnOf("当前库存")));
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), DbGrid::selectedBackground());
    EXPECT_EQ(grid.palette().color(QPalette::HighlightedText), DbGrid::selectedText());

    // Selecting a row in the grid moves the dataset; moving the dataset moves the grid.
    grid.setCurrentIndex(grid.model()->index(2, 0));
    EXPECT_EQ(goods.recNo(), 2);
    goods.setRecNo(1);
    EXPECT_EQ(grid.currentIndex().row(), 1);

    // A reopen with a narrower filter resets the grid and keeps the layout.
    goods.setFilter(Filter::eq("项目编码", goods.valueAt(3, "项目编码")));
    EXPECT_EQ(grid.model()->rowCount(), 1);
    EXPECT_TRUE(grid.isColumnHidden(grid.datasetModel()->columnOf("当前库存")));
    goods.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

// Every title shows whole, the long ones of the goods categories and the hourly tariffs too.
TEST_F(GridTest, TitlesShowWhole) {
    for (Dataset* ds : {&dm().ADODS_splb, &dm().ADODS_zdjf}) {
        ds->open();
        DbGrid grid;
        grid.setDataset(ds);
        grid.show();
        for (int c = 0; c < grid.model()->columnCount(); ++c) {
            // A hidden column reports a width of 0 and would fail the comparison below.
            if (grid.isColumnHidden(c)) continue;
            const QString title = grid.model()->headerData(c, Qt::Horizontal).toString();
            // The title is measured with the header's own font, as the cells may use another.
            EXPECT_GE(grid.columnWidth(c),
                      grid.horizontalHeader()->fontMetrics().horizontalAdvance(title))
                << title.toStdString();
        }
        ds->close();
    }
}

TEST_F(GridTest, ShowsYesNoAsCheckBoxesAndRepaintsPostedRows) {
    exec(
        "INSERT INTO [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
        "VALUES ('张三','前台营业','顾客开单',0)");
    Dataset& rights = dm().ADOQ_czqx;
    rights.setParam("czry", "张三").open();
    DbGrid grid;
    grid.setDataset(&rights);
    grid.setCheckColumns({"操作权限"});
    const int col = grid.datasetModel()->columnOf("操作权限");
    // This index is kept and read again after the post. A plain QModelIndex does not outlive a
    // model reset, so the grid must report a changed row and not rebuild itself.
    const QModelIndex cell = grid.model()->index(0, col);
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    QList<int> changedRows;
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a) { changedRows << a.row(); });
    rights.setValue("操作权限", true);
    rights.post();
    // Setting the value and posting it must together give one change signal, for row 0 alone. A
    // second signal would add another entry to the list.
    EXPECT_EQ(changedRows, QList<int>{0});
    EXPECT_EQ(cell.data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

// A save button held while its step writes comes back however the step ends, unless the step
// closed the window on what it wrote; a failure is told once, by the guard at the connect.
enum class StepEnd { Done, Failed, ClosedTheWindow };
// enabledAfter describes the button once the click is over. The test expects the writing flag to
// be its opposite, since both are held and released together.
struct HoldCase {
    StepEnd end;
    bool enabledAfter;
    bool told;  // the failure shown
};

class HeldButton : public ::testing::TestWithParam<HoldCase> {};

// The click runs the slot to its end, so the state can be checked straight afterwards.
// heldWhileWriting is noted inside the slot, because by then the button may have been enabled
// again.
TEST_P(HeldButton, ComesBackUnlessTheWindowClosed) {
    ScriptedPrompter prompter;
    QPushButton save(QStringLiteral("保存"));
    bool writing = false;
    bool heldWhileWriting = false;
    QObject::connect(&save, &QPushButton::clicked, &save, shieldedSlot(prompter, [&] {
        // The flag stops a second run while the first is still writing, whatever way the slot is
        // reached.
        if (writing) return;
        // The holder disables the button and sets the flag, and its destructor undoes both. It
        // must be a named local so that it lasts to the end of the slot.
        DisabledWhile held(&save, &writing);
        heldWhileWriting = !save.isEnabled() && writing;
        // The exception destroys the holder on its way out, so the button is already back when the
        // wrapper around the slot shows the message. The list must hold that text once.
        if (GetParam().end == StepEnd::Failed) throw DbError(QStringLiteral("database is locked"));
        // keep() tells the holder to restore nothing: the button stays disabled and the flag stays
        // set, so no further click can write the same entry again.
        if (GetParam().end == StepEnd::ClosedTheWindow) held.keep();
    }));
    test::click(&save);
    EXPECT_TRUE(heldWhileWriting);
    EXPECT_EQ(save.isEnabled(), GetParam().enabledAfter);
    EXPECT_EQ(writing, !GetParam().enabledAfter);
    EXPECT_EQ(prompter.texts(),
              GetParam().told ? QStringList{QStringLiteral("database is locked")} : QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, HeldButton,
    ::testing::Values(HoldCase{.end = StepEnd::Done, .enabledAfter = true, .told = false},
                      HoldCase{.end = StepEnd::Failed, .enabledAfter = true, .told = true},
                      HoldCase{
                          .end = StepEnd::ClosedTheWindow, .enabledAfter = false, .told = false}));

}  // namespace
