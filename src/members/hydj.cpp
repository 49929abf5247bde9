/*
 * Adds a member level or changes one in a modal dialog that can be opened again and again.
 * AddLevel and EditLevel first fill the boxes through prepareAdd or prepareEdit, which also set
 * m_mode, and then run the dialog. OK gathers the boxes into a LevelInput and hands it to the
 * logic object with m_mode; the outcome closes the dialog, moves the focus to a box or leaves
 * everything as it is.
 */
#include "members/hydj.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "members/MemberForms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

ThydjForm::ThydjForm(const Context& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx) {
    setObjectName(QStringLiteral("hydjForm"));
    setWindowTitle(QStringLiteral("会员等级设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Edit1 = named(new QLineEdit, "Edit1");
    Edit2 = named(new QLineEdit, "Edit2");
    Edit3 = named(new QLineEdit, "Edit3");
    Edit4 = named(new QLineEdit, "Edit4");
    for (QLineEdit* e : {Edit2, Edit3, Edit4}) acceptNumberTyping(e);
    CheckBox1 = named(new QCheckBox(QStringLiteral("限制每天使用")), "CheckBox1");
    RxSpinEdit1 = named(new SpinEdit, "RxSpinEdit1");
    RxSpinEdit1->setRange(0, 999);
    std::tie(BitBtn1, BitBtn2) = memberforms::okAndCancel();

    auto* grid = new QGridLayout;
    const char* captions[] = {"会员等级：", "初始积分：", "商品打折：", "房间费打折："};
    QLineEdit* fields[] = {Edit1, Edit2, Edit3, Edit4};
    // The fields span columns 1 and 2 because the limit row below splits these between the number
    // and its unit.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i])), i, 0, Qt::AlignRight);
        grid->addWidget(fields[i], i, 1, 1, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("注：0.8即为八折，1为不打折")), 4, 1, 1, 2);
    grid->addWidget(CheckBox1, 5, 0);
    grid->addWidget(RxSpinEdit1, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("次")), 5, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(320);

    // Unticking sets the number to 0, so an unlimited level is saved with limit 0; ticking again
    // does not bring the old number back.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        RxSpinEdit1->setEnabled(on);
        if (!on) RxSpinEdit1->setValue(0);
    });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &ThydjForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// Overwrites each field, since the dialog still holds what was typed last time. Set m_mode before
// calling: it decides whether the name can be edited and which box gets the focus.
void ThydjForm::showLevel(const LevelInput& in) {
    Edit1->setText(in.name);
    Edit1->setEnabled(m_mode == ThydjLogic::Mode::Add);
    Edit2->setText(in.points);
    Edit3->setText(in.goodsRatio);
    Edit4->setText(in.roomRatio);
    CheckBox1->setChecked(in.limited);
    // Needed besides the toggled handler, which runs only on a change: in a new dialog the box
    // stays unticked and the spin box would stay enabled.
    RxSpinEdit1->setEnabled(in.limited);
    RxSpinEdit1->setValue(in.limited ? in.limit : 0);
    (m_mode == ThydjLogic::Mode::Add ? Edit1 : Edit2)->setFocus();
}

void ThydjForm::prepareAdd() {
    m_mode = ThydjLogic::Mode::Add;
    // What an empty box would store, shown: no points to start with, no discount.
    showLevel(LevelInput{.points = QStringLiteral("0"),
                         .goodsRatio = QStringLiteral("1"),
                         .roomRatio = QStringLiteral("1")});
}

// Reads the level before changing anything, so a missing level leaves mode and boxes as they were
// and EditLevel skips exec().
bool ThydjForm::prepareEdit(const QString& name) {
    const std::optional<LevelInput> level = m_logic.read(name);
    if (!level) {
        m_ctx.prompter.error(hydjText::gone);
        return false;
    }
    m_mode = ThydjLogic::Mode::Change;
    showLevel(*level);
    return true;
}

bool ThydjForm::AddLevel() {
    prepareAdd();
    return exec() == QDialog::Accepted;
}

bool ThydjForm::EditLevel(const QString& name) {
    return prepareEdit(name) && exec() == QDialog::Accepted;
}

void ThydjForm::BitBtn1Click() {
    // Filled by position in the order of LevelInput's members; swapping two of the texts would
    // still compile.
    const LevelInput in{Edit1->text(), Edit2->text(),          Edit3->text(),
                        Edit4->text(), CheckBox1->isChecked(), RxSpinEdit1->value()};
    switch (m_logic.save(m_mode, in)) {
        case ThydjLogic::Outcome::Saved:
            accept();
            return;
        case ThydjLogic::Outcome::FocusName:
            Edit1->setFocus();
            return;
        case ThydjLogic::Outcome::FocusPoints:
            Edit2->setFocus();
            return;
        case ThydjLogic::Outcome::FocusGoodsRatio:
            Edit3->setFocus();
            return;
        case ThydjLogic::Outcome::FocusRoomRatio:
            Edit4->setFocus();
            return;
        case ThydjLogic::Outcome::Stopped:
            return;
    }
}

}  // namespace lanxi
