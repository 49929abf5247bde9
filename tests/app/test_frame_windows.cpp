/*
 * Checks the windows and texts around the main frame: the venue's details, the splash picture, the
 * title and panel texts, and the choice and switching of input methods. The venue tests run on a
 * test database and compare what the window shows, what the session holds and what the table
 * stores. The splash tests draw pictures on other threads and compare pixels with the painted
 * window. The input method tests replace the system's methods with a fake that records each
 * activation, so they need none installed.
 */
#include "TestDb.h"
#include "WidgetTest.h"
#include "app/AppSettings.h"
#include "app/ApplyInputMethod.h"
#include "app/BoardUpdates.h"
#include "app/InputMethods.h"
#include "app/splash.h"
#include "app/srf.h"
#include "app/userinfo.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <future>
#include <thread>

using namespace lanxi;
using namespace lanxi::test;

namespace {

// Offers two fixed names and notes each activation in order. Tests clear or read the activated
// list to tell which focus change caused a switch.
class FakeInputMethods final : public InputMethods {
public:
    QStringList installed() const override { return {"keyboard-us", "pinyin"}; }
    void activate(const QString& name) override { activated << name; }
    QStringList activated;
};

// Each test gets its own session, signed in as the superuser. The context has to refer to this
// session, not to a copy, because a test reads session.venueName back after the window has saved.
class FrameWindowTest : public DbTest {
protected:
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    Session session{QStringLiteral("超级用户"), {}};
    NoBoard board;
};

TEST_F(FrameWindowTest, VenueWindowSavesTrimmedFieldsWhenClosedByItsCloseBox) {
    TuserinfoForm window(ctx());
    QString announced;
    QObject::connect(&window, &TuserinfoForm::venueChanged,
                     [&](const QString& n) { announced = n; });
    // The callback is registered before showInfo(), which returns only after the window is closed.
    // Everything below showInfo() can therefore check the finished save.
    whenModal(
        [&](QWidget* w) {
            EXPECT_EQ(w->findChild<QLineEdit*>("Edit1")->text(), "岚汐足浴");
            w->findChild<QLineEdit*>("Edit1")->setText("  东门店 ");
            w->findChild<QLineEdit*>("Edit3")->setText(" 0571-1234 ");
            w->findChild<QLineEdit*>("Edit5")->clear();
            if (!shotsFolder().isEmpty()) grabToPng(w, shotsFolder() + "/frame-userinfo.png");
            // No save button is pressed: closing the window is what triggers the trimming, the
            // write and the venueChanged signal.
            w->close();
        },
        "lanxi::TuserinfoForm");
    window.showInfo();
    EXPECT_EQ(announced, "东门店");
    EXPECT_EQ(session.venueName, "东门店");
    EXPECT_EQ(scalar("SELECT [用户名称] FROM [用户信息]").toString(), "东门店");
    EXPECT_EQ(scalar("SELECT [联系电话] FROM [用户信息]").toString(), "0571-1234");
    // Still one row, so the save changed the existing row and did not add a second.
    EXPECT_EQ(scalar("SELECT count(*) FROM [用户信息]").toInt(), 1);
}

TEST_F(FrameWindowTest, VenueWindowIsReadOnlyForOthersAndSavesNothing) {
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','x')");
    // Being another operator than the superuser is what makes the window read-only. The name is
    // changed before the window is built from the context.
    session.currentOperator = QStringLiteral("张三");
    TuserinfoForm window(ctx());
    bool readOnly = false;
    whenModal(
        [&](QWidget* w) {
            auto* name = w->findChild<QLineEdit*>("Edit1");
            readOnly = name->isReadOnly();
            QTest::keyClicks(name, "abc");
            w->close();
        },
        "lanxi::TuserinfoForm");
    window.showInfo();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(prompter.last(), "只有超级用户才能修改用户信息，本次没有保存任何改动。");
    EXPECT_EQ(scalar("SELECT [用户名称] FROM [用户信息]").toString(), "岚汐足浴");
    // The function is called directly as well, because it must refuse by itself and return false,
    // whatever the window's fields allow.
    EXPECT_FALSE(saveVenueInfo(ctx(), {"西湖店", "", "", "", ""}));
    EXPECT_EQ(scalar("SELECT [用户名称] FROM [用户信息]").toString(), "岚汐足浴");
}

TEST_F(FrameWindowTest, VenueRowIsCreatedWhenTheDatabaseHasNone) {
    // With the row gone an update alone would change nothing, so the save has to create it. The
    // leading space in the name is still trimmed on this path.
    exec("DELETE FROM [用户信息]");
    EXPECT_TRUE(saveVenueInfo(ctx(), {" 西湖店", "", "", "", ""}));
    EXPECT_EQ(scalar("SELECT [用户名称] FROM [用户信息]").toString(), "西湖店");
    EXPECT_EQ(readVenueInfo(dm()).name, "西湖店");
}

TEST(Splash, IsASmallBorderlessPicture) {
    TsplashForm splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.objectName(), "splashForm");
    splash.showNow();
    EXPECT_TRUE(splash.isVisible());
    if (!shotsFolder().isEmpty()) grabToPng(&splash, shotsFolder() + "/frame-splash.png");
}

