/*
 * Lets the operator list, add, change and delete the coupon kinds of one payment way. The page
 * names the way, the kinds are read into a vector and drawn in the grid, and choosing a row copies
 * that kind into the fields below. The id of the kind being edited links the fields to the
 * database: 0 means the next save adds a kind. Checking and writing are left to the payment ways
 * logic, and a successful write is followed by a fresh read, which also empties the fields.
 */
#include "settings/CouponKindsBox.h"

#include "app/Action.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "db/Money.h"
#include "settings/PaymentWaysLogic.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lanxi {

namespace {
// Captions for the grid only; the choice itself is kept as the flag feeByDifference.
const QString byDifference = QStringLiteral("面值减售价");
const QString byRate = QStringLiteral("按费率");
}  // namespace

TCouponKindsBox::TCouponKindsBox(const Context& ctx, QWidget* parent)
    : QGroupBox(QStringLiteral("券种"), parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("CouponKindsBox"));
    KindsGrid = named(new QTableWidget(0, 5, this), "KindsGrid");
    KindsGrid->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("面值"),
                                          QStringLiteral("售价"), QStringLiteral("手续费"),
                                          QStringLiteral("适用项目")});
    KindsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    KindsGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    KindsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KindsGrid->horizontalHeader()->setStretchLastSection(true);
    KindNameEdit = named(new QLineEdit(this), "KindNameEdit");
    FaceEdit = named(new CurrencyEdit(this), "FaceEdit");
    PriceEdit = named(new CurrencyEdit(this), "PriceEdit");
    DifferenceBox = named(new QCheckBox(QStringLiteral("手续费为面值减售价（否则按费率）"), this),
                          "DifferenceBox");
    ItemsEdit = named(new QLineEdit(this), "ItemsEdit");
    ItemsEdit->setPlaceholderText(QStringLiteral("项目编码，用逗号分隔；不填为不限"));
    KindNewButton = named(new QPushButton(QStringLiteral("新增券种"), this), "KindNewButton");
    KindSaveButton = named(new QPushButton(QStringLiteral("保存券种"), this), "KindSaveButton");
    KindDeleteButton = named(new QPushButton(QStringLiteral("删除券种"), this), "KindDeleteButton");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("券种名称："), KindNameEdit);
    form->addRow(QStringLiteral("面值："), FaceEdit);
    form->addRow(QStringLiteral("售价："), PriceEdit);
    form->addRow(QString(), DifferenceBox);
    form->addRow(QStringLiteral("适用项目："), ItemsEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(KindNewButton);
    buttons->addWidget(KindSaveButton);
    buttons->addWidget(KindDeleteButton);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(KindsGrid, 1);
    column->addLayout(form);
    column->addLayout(buttons);

    connect(KindsGrid, &QTableWidget::itemSelectionChanged, this,
            shieldedSlot(m_ctx.prompter, this, &TCouponKindsBox::rowChosen));
    connect(KindNewButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TCouponKindsBox::NewClick));
    connect(KindSaveButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TCouponKindsBox::SaveClick));
    connect(KindDeleteButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TCouponKindsBox::DeleteClick));
    // Must stay at the end: it runs through to NewClick, which touches every field, so all of them
    // have to exist. The box starts disabled and empty.
    showWay({}, false);
}

void TCouponKindsBox::showWay(const QString& way, bool coupon) {
    // For a way that is not a coupon way the name is dropped, and the empty name is what makes
    // reload and SaveClick do nothing further.
    m_way = coupon ? way : QString();
    setEnabled(coupon);
    reload();
}

// The kinds of another way are put away before the way's own are read: a failed read leaves
// none shown, never another way's.
void TCouponKindsBox::reload() {
    m_kinds.clear();
    showKinds();
    if (m_way.isEmpty()) return;
    m_kinds = couponKinds(m_ctx.db(), m_way);
    showKinds();
}

void TCouponKindsBox::showKinds() {
    // Changing the row count or clearing the selection can emit itemSelectionChanged, which would
    // run rowChosen while the grid is half filled.
    const QSignalBlocker quiet(KindsGrid);
    KindsGrid->setRowCount(int(m_kinds.size()));
    // Grid row r is always m_kinds[r]; rowChosen depends on this, so the grid must not be sorted
    // or filtered on its own.
    for (int r = 0; r < m_kinds.size(); ++r) {
        const CouponKind& k = m_kinds[r];
        // Same order as the five header labels set in the constructor.
        const QStringList cells = {k.name, Cents(k.face).text(), Cents(k.price).text(),
                                   k.feeByDifference ? byDifference : byRate,
                                   k.items.join(QStringLiteral(","))};
        // The table takes ownership of the items and deletes those it replaces.
        for (int c = 0; c < cells.size(); ++c)
            KindsGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    KindsGrid->clearSelection();
    // The fields may still hold a kind of the former list; emptying them also sets m_id to 0, so a
    // save cannot hit that old kind.
    NewClick();
}

void TCouponKindsBox::rowChosen() {
    const QList<QTableWidgetItem*> chosen = KindsGrid->selectedItems();
    // The signal also comes when a selection is removed; the fields then keep what they hold.
    if (chosen.isEmpty()) return;
    // A whole row is selected at a time, so any of its cells gives the row.
    const CouponKind& k = m_kinds.at(chosen.front()->row());
    m_id = k.id;
    KindNameEdit->setText(k.name);
    FaceEdit->setValue(k.face);
    PriceEdit->setValue(k.price);
    DifferenceBox->setChecked(k.feeByDifference);
    ItemsEdit->setText(k.items.join(QStringLiteral(",")));
}

void TCouponKindsBox::NewClick() {
    // Turns the next save into an insert and makes DeleteClick do nothing.
    m_id = 0;
    KindNameEdit->clear();
    FaceEdit->clear();
    PriceEdit->clear();
    DifferenceBox->setChecked(true);
    ItemsEdit->clear();
}

void TCouponKindsBox::SaveClick() {
    if (m_way.isEmpty()) return;
    // The fields go over as typed: SaveCouponKind trims the name and rounds the amounts. The item
    // text is split again here, the reverse of the join in rowChosen.
    const CouponKind k{.id = m_id,
                       .way = m_way,
                       .name = KindNameEdit->text(),
                       .face = FaceEdit->value(),
                       .price = PriceEdit->value(),
                       .feeByDifference = DifferenceBox->isChecked(),
                       .items = parseItemCodes(ItemsEdit->text())};
    // Reloading only after success leaves the operator's entries in place when the save is
    // refused, ready to be corrected.
    if (SaveCouponKind(m_ctx, k)) reload();
}

void TCouponKindsBox::DeleteClick() {
    // A new kind has not been stored yet, so there is nothing to delete.
    if (m_id == 0) return;
    if (!m_ctx.prompter.question(
            QStringLiteral("确定要删除券种“%1”吗？").arg(KindNameEdit->text())))
        return;
    if (DeleteCouponKind(m_ctx, m_id)) reload();
}

}  // namespace lanxi
