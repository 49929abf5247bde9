/*
 * Shows the payment ways in a read-only grid and edits one of them in the fields below it.
 * Choosing a row copies its cells into the fields and its name into m_original, which save and
 * delete then use as the key; an empty m_original means a new way. A successful save or delete
 * goes through reload, which reads the ways again and ends in the blank new-way state. The grid
 * starts empty, so reload must run before there is anything to choose.
 */
#include "settings/PaymentWaysPage.h"

#include "app/Action.h"
#include "app/kit/Layouts.h"
#include "settings/CouponKindsBox.h"
#include "settings/PaymentWaysLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lanxi {

namespace {
const QString badRateText = QStringLiteral("费率请输入0到100之间的百分数！");
}

TPaymentWaysPage::TPaymentWaysPage(const Context& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("PaymentWaysPage"));
    WaysGrid = named(new QTableWidget(0, 4, this), "WaysGrid");
    WaysGrid->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("类别"),
                                         QStringLiteral("费率(%)"), QStringLiteral("状态")});
    WaysGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    WaysGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    WaysGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WaysGrid->horizontalHeader()->setStretchLastSection(true);
    NameEdit = named(new QLineEdit(this), "NameEdit");
    KindBox = named(new QComboBox(this), "KindBox");
    // NewClick falls back on index 0, so the first kind listed here is the default for a new way.
    KindBox->addItems({payway::kindMobile, payway::kindCoupon, payway::kindOther});
    RateEdit = named(new QLineEdit(this), "RateEdit");
    ActiveBox = named(new QCheckBox(QStringLiteral("启用"), this), "ActiveBox");
    NewButton = named(new QPushButton(QStringLiteral("新增"), this), "NewButton");
    SaveButton = named(new QPushButton(QStringLiteral("保存"), this), "SaveButton");
    DeleteButton = named(new QPushButton(QStringLiteral("删除"), this), "DeleteButton");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名称："), NameEdit);
    form->addRow(QStringLiteral("类别："), KindBox);
    form->addRow(QStringLiteral("费率(%)："), RateEdit);
    form->addRow(QString(), ActiveBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(NewButton);
    buttons->addWidget(SaveButton);
    buttons->addWidget(DeleteButton);
    buttons->addStretch();
    KindsBox = new TCouponKindsBox(m_ctx, this);
    auto* column = new QVBoxLayout(this);
    column->addWidget(WaysGrid, 1);
    column->addLayout(form);
    column->addLayout(buttons);
    column->addWidget(KindsBox, 1);

    connect(WaysGrid, &QTableWidget::itemSelectionChanged, this,
            shieldedSlot(m_ctx.prompter, this, &TPaymentWaysPage::rowChosen));
    connect(NewButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TPaymentWaysPage::NewClick));
    connect(SaveButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TPaymentWaysPage::SaveClick));
    connect(DeleteButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TPaymentWaysPage::DeleteClick));
}

void TPaymentWaysPage::reload() {
    const QVector<PaymentWay> ways = paymentWays(m_ctx.db(), false);
    // Shrinking or refilling the grid can change the selection, and rowChosen would then read
    // cells of a half-filled row. The blocker holds until the method returns, so clearSelection is
    // silent too and NewClick has to reset the fields itself.
    const QSignalBlocker quiet(WaysGrid);
    WaysGrid->setRowCount(int(ways.size()));
    for (int r = 0; r < ways.size(); ++r) {
        const PaymentWay& w = ways[r];
        // The rate is held as a fraction and shown in per cent. Six significant digits hide binary
        // noise: 0.07 * 100 gives 7.000000000000001 and reads 7.
        const QStringList cells = {w.name, w.kind, QString::number(w.feeRate * 100, 'g', 6),
                                   w.active ? QStringLiteral("启用") : QStringLiteral("停用")};
        for (int c = 0; c < cells.size(); ++c)
            WaysGrid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    WaysGrid->clearSelection();
    NewClick();
}

void TPaymentWaysPage::rowChosen() {
    const QList<QTableWidgetItem*> chosen = WaysGrid->selectedItems();
    // The signal also comes when the selection is emptied; the fields then keep what they hold.
    if (chosen.isEmpty()) return;
    const int r = chosen.front()->row();
    m_original = WaysGrid->item(r, 0)->text();
    NameEdit->setText(m_original);
    KindBox->setCurrentText(WaysGrid->item(r, 1)->text());
    RateEdit->setText(WaysGrid->item(r, 2)->text());
    ActiveBox->setChecked(WaysGrid->item(r, 3)->text() == QStringLiteral("启用"));
    KindsBox->showWay(m_original, WaysGrid->item(r, 1)->text() == payway::kindCoupon);
}

void TPaymentWaysPage::NewClick() {
    m_original.clear();
    NameEdit->clear();
    KindBox->setCurrentIndex(0);
    RateEdit->setText(QStringLiteral("0"));
    ActiveBox->setChecked(true);
    KindsBox->showWay({}, false);
}

void TPaymentWaysPage::SaveClick() {
    bool ok = false;
    const double percent = RateEdit->text().trimmed().toDouble(&ok);
    // Zero passes and 100 does not. A typed 0.6 becomes 0.006 in the way handed to SavePaymentWay.
    if (!ok || percent < 0 || percent >= 100) {
        m_ctx.prompter.error(badRateText);
        RateEdit->setFocus();
        return;
    }
    const PaymentWay way{NameEdit->text(), KindBox->currentText(), percent / 100,
                         ActiveBox->isChecked()};
    // m_original goes along with the new values because the name field may have been edited. After
    // a refusal the typed values stay in the fields.
    if (SavePaymentWay(m_ctx, m_original, way)) reload();
}

void TPaymentWaysPage::DeleteClick() {
    // The way to delete is the one last chosen in the grid, whatever the name field now says; for
    // a new way there is nothing to delete.
    if (m_original.isEmpty()) return;
    if (!m_ctx.prompter.question(QStringLiteral("确定要删除支付方式“%1”吗？").arg(m_original)))
        return;
    if (DeletePaymentWay(m_ctx, m_original)) reload();
}

}  // namespace lanxi