// The start draws the picture on a thread of its own while the database opens: it is the
// picture drawn here, and the window shows it as given.
TEST(Splash, APictureDrawnOnAThreadIsTheOneShown) {
    // A reference picture drawn on the test's own thread. The lambda below captures the canvas and
    // the font by value, so both are fetched on this thread and only picture() runs on the other.
    const QImage here = TsplashForm::picture(TsplashForm::canvas(), QApplication::font());
    QImage there = std::async(std::launch::async, [canvas = TsplashForm::canvas(),
                                                   font = QApplication::font()] {
                       return TsplashForm::picture(canvas, font);
                   }).get();
    EXPECT_EQ(there, here);
    // The background changes from top to bottom only: across the title's middle row, the
    // text is what differs.
    bool title = false;
    // The pixel at x = 190 serves as the background sample for row 100. One pixel of another
    // colour between 191 and 469 is enough to prove that text was drawn.
    for (int x = 191; x < 470 && !title; ++x) title = there.pixel(x, 100) != there.pixel(190, 100);
    EXPECT_TRUE(title) << "no title drawn";
    TsplashForm splash;
    splash.setPicture(std::move(there));
    splash.showCentred();
    // QImage's comparison includes the pixel format, so the grabbed image is converted to RGB32
    // before it is compared.
    EXPECT_EQ(splash.grab().toImage().convertToFormat(QImage::Format_RGB32), here);
}

// The splash shows while its picture is still being drawn; its first paint is that picture.
TEST(Splash, ShowsBeforeItsPictureIsDrawnAndPaintsItOnceDrawn) {
    TsplashForm splash;
    // This overload takes a future. The 50 ms sleep keeps the picture unfinished while the window
    // is shown, and the lambda is mutable because it fills its own captured canvas.
    splash.setPicture(std::async(std::launch::async, [canvas = TsplashForm::canvas()]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        canvas.fill(QColor(10, 200, 30));
        return canvas;
    }));
    splash.showCentred();
    EXPECT_TRUE(splash.isVisible());
    // grab() makes the window paint, and that paint has to wait for the future. Two opposite
    // corners in the fill colour then show that the picture covers the whole window.
    const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), TsplashForm::canvas().size());
    EXPECT_EQ(shown.pixel(0, 0), QColor(10, 200, 30).rgb());
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), QColor(10, 200, 30).rgb());
}

TEST(FrameTexts, TitleAndPanels) {
    EXPECT_EQ(mainWindowTitle("岚汐"), "岚汐足浴管理系统4.5版     用户名称：岚汐");
    EXPECT_EQ(venuePanelText("岚汐"), " 本软件使用单位：岚汐");
    EXPECT_EQ(operatorPanelText("超级用户"), " 操作人员：超级用户");
}

// fields is the count ApplyInputMethod should return, which is 0 when the name is empty or not
// installed.
struct ImCase {
    const char* name;
    int fields;
};
class ApplyInputMethodTest : public ::testing::TestWithParam<ImCase> {};

