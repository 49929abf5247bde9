/*
 * Two tabs are built here, and their button handlers connect the widgets to the settings logic. A
 * switches page is shown together with the row it was read from; a save hands that row back, and
 * unless it is refused the page is read and shown again with a fresh row. The list handlers act on
 * the current record of the datasets in `m_ctx.dm`, which the grids display, and reopen a dataset
 * after a change reported as done. Entry editors are reached through callbacks that may be unset,
 * so they are tested before each call.
 */
#include "settings/xtsz.h"

#include "app/Action.h"
#include "settings/xtszKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// The people pages of the settings window: 技师设置 (switches, shifts, technician types and
// technicians) and 会员设置 (member switches and levels).

namespace lanxi::settings {

using namespace xtszkit;

void TxtszForm::addTechniciansPage() {
    TkavoDMForm& dm = m_ctx.dm;
    auto* techs = new QWidget(this);
    CheckBox1 = check(techs, "CheckBox1", QStringLiteral("启用服务生状态"));
    CheckBox2 = check(techs, "CheckBox2", QStringLiteral("服务生自动排班"));
    CheckBox3 = check(techs, "CheckBox3", QStringLiteral("服务生可以为同一客人提供其它服务"));
    DBGrid5 = grid(techs, "DBGrid5", dm.ADODS_bc);
    DBGrid5->hideColumns({QStringLiteral("不自动轮班")});
    DBGrid6 = grid(techs, "DBGrid6", dm.ADODS_jslx);
    // The id is hidden from the operator but still needed: BitBtn23Click and BitBtn24Click read it
    // from the dataset to say which type is meant.
    DBGrid6->hideColumns({QStringLiteral("编号")});
    // One box serves both adding and renaming a type; the handlers pass its text on as typed.
    Edit11 = edit(techs, "Edit11", nullptr, 140);
    DBGrid7 = grid(techs, "DBGrid7", dm.ADODS_js);
    // Three lists and the switches on one page of a 768-row screen.
    DBGrid5->setMinimumHeight(100);
    DBGrid6->setMinimumHeight(100);
    DBGrid7->setMinimumHeight(120);
    ComboBox4 = named(new QComboBox(techs), "ComboBox4");
    ComboBox4->setMinimumWidth(120);
    // The check boxes and grids were created as children of the page. Adding them to a group's
    // layout makes Qt reparent them to that group, so they move and hide with it.
    auto* switches = new QGroupBox(QStringLiteral("服务生状态"), techs);
    auto* sw = new QGridLayout(switches);
    sw->addWidget(CheckBox1, 0, 0);
    sw->addWidget(
        label(switches, QStringLiteral("注：服务生状态分为忙、闲，处于闲状态的才能提供服务！")), 0,
        1);
    sw->addWidget(CheckBox2, 1, 0);
    sw->addWidget(
        label(switches, QStringLiteral("注：服务生的班次每天自动轮换！设置后重新启动软件后生效。")),
        1, 1);
    sw->addWidget(CheckBox3, 2, 0);
    sw->addWidget(
        label(switches, QStringLiteral("注：此项设置用于服务生忙状态时也可为同一客人服务！")), 2,
        1);
    sw->addWidget(addButton(switches, 18, QStringLiteral("保存"), &TxtszForm::BitBtn18Click), 3, 1,
                  Qt::AlignRight);
    auto* shifts = new QGroupBox(QStringLiteral("班次"), techs);
    auto* shl = new QVBoxLayout(shifts);
    shl->addWidget(DBGrid5);
    shl->addLayout(
        buttonRow({addButton(shifts, 19, QStringLiteral("增加班次"), &TxtszForm::BitBtn19Click),
                   addButton(shifts, 20, QStringLiteral("修改班次"), &TxtszForm::BitBtn20Click),
                   addButton(shifts, 21, QStringLiteral("删除班次"), &TxtszForm::BitBtn21Click)}));
    auto* ttypes = new QGroupBox(QStringLiteral("技师类型"), techs);
    auto* ttl = new QVBoxLayout(ttypes);
    ttl->addWidget(DBGrid6);
    ttl->addLayout(row({label(ttypes, QStringLiteral("技师类型：")), Edit11}));
    ttl->addLayout(
        buttonRow({addButton(ttypes, 22, QStringLiteral("添加"), &TxtszForm::BitBtn22Click),
                   addButton(ttypes, 23, QStringLiteral("修改"), &TxtszForm::BitBtn23Click),
                   addButton(ttypes, 24, QStringLiteral("删除"), &TxtszForm::BitBtn24Click)}));
    auto* people = new QGroupBox(QStringLiteral("技师"), techs);
    auto* ppl = new QVBoxLayout(people);
    ppl->addLayout(row({label(people, QStringLiteral("按服务等级过滤：")), ComboBox4}));
    ppl->addWidget(DBGrid7);
    ppl->addLayout(
        buttonRow({addButton(people, 25, QStringLiteral("添加技师"), &TxtszForm::BitBtn25Click),
                   addButton(people, 26, QStringLiteral("修改技师"), &TxtszForm::BitBtn26Click),
                   addButton(people, 27, QStringLiteral("删除技师"), &TxtszForm::BitBtn27Click),
                   addButton(people, 41, QStringLiteral("导出"), nullptr)}));
    // The export button was made without a handler, so it is wired here, after addButton has run
    // for number 41. `exportList` is tested at the click, so it may be set after the page is
    // built.
    connect(m_buttons.value(41), &QPushButton::clicked, this, shieldedSlot(m_ctx.prompter, [this] {
                if (exportList) exportList(QStringLiteral("技师"));
            }));
    auto* middle = new QHBoxLayout;
    middle->addWidget(shifts);
    middle->addWidget(ttypes);
    auto* tcl = new QVBoxLayout(techs);
    tcl->addWidget(switches);
    tcl->addLayout(middle);
    tcl->addWidget(people);
    tcl->addWidget(label(techs, QStringLiteral("注：请在商品项目设置中设置服务提成！")));
    PageControl1->addTab(techs, QStringLiteral("技师设置"));
}

void TxtszForm::addMembersPage() {
    TkavoDMForm& dm = m_ctx.dm;
    auto* members = new QWidget(this);
    CheckBox4 = check(members, "CheckBox4", QStringLiteral("启用会员积分"));
    // The pattern takes digits only, without sign or decimals, and may stay empty. Nine digits
    // give at most 999999999, which still fits a 32-bit integer.
    Edit1 = edit(members, "Edit1", "\\d{0,9}");
    CheckBox5 = check(members, "CheckBox5", QStringLiteral("启用储值卡折对比例"));
    Edit2 = edit(members, "Edit2", numberPattern);
    CheckBox6 = check(members, "CheckBox6", QStringLiteral("启用生日提前提醒"));
    Edit3 = edit(members, "Edit3", "\\d{0,4}");
    DBGrid8 = grid(members, "DBGrid8", dm.ADODS_hydj);
    auto* msw = new QGroupBox(QStringLiteral("会员设置"), members);
    auto* ml = new QVBoxLayout(msw);
    ml->addLayout(row({CheckBox4, label(msw, QStringLiteral("每消费")), Edit1,
                       label(msw, QStringLiteral("元积一分"))}));
    ml->addLayout(row({CheckBox5, label(msw, QStringLiteral("折对比例为")), Edit2,
                       label(msw, QStringLiteral("如：1.2即100元现金折对120元储值。"))}));
    ml->addLayout(row({CheckBox6, label(msw, QStringLiteral("生日提前")), Edit3,
                       label(msw, QStringLiteral("天提醒"))}));
    ml->addLayout(
        buttonRow({addButton(msw, 28, QStringLiteral("保存"), &TxtszForm::BitBtn28Click)}));
    auto* memberPages = new QTabWidget(members);
    auto* levels = new QWidget(memberPages);
    auto* lvl = new QVBoxLayout(levels);
    lvl->addWidget(DBGrid8);
    lvl->addLayout(
        buttonRow({addButton(levels, 29, QStringLiteral("添加等级"), &TxtszForm::BitBtn29Click),
                   addButton(levels, 30, QStringLiteral("修改等级"), &TxtszForm::BitBtn30Click),
                   addButton(levels, 31, QStringLiteral("删除等级"), &TxtszForm::BitBtn31Click)}));
    memberPages->addTab(levels, QStringLiteral("会员等级设置"));
    auto* mpl = new QVBoxLayout(members);
    mpl->addWidget(msw);
    mpl->addWidget(memberPages);
    PageControl1->addTab(members, QStringLiteral("会员设置"));
}

// The third switch depends on the first. With enabled = false and sameGuest = true it is shown
// cleared and greyed, and the next save then passes false for it.
void TxtszForm::showTechnicianSwitches(const TechnicianSwitches& s) {
    CheckBox1->setChecked(s.enabled);
    CheckBox2->setChecked(s.autoShifts);
    CheckBox3->setChecked(s.enabled && s.sameGuest);
    CheckBox3->setEnabled(s.enabled);
}

// A switched-off option keeps its text and only greys the box. With points = false and pointsBase
// "10", Edit1 shows a disabled 10, and BitBtn28Click still passes "10" to the save.
void TxtszForm::showMemberSwitches(const MemberSwitches& s) {
    CheckBox4->setChecked(s.points);
    Edit1->setText(s.pointsBase);
    CheckBox5->setChecked(s.ratioOn);
    Edit2->setText(s.ratio);
    CheckBox6->setChecked(s.reminder);
    Edit3->setText(s.days);
    Edit1->setEnabled(s.points);
    Edit2->setEnabled(s.ratioOn);
    Edit3->setEnabled(s.reminder);
}

// ---- 技师设置

void TxtszForm::BitBtn18Click() {
    // The three values fill TechnicianSwitches by position: enabled, autoShifts, sameGuest. All
    // are bool, so a swapped order would compile and store the wrong switches.
    const SaveResult r = saveTechnicianSwitches(
        m_ctx, m_technicianRow,
        {CheckBox1->isChecked(), CheckBox2->isChecked(), CheckBox3->isChecked()});
    // A refusal leaves the ticks as the operator set them. Saved, ChangedElsewhere and Failed all
    // go on to the reread, so the page then shows what is stored.
    if (r.outcome == SaveOutcome::Refused) return;
    const auto again = readTechnicianSwitches(m_ctx);
    // The row has to be replaced together with the values shown. With the old row kept, the next
    // save would compare against outdated contents and report a change elsewhere.
    m_technicianRow = again.row;
    showTechnicianSwitches(again.values);
    // Clearing the first switch frees every technician, so the list of technicians may have
    // changed as well.
    reopen(m_ctx.dm.ADODS_js);
}

void TxtszForm::BitBtn19Click() {
    // An empty name asks the editor for a new shift. The list is reopened only when the callback
    // returns true.
    if (editShift && editShift(QString())) reopen(m_ctx.dm.ADODS_bc);
}

void TxtszForm::BitBtn20Click() {
    const QString shift = current(m_ctx.dm.ADODS_bc, QStringLiteral("班次"));
    // Without a current shift the name is empty, which would open the editor for a new entry; the
    // test keeps "修改" from turning into "增加".
    if (!shift.isEmpty() && editShift && editShift(shift)) reopen(m_ctx.dm.ADODS_bc);
}

void TxtszForm::BitBtn21Click() {
    if (deleteShift(m_ctx, current(m_ctx.dm.ADODS_bc, QStringLiteral("班次"))))
        reopen(m_ctx.dm.ADODS_bc);
}

void TxtszForm::BitBtn22Click() {
    // On failure the list, the filters and the typed name stay as they are, so the name can be
    // corrected and tried again.
    if (!addTechnicianType(m_ctx, Edit11->text())) return;
    reopen(m_ctx.dm.ADODS_jslx);
    // The type names are also filter choices, so the filters are refilled whenever a type is
    // added, renamed or deleted.
    refillFilters();
}

void TxtszForm::BitBtn23Click() {
    const QString id = current(m_ctx.dm.ADODS_jslx, QStringLiteral("编号"));
    // The type is identified by its id because its name is the very thing being changed.
    if (id.isEmpty() || !renameTechnicianType(m_ctx, id.toLongLong(), Edit11->text())) return;
    reopen(m_ctx.dm.ADODS_jslx);
    // Technicians carry the type's name and follow a rename, so their list is read again too.
    reopen(m_ctx.dm.ADODS_js);
    refillFilters();
}

void TxtszForm::BitBtn24Click() {
    const QString id = current(m_ctx.dm.ADODS_jslx, QStringLiteral("编号"));
    // Unlike a rename, this needs no reopening of the technicians' list: a type that a technician
    // still has is not deleted.
    if (id.isEmpty() || !deleteTechnicianType(m_ctx, id.toLongLong())) return;
    reopen(m_ctx.dm.ADODS_jslx);
    refillFilters();
}

void TxtszForm::BitBtn25Click() {
    if (editTechnician && editTechnician(QString())) reopen(m_ctx.dm.ADODS_js);
}

void TxtszForm::BitBtn26Click() {
    const QString number = current(m_ctx.dm.ADODS_js, QStringLiteral("编号"));
    // As with shifts, an empty number stands for a new technician, so nothing opens without a
    // current record.
    if (!number.isEmpty() && editTechnician && editTechnician(number)) reopen(m_ctx.dm.ADODS_js);
}

void TxtszForm::BitBtn27Click() {
    if (deleteTechnician(m_ctx, current(m_ctx.dm.ADODS_js, QStringLiteral("编号"))))
        reopen(m_ctx.dm.ADODS_js);
}

// ---- 会员设置

void TxtszForm::BitBtn28Click() {
    // The values follow the field order of MemberSwitches, each switch before its text. The texts
    // go as typed; checking them is left to the save.
    const SaveResult r =
        saveMemberSwitches(m_ctx, m_memberRow,
                           {CheckBox4->isChecked(), Edit1->text(), CheckBox5->isChecked(),
                            Edit2->text(), CheckBox6->isChecked(), Edit3->text()});
    // This page has edit boxes, so a refusal moves the focus to the one named in `r.field`, and
    // the typed values stay for correction.
    if (r.outcome == SaveOutcome::Refused) return focusField(r);
    const auto again = readMemberSwitches(m_ctx);
    m_memberRow = again.row;
    showMemberSwitches(again.values);
}

void TxtszForm::BitBtn29Click() {
    if (editMemberLevel && editMemberLevel(QString())) reopen(m_ctx.dm.ADODS_hydj);
}

void TxtszForm::BitBtn30Click() {
    const QString level = current(m_ctx.dm.ADODS_hydj, QStringLiteral("会员等级"));
    // The level's name identifies the entry to edit; an empty one would mean a new level, as in
    // BitBtn29Click.
    if (!level.isEmpty() && editMemberLevel && editMemberLevel(level)) reopen(m_ctx.dm.ADODS_hydj);
}

void TxtszForm::BitBtn31Click() {
    if (deleteMemberLevel(m_ctx, current(m_ctx.dm.ADODS_hydj, QStringLiteral("会员等级"))))
        reopen(m_ctx.dm.ADODS_hydj);
}

}  // namespace lanxi::settings
