/*
 * Works the backup, restore, compaction and clean-up windows through their fields and buttons,
 * with the real database behind the clicks. The windows get their surroundings in a Context, so
 * messages go to a recording prompter, and a scripted picker answers in place of the file dialog.
 * Callbacks are set on a window before its button is clicked, because the work is finished when
 * the click returns. The results are then read from the messages, the tables and the files.
 */
#include "TestDb.h"
#include "WidgetTest.h"

#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"
#include "app/kit/FilePicker.h"
#include "db/Codes.h"
#include "maintenance/databackup.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/datarestore.h"
#include "maintenance/datarestoreLogic.h"
#include "maintenance/sjql.h"
#include "maintenance/sjys.h"
#include "maintenance/ysgc.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace lanxi;
using namespace lanxi::maintenance;
using lanxi::test::click;

namespace {

class MaintenanceWindows : public test::DbTest {
protected:
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    // Saves a picture of the window when a folder for pictures is set and does nothing otherwise,
    // so the tests do not depend on it.
    void shoot(QWidget* w, const char* name) {
        const QString dir = test::shotsFolder();
        if (dir.isEmpty()) return;
        w->resize(w->sizeHint());
        test::grabToPng(w, QDir(dir).filePath(QString::fromLatin1(name) + ".png"));
    }
    Session session{code::superUser, QString("岚汐足浴")};
    NoBoard board;
    // Handed to the windows as the program's folder. The tests place their backups below it, and
    // it vanishes with the fixture.
    QTemporaryDir programDir;
    ScriptedFilePicker picker;
};

// The member is added before the backup and deleted after it, so the single row at the end can
// come only from the restore.
TEST_F(MaintenanceWindows, BackupThenRestoreByTheButtons) {
    TbackupForm backup(ctx(), programDir.path());
    backup.Edit1->setText(QDir(programDir.path()).filePath("backup"));
    shoot(&backup, "databackup");
    exec("INSERT INTO [会员信息] ([会员编号],[会员姓名]) VALUES ('A1','王')");
    click(backup.BitBtn1);
    EXPECT_EQ(prompter.last(), "恭喜，您已经备份数据成功！");
    const QString file = QDir(programDir.path()).filePath("backup/zy.qvb");
    EXPECT_TRUE(QFileInfo(file).isFile());
    exec("DELETE FROM [会员信息]");

    TrestoreForm restore(ctx(), picker, programDir.path());
    bool again = false;
    // The window calls this after a successful restore, and the flag shows that it did.
    restore.restored = [&] { again = true; };
    restore.reopen = {[this] { dm().closeAll(); }, [] {}};
    restore.Edit1->setText("  ");
    click(restore.BitBtn1);
    EXPECT_EQ(prompter.last(), "还原文件名称不能为空！");
    // The answer must be ready before the click, since the button asks the picker at once and puts
    // the path into the edit field.
    picker.answer(file);
    click(restore.BitBtn2);
    EXPECT_EQ(restore.Edit1->text(), file);
    shoot(&restore, "datarestore");
    click(restore.BitBtn1);
    EXPECT_EQ(prompter.last(), "恭喜，您已经恢复数据成功！");
    EXPECT_TRUE(again);
    EXPECT_EQ(scalar("SELECT count(*) FROM [会员信息]").toInt(), 1);
}

// Both windows share one progress panel, which must be hidden again when the compaction returns.
TEST_F(MaintenanceWindows, CompactAndCleanUpByTheButtons) {
    TysgcForm progress;
    TsjysForm compact(ctx(), progress);
    compact.reopen = {[this] { dm().closeAll(); }, [] {}};
    shoot(&compact, "sjys");
    click(compact.BitBtn1);
    EXPECT_EQ(prompter.last(), "恭喜，您已经压缩数据成功！");
    EXPECT_FALSE(progress.isVisible());

    TsjqlForm clean(ctx(), progress, programDir.path());
    bool cleaned = false;
    clean.cleaned = [&] { cleaned = true; };
    exec("INSERT INTO [结帐单] ([帐单号],[结帐状态]) VALUES ('ZD202612200001','已结帐')");
    // The confirmation field is still empty here, so the first click has to be refused.
    click(clean.BitBtn1);
    EXPECT_EQ(prompter.last(), "请在确认栏中输入“清理”后再开始清理。");
    clean.Edit1->setText("清理");
    shoot(&clean, "sjql");
    click(clean.BitBtn1);
    EXPECT_EQ(prompter.last(), "数据清理完毕！");
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(scalar("SELECT count(*) FROM [结帐单]").toInt(), 0);
    // Shown here just for the picture, as the panel is hidden again whenever a click has returned.
    progress.showText("压缩数据", "正在压缩，请稍候......");
    shoot(&progress, "ysgc");
    progress.hide();
}

// The working panel shows while a restore or clean-up works, never behind a refusal or the
// outcome of a clean-up; the messages of success are information, not warnings; a restore
// opens on the newest backup, and a folder is refused as a folder.
TEST_F(MaintenanceWindows, TheWorkingPanelShowsOnlyWhileTheWorkRuns) {
    TysgcForm panel;
    // Records each message together with the state of the panel at that very moment, which could
    // not be told once the click has returned. It keeps a reference, so the panel is declared
    // before it.
    struct Watch final : Prompter {
        TysgcForm& panel;
        QStringList seen;
        explicit Watch(TysgcForm& p) : panel(p) {}
        void note(const char* kind, const QString& t) {
            // A message over a visible panel reads like "information:text [panel]", one without it
            // ends after the text.
            seen << QString(kind) + ":" + t + (panel.isVisible() ? " [panel]" : "");
        }
        void error(const QString& t) override { note("error", t); }
        void warning(const QString& t) override { note("warning", t); }
        void information(const QString& t) override { note("information", t); }
        // Agrees to each question, so that no work stops halfway.
        bool question(const QString& t) override {
            note("question", t);
            return true;
        }
    } watch(panel);
    const Context c{dm(), watch, clock, session, board};

    TbackupForm backup(c, programDir.path());
    backup.Edit1->setText(QDir(programDir.path()).filePath("backup"));
    click(backup.BitBtn1);
    const QString file = QDir(programDir.path()).filePath("backup/zy.qvb");
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(newestBackup(QDir(programDir.path()).filePath("backup")), file);
    EXPECT_EQ(newestBackup(QDir(programDir.path()).filePath("none")), QString());

    TrestoreForm restore(c, picker, programDir.path());
    restore.progress = &panel;
    bool panelWhileRestoring = false;
    // This callback runs in the middle of the restore, the one moment at which the test can see
    // whether the panel is up.
    restore.reopen = {[&] {
                          panelWhileRestoring = panel.isVisible();
                          dm().closeAll();
                      },
                      [] {}};
    // The folder itself is given first and must be refused, then the file inside it is accepted.
    restore.Edit1->setText(QDir(programDir.path()).filePath("backup"));
    click(restore.BitBtn1);
    restore.Edit1->setText(file);
    click(restore.BitBtn1);
    EXPECT_TRUE(panelWhileRestoring);
    EXPECT_FALSE(panel.isVisible());

    TsjqlForm clean(c, panel, programDir.path());
    click(clean.BitBtn1);
    // The open bill makes the second click fail although the word is right. It is deleted before
    // the third click, which then succeeds with the word still in the field.
    exec("INSERT INTO [顾客开单] ([帐单号],[手牌号],[结帐标志]) VALUES ('KD202612200001','101',0)");
    clean.Edit1->setText("清理");
    click(clean.BitBtn1);
    exec("DELETE FROM [顾客开单]");
    click(clean.BitBtn1);
    const QString folder = QDir(programDir.path()).filePath("backup");
    // One message for each of the six clicks, in order. Only the success of the restore is told
    // while the panel still shows; the refusals and the end of the clean-up come without it.
    EXPECT_EQ(watch.seen, QStringList({"information:恭喜，您已经备份数据成功！",
                                       "error:“" + folder + "”是文件夹，请选择要还原的备份文件！",
                                       "information:恭喜，您已经恢复数据成功！ [panel]",
                                       "error:请在确认栏中输入“清理”后再开始清理。",
                                       "error:还有宾客未结帐，请先结帐后再清理数据！",
                                       "information:数据清理完毕！"}));
}

}  // namespace