// Six edits are made but only five are expected to be connected: Edit6 is outside the list for
// this window. The window with an unknown object name and the null pointer must add nothing to the
// count and do no harm.
TEST_P(ApplyInputMethodTest, SwitchesOnlyForAKnownName) {
    QWidget userinfo;
    userinfo.setObjectName("userinfoForm");
    auto* layout = new QVBoxLayout(&userinfo);
    for (const char* n : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}) {
        auto* e = new QLineEdit(&userinfo);
        e->setObjectName(n);
        layout->addWidget(e);
    }
    QWidget other;
    other.setObjectName("unknownForm");
    FakeInputMethods methods;
    EXPECT_EQ(ApplyInputMethod(GetParam().name, {&userinfo, &other, nullptr}, methods),
              GetParam().fields);
    userinfo.show();
    QApplication::setActiveWindow(&userinfo);
    auto* edit3 = userinfo.findChild<QLineEdit*>("Edit3");
    auto* edit6 = userinfo.findChild<QLineEdit*>("Edit6");
    // Focus is put on Edit6 first so that moving to Edit3 is a real focus change. Without it Edit3
    // might already hold the focus and send no event.
    edit6->setFocus();
    ASSERT_TRUE(waitFor([&] { return edit6->hasFocus(); }));
    methods.activated.clear();  // a field outside the list switches nothing
    edit3->setFocus();
    ASSERT_TRUE(waitFor([&] { return edit3->hasFocus(); }));
    // For " pinyin " the recorded name is "pinyin", so the name is trimmed before it is matched
    // and activated. For "wubi", which the fake does not offer, nothing is recorded.
    EXPECT_EQ(methods.activated,
              GetParam().fields ? QStringList{QString(GetParam().name).trimmed()} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Names, ApplyInputMethodTest,
                         ::testing::Values(ImCase{"pinyin", 5}, ImCase{" pinyin ", 5},
                                           ImCase{"", 0}, ImCase{"wubi", 0}));

// In the profile only the names in the Items sections count, not the group's own name, and pinyin,
// listed in two groups, comes back once. In the ibus listing the language lines are skipped and
// the name is what stands before " - ", so colons inside it stay.
TEST(InputMethodLists, ReadFcitx5ProfileAndIbusListing) {
    const QString profile =
        "[Groups/0]\nName=默认\nDefault Layout=us\nDefaultIM=pinyin\n\n"
        "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
        "[Groups/0/Items/1]\nName=pinyin\nLayout=\n\n"
        "[Groups/1/Items/0]\nName=pinyin\n\n[GroupOrder]\n0=默认\n";
    EXPECT_EQ(parseFcitx5Profile(profile), (QStringList{"keyboard-us", "pinyin"}));
    const QString ibus =
        "language: 中文\n  libpinyin - 智能拼音\n  table:wubi-jidian86 - 五笔\n"
        "language: English\n  xkb:us::eng - English (US)\n";
    EXPECT_EQ(parseIbusEngines(ibus),
              (QStringList{"libpinyin", "table:wubi-jidian86", "xkb:us::eng"}));
    EXPECT_TRUE(parseFcitx5Profile("").isEmpty());
    EXPECT_TRUE(NoInputMethods().installed().isEmpty());
}

TEST(InputMethodWindow, WritesTheChoiceToTheSettingsFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("lanxi.INI");
    FakeInputMethods methods;
    TsrfForm window(methods, ini);
    auto* list = window.findChild<QComboBox*>("ComboBox1");
    ASSERT_EQ(list->count(), 2);
    // Entry 1 is "pinyin", the second name the fake reports, and the value expected in the file at
    // the end.
    list->setCurrentIndex(1);
    if (!shotsFolder().isEmpty()) grabToPng(&window, shotsFolder() + "/frame-srf.png");
    window.findChild<QPushButton*>("BitBtn2")->click();  // 取消 writes nothing
    EXPECT_FALSE(QFile::exists(ini));
    window.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value("rivo/Input").toString(), "pinyin");
    EXPECT_TRUE(methods.activated.isEmpty());  // nothing switches before the next start
}

}  // namespace
