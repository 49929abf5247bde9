// The owner's day with the data maintenance, through the real program: the first start of the
// day makes its scheduled backup; back up by hand, sell more, restore the backup the next day
// and log in again to see the earlier state; compact; find yesterday's scheduled backup listed
// and checked.
#include "ProgramWalk.h"
#include "maintenance/databackup.h"
#include "maintenance/datarestore.h"

#include <QFileInfo>
#include <QTableWidget>

using namespace lanxi;
using namespace lanxi::test;

namespace {

TEST_F(FrontDeskWalk, BackUpSellRestoreTheNextDayCompactAndSeeTheScheduledBackups) {
    const QString automatic = dir.filePath("auto");
    const QString manual = dir.filePath("bk");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("backup/Folder", automatic);
        s.setValue("backup/KeepDays", 7);
    }
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        // The first start of the day made the day's backup, checked.
        EXPECT_TRUE(QFileInfo::exists(automatic + QStringLiteral("/zy-20261220.qvb")));

        // 1. A backup by hand.
        auto backedUp = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<maintenance::TbackupForm*>(w);
                f->Edit1->setText(manual);
                shot(w, "40-backup");
                f->BitBtn1->click();
            },
            "lanxi::maintenance::TbackupForm");
        main->trigger("menuSjbf");
        EXPECT_TRUE(*backedUp);
        EXPECT_TRUE(said.contains(QStringLiteral("恭喜，您已经备份数据成功！")))
            << said.join('|').toStdString();
        EXPECT_TRUE(QFileInfo::exists(manual + QStringLiteral("/zy.qvb")));

        // 2. More sales after it (another station's receipt).
        side->run(
            QStringLiteral("INSERT INTO [结帐单] ([帐单号],[手牌号],[实收金额],[现金],[收款时间],"
                           "[结帐状态]) VALUES ('ZD202612200099','101',88,88,"
                           "'2026-12-20 15:00:00','已结帐')"));
        const QString sold =
            QStringLiteral("SELECT count(*) FROM [结帐单] WHERE [帐单号]='ZD202612200099'");
        EXPECT_EQ(value(sold).toInt(), 1);

        // 3. The next morning: the backup restored, and a new login.
        clock.set(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
        auto restored = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<maintenance::TrestoreForm*>(w);
                f->Edit1->setText(manual + QStringLiteral("/zy.qvb"));
                shot(w, "41-restore");
                f->BitBtn1->click();
            },
            "lanxi::maintenance::TrestoreForm");
        main->trigger("menuSjhf");
        EXPECT_TRUE(*restored);
        EXPECT_TRUE(said.contains(QStringLiteral("恭喜，您已经恢复数据成功！")))
            << said.join('|').toStdString();
        QWidget* login = nullptr;
        waitFor([&] { return (login = visibleWindow("LoginForm")) != nullptr; });
        ASSERT_TRUE(login);
        EXPECT_FALSE(main->isVisible());
        login->findChild<QLineEdit*>("Edit1")->setText("8888");
        login->findChild<QPushButton*>("BitBtn1")->click();
        waitFor([&] { return main->isVisible(); });
        EXPECT_TRUE(main->isVisible());
        side = OpenDatabase(AppSettings::read(ini, dir.path()), clock);  // the restored file
        EXPECT_EQ(value(sold).toInt(), 0);
        // The login of the new day made that day's backup.
        EXPECT_TRUE(QFileInfo::exists(automatic + QStringLiteral("/zy-20261221.qvb")));

        // 4. Compaction.
        said.clear();
        auto compacted =
            whenModal([&](QWidget* w) { w->findChild<QPushButton*>("BitBtn1")->click(); },
                      "lanxi::maintenance::TsjysForm");
        main->trigger("menuSjys");
        EXPECT_TRUE(*compacted);
        EXPECT_TRUE(said.contains(QStringLiteral("恭喜，您已经压缩数据成功！")))
            << said.join('|').toStdString();
        // The board's items grid keeps its titles.
        auto* items = main->findChild<QTableView*>("DBGrid1");
        ASSERT_TRUE(items);
        ASSERT_GT(items->model()->columnCount(), 0);
        EXPECT_EQ(items->model()->headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral("消费项目"));

        // 5. Yesterday's scheduled backup in the backup window's list, checked.
        QStringList rows;
        auto listed = whenModal(
            [&](QWidget* w) {
                auto* f = static_cast<maintenance::TbackupForm*>(w);
                for (int r = 0; r < f->ListView1->rowCount(); ++r)
                    rows << QFileInfo(f->ListView1->item(r, 0)->text()).fileName() +
                                QStringLiteral(" ") + f->ListView1->item(r, 3)->text();
                shot(w, "42-backups");
                f->reject();
            },
            "lanxi::maintenance::TbackupForm");
        main->trigger("menuSjbf");
        EXPECT_TRUE(*listed);
        EXPECT_TRUE(rows.contains(QStringLiteral("zy-20261220.qvb 已校验")))
            << rows.join('|').toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("zy-20261221.qvb 已校验")))
            << rows.join('|').toStdString();
    }));
}

// An entry whose window cannot read what it opens on: the driver's text once, and the window
// stays closed rather than open on half its lists.
struct BrokenOpening {
    const char* entry;
    const char* table;   // dropped by the other station first
    const char* window;  // must not open
};

class EntryOpening : public FrontDeskWalk, public ::testing::WithParamInterface<BrokenOpening> {};

TEST_P(EntryOpening, TellsTheFailureOnceAndOpensNothing) {
    QStringList opened, told;
    ASSERT_TRUE(runShift([&](TmainForm* main) {
        side->run(QStringLiteral("DROP TABLE [%1]").arg(QString::fromUtf8(GetParam().table)));
        said.clear();
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* w = visibleWindow(QString::fromUtf8(GetParam().window))) {
                opened << w->objectName();
                w->close();
            }
        });
        watch.start();
        main->trigger(QString::fromUtf8(GetParam().entry));
        waitFor([] { return false; }, 20);
        told = said;
    }));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told.first().contains(QString::fromUtf8(GetParam().table)))
        << told.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryOpening,
    ::testing::Values(
        BrokenOpening{.entry = "menuDz", .table = "支付方式", .window = "dzForm"},
        BrokenOpening{.entry = "menuCzrz", .table = "_操作日志", .window = "czrzForm"},
        BrokenOpening{.entry = "ToolButton11", .table = "交班信息", .window = "hbdlForm"}));

}  // namespace
