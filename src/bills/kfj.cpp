/*
 * Builds the two dialogs for opening a room and for moving a tag or room, and hands their input to
 * the logic functions. Both take the same path: a click method prepares the data and returns false
 * if nothing came back, fill puts the data in the widgets and keeps a copy, and exec runs the
 * window. BitBtn1Click then passes the kept copy and the typed values to the logic and accepts
 * only on success, so a refused entry leaves the window open for correction. No SQL is issued
 * here.
 */
#include "bills/kfj.h"
#include "app/kit/Layouts.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "bills/TagTrees.h"
#include "bills/lbdjLogic.h"
#include "db/Codes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::bills {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = named(new QPushButton(text, parent), name);
    // QDialog makes its push buttons auto-default, so Enter in a field would press one of them.
    // Switching that off leaves Enter to the DataEntry handlers set up by the room window.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TkfjForm::TkfjForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("kfjForm"));
    setWindowTitle(QStringLiteral("开房间"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Label11 = named(new QLabel(this), "Label11");
    Label12 = named(new QLabel(this), "Label12");
    Label13 = named(new QLabel(this), "Label13");
    Label14 = named(new QLabel(this), "Label14");
    Label15 = named(new QLabel(this), "Label15");
    Label16 = named(new QLabel(this), "Label16");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    // The validator only keeps non-digits out, and an empty field passes. The upper limit is
    // checked by parseMinutes when the room is opened.
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit1));
    Edit1->setMaximumWidth(80);
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    Edit3->setReadOnly(true);
    m_lists = new TagLists(this, m_ctx.prompter, Edit2, QStringLiteral("”已加入或无此手牌！"));
    // Asked before a tag joins the pending list, so a tag without a bill needs the cashier's
    // consent here and not at the final write.
    m_lists->mayAdd = [this](const QString& tag) { return confirmTagForRoom(m_ctx, tag); };
    // The trees and arrows belong to m_lists; these members are second names for the same widgets,
    // so they must not be created or deleted separately.
    TreeView1 = m_lists->available;
    TreeView2 = m_lists->pending;
    SpeedButton1 = m_lists->add;
    SpeedButton2 = m_lists->remove;
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));

    auto* info = new QGridLayout;
    const QList<std::pair<QString, QLabel*>> rows = {
        {QStringLiteral("房间编号："), Label11}, {QStringLiteral("容纳人数："), Label12},
        {QStringLiteral("当前人数："), Label13}, {QStringLiteral("最低消费："), Label14},
        {QStringLiteral("全天房价："), Label15}, {QStringLiteral("超员费："), Label16}};
    // Three caption and value pairs go on each grid row. For i = 4 the row is 4 / 3 = 1, the
    // caption goes in column (4 % 3) * 2 = 2 and the value in column 3.
    for (int i = 0; i < rows.size(); ++i) {
        info->addWidget(new QLabel(rows[i].first, this), i / 3, (i % 3) * 2);
        info->addWidget(rows[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto* billing = new QHBoxLayout;
    billing->addWidget(new QLabel(QStringLiteral("计费方式："), this));
    billing->addWidget(ComboBox1, 1);
    billing->addWidget(new QLabel(QStringLiteral("计时提醒："), this));
    billing->addWidget(Edit1);
    billing->addWidget(new QLabel(QStringLiteral("分钟"), this));

    QGridLayout* lists = m_lists->layout();
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入开房手牌："), this));
    search->addWidget(Edit2);
    lists->addLayout(search, 0, 0);
    auto* main = new QHBoxLayout;
    main->addWidget(new QLabel(QStringLiteral("主单手牌："), this));
    main->addWidget(Edit3);
    lists->addLayout(main, 0, 2);

    auto* buttons = buttonRow({BitBtn1, BitBtn2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addLayout(billing);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    // The main tag and the guest count follow from the pending list, so they are refreshed on its
    // signal and not by the code that adds or removes tags.
    connect(m_lists, &TagLists::changed, this, &TkfjForm::showLists);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the search adds the tag; Enter in the billing choice opens the room.
    DataEntry* entry = DataEntry::install(this, DataEntry::FocusColour);
    m_lists->searchOnEnter(entry);
    entry->onEnter(ComboBox1, shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

// Returns false without showing the window when the room cannot be opened or the user declines the
// reservation question, and also when the window is cancelled.
bool TkfjForm::N35Click(const QString& roomCaption, bool reservationAsked) {
    const std::optional<RoomOpening> room =
        prepareRoomOpening(m_ctx, roomCaption, reservationAsked);
    if (!room) return false;
    fill(*room);
    return exec() == QDialog::Accepted;
}

// m_room is stored before the lists are reset because showLists reads its priorCount. The same
// copy later tells OpenRoom which state the room had when the window was filled.
void TkfjForm::fill(const RoomOpening& room) {
    m_room = room;
    Label11->setText(room.number);
    Label12->setText(QString::number(room.capacity));
    Label13->setText(QString::number(room.priorCount));
    Label14->setText(QString::number(room.minimum));
    Label15->setText(QString::number(room.fullDayPrice));
    Label16->setText(QString::number(room.excessFee));
    ComboBox1->clear();
    ComboBox1->addItems(room.billingChoices);
    ComboBox1->setCurrentIndex(room.billingIndex);
    Edit1->clear();
    m_lists->reset(loadAllTags(m_ctx));
    Edit2->setFocus();  // the cashier types the tags first
}

// The count shown is what the room would hold after confirming: 3 guests already in it and 2
// pending tags show 5. Edit3 is more than a display, since BitBtn1Click takes the main tag from
// it.
void TkfjForm::showLists() {
    Edit3->setText(m_lists->picker().mainTag());
    Label13->setText(QString::number(m_room.priorCount + m_lists->picker().pendingCount()));
}

void TkfjForm::SpeedButton1Click() {
    m_lists->addSelected();
}

void TkfjForm::SpeedButton2Click() {
    m_lists->removeSelected();
}

void TkfjForm::TreeView2Click() {
    m_lists->chooseMain();
}

void TkfjForm::Edit2KeyPress() {
    m_lists->addTyped();
}

// Collects the tags in pending order, the main tag, the billing choice and the raw minutes text.
// OpenRoom checks them, so nothing is parsed here.
bool TkfjForm::BitBtn1Click() {
    const RoomTags tags{m_lists->picker().pendingInOrder(), Edit3->text(), ComboBox1->currentText(),
                        Edit1->text()};
    if (!OpenRoom(m_ctx, m_room, tags, charges)) return false;
    accept();
    return true;
}

TthspForm::TthspForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("thspForm"));
    setWindowTitle(QStringLiteral("调换手牌"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    Label3 = named(new QLabel(this), "Label3");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(180);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));
    auto* form = new QFormLayout;
    m_fromCaption = new QLabel(QStringLiteral("原手牌："), this);
    form->addRow(m_fromCaption, Label3);
    form->addRow(QStringLiteral("调整为："), ComboBox1);
    auto* buttons = buttonRow({BitBtn1, BitBtn2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Ties the window to its size hint, so it adapts when fill changes the caption or the entry
    // and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The page shown decides between tag and room, and prepareSwap turns that into the mode that fill
// and BitBtn1Click use from then on.
bool TthspForm::N17Click(bool roomPageShown, const QString& caption) {
    const std::optional<SwapSource> source = prepareSwap(m_ctx, roomPageShown, caption);
    if (!source) return false;
    fill(*source);
    return exec() == QDialog::Accepted;
}

void TthspForm::fill(const SwapSource& source) {
    m_source = source;
    m_fromCaption->setText(source.mode == code::natureRoom ? QStringLiteral("原房间：")
                                                           : QStringLiteral("原手牌："));
    Label3->setText(source.entry);
    ComboBox1->clear();
    ComboBox1->addItems(source.choices);
    // Nothing is preselected, so the user has to pick a target. Confirming without one sends an
    // empty text, which SwapTagOrRoom refuses with a message.
    ComboBox1->setCurrentIndex(-1);
}

bool TthspForm::BitBtn1Click() {
    // The mode and old entry come from the stored source and not from the labels, so the caption
    // texts can change without affecting the move.
    if (!SwapTagOrRoom(m_ctx, m_source.mode, m_source.entry, ComboBox1->currentText())) {
        ComboBox1->setFocus();
        return false;
    }
    accept();
    return true;
}

}  // namespace lanxi::bills
