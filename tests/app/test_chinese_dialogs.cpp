// Qt's own dialogs speak Chinese whatever the machine's language: this test runs under an
// English LANG and LC_ALL and starts as the program does.
#include "Text.h"
#include "app/kit/FilePicker.h"
#include "app/kit/LookAndFeel.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using lanxi::test::u;

namespace {

// This passes only when the process was started with an English LANG: the first check proves the
// environment really is English, and the next three that Qt answers Chinese all the same.
// uiLanguages() writes the tag with a hyphen and name() with an underscore, so the expected
// strings differ.
TEST(ChineseDialogs, TheMachineSpeaksEnglish) {
    EXPECT_TRUE(qEnvironmentVariable("LANG").startsWith(u("en")));
    EXPECT_EQ(QLocale::system().uiLanguages().first(), u("zh-CN"));
    EXPECT_EQ(QLocale().name(), u("zh_CN"));
    EXPECT_EQ(QLocale::system().name(), u("zh_CN"));
}

TEST(ChineseDialogs, StandardButtonsAreChinese) {
    // The box is never shown, as its buttons carry their text once they are made. The "&" in the
    // Yes and No texts marks the shortcut letter and is part of what text() returns.
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save |
                         QDialogButtonBox::Open | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), u("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u("取消"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), u("保存"));
    EXPECT_EQ(box.button(QDialogButtonBox::Open)->text(), u("打开"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text(), u("是(&Y)"));
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text(), u("否(&N)"));
}

// The save dialog of "保存为PDF文件" as the file picker opens it: Qt's own dialog, its
// labels, buttons, column titles and the dates of the files in Chinese.
TEST(ChineseDialogs, TheSaveDialogOfThePreview) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u("日报.pdf"));
    {
        // The inner scope closes the file before the dialog opens, so its contents and
        // modification time are settled when they are listed.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(u("备份")));
    const QString folder = dir.filePath(u("备份"));
    QString title, fileName, buttons, columns, date, types;
    // The timer is set before saveFile() because that call blocks in the dialog's own event loop.
    // The lambda runs inside that loop and copies the texts into the locals above, since the
    // dialog cannot be read once saveFile() has returned.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        title = d->windowTitle();
        fileName = d->findChild<QLabel*>(u("fileNameLabel"))->text();
        QStringList texts;
        for (QAbstractButton* b : d->findChild<QDialogButtonBox*>(u("buttonBox"))->buttons())
            texts << b->text();
        buttons = texts.join(u(","));
        auto* view = d->findChild<QTreeView*>(u("treeView"));
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        QStringList heads;
        for (int c = 0; c < model->columnCount(); ++c)
            heads << model->headerData(c, Qt::Horizontal).toString();
        columns = heads.join(u(","));
        const QModelIndex at = model->index(file);
        // QFileSystemModel gathers file details in the background, so column 3, the date, may be
        // empty at first. The index is looked up afresh after the wait because rows can move while
        // the listing fills.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return model->index(file).sibling(at.row(), 3).data().isValid(); }));
        date = model->index(file).sibling(model->index(file).row(), 3).data().toString();
        const auto typeOf = [&](const QString& path) {
            const QModelIndex i = model->index(path);
            return i.sibling(i.row(), 2).data().toString();
        };
        types = typeOf(folder) + u(",") + typeOf(file);
        // Rejecting ends the modal loop, and the picker then reports the cancelled choice as an
        // empty string.
        d->reject();
    });
    lanxi::QtFilePicker picker;
    EXPECT_EQ(picker.saveFile(nullptr, u("保存为PDF文件"), dir.path(), u("PDF 文件 (*.pdf)")),
              QString());
    EXPECT_EQ(title, u("保存为PDF文件"));
    EXPECT_EQ(fileName, u("文件名称(&N)："));
    EXPECT_EQ(buttons, u("保存(&S),取消"));
    EXPECT_EQ(columns, u("名称,体积,类型,修改日期"));
    EXPECT_EQ(types, u("文件夹,pdf 文件"));
    // The expected date is worked out from the file itself, as the file is made anew on each run.
    EXPECT_EQ(date, QLocale(QLocale::Chinese, QLocale::China)
                        .toString(QFileInfo(file).lastModified(), QLocale::ShortFormat));
}

}  // namespace

int main(int argc, char** argv) {
    // A main of its own is needed because the language must be set before QApplication is
    // constructed, while the look and feel needs the finished application object.
    lanxi::speakChineseToQt();
    QApplication app(argc, argv);
    lanxi::applyLookAndFeel(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
