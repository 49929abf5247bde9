/*
 * Runs the cashier's window for one bill, from a prepared CheckoutState to the settlement and its
 * printed receipt. The figures live in m_state: readBack collects what was typed, the logic
 * functions change it, and showState writes it to the controls; a handler that skips the first
 * step loses typed entries. The items come from the dataset ADODS_tmpjzd, which reloadList reopens
 * and done closes. Two flags stop the window from answering itself: m_showing while the controls
 * are being filled, m_applying while a member number is being applied.
 */
#include "checkout/syjz.h"
#include "app/Action.h"
#include "app/Amounts.h"
#include "app/kit/Layouts.h"

#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "checkout/CheckoutRules.h"
#include "checkout/PaymentWays.h"
#include "checkout/jdyh.h"
#include "checkout/jzdreportLogic.h"
#include "checkout/lhjz.h"
#include "db/Money.h"
#include "receipts/ReceiptDesk.h"
#include "receipts/SettlementReceipt.h"
#include "report/ReceiptFromForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi {

TsyjzForm::TsyjzForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("syjzForm"));
    setWindowTitle(syjz::caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(buildItemList(), 3);
    layout->addLayout(buildSettlePanel(), 2);
    resize(980, 560);
    // Must come last, as it connects the controls that the two build functions create.
    connectControls();
}

// The list of the bill's items, with its manual ratio panel.
QLayout* TsyjzForm::buildItemList() {
    Panel9 = named(new QLabel(this), "Panel9");
    Panel9->setAlignment(Qt::AlignCenter);
    Panel9->setStyleSheet(
        QStringLiteral("background: #1f4e8c; color: white; font-weight: bold; padding: 4px;"));
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    // The grid gets the address of the dataset that reloadList reopens, whose position picks the
    // item for a manual ratio, and from which the list is printed.
    DBGrid1->setDataset(&m_ctx.dm.ADODS_tmpjzd);
    DBGrid1->setRowSelect(true);
    DBGrid1->setMoneyColumns(
        {QStringLiteral("项目单价"), QStringLiteral("消费数量"), QStringLiteral("消费金额")});
    DBGrid1->setRatioColumns({QStringLiteral("打折比例")});
    DBGrid1->setColumnWidths({{QStringLiteral("手牌号"), 60},
                              {QStringLiteral("消费项目"), 100},
                              {QStringLiteral("项目单价"), 60},
                              {QStringLiteral("打折比例"), 60},
                              {QStringLiteral("消费数量"), 60},
                              {QStringLiteral("消费金额"), 60},
                              {QStringLiteral("服务生"), 60},
                              {QStringLiteral("消费时间"), 150},
                              {QStringLiteral("记帐人"), 60}});
    DBGrid1->hideColumns({QStringLiteral("编号")});
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N1 = PopupMenu1->addAction(QStringLiteral("打折"));
    N1->setObjectName(QStringLiteral("N1"));
    // The point is relative to the viewport, which begins below the header, so it is mapped from
    // there and not from the grid itself.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });

    // The manual ratio panel over the list.
    Panel4 = named(new QFrame(this), "Panel4");
    Panel4->setFrameShape(QFrame::Box);
    Edit3 = named(new QLineEdit(Panel4), "Edit3");
    // Lets through digits and points only, which still allows an empty text or 1.2.3. The text
    // goes to ApplyManualRatio as typed, and that can refuse it.
    Edit3->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Edit3));
    BitBtn5 = named(new QPushButton(QStringLiteral("确定"), Panel4), "BitBtn5");
    BitBtn6 = named(new QPushButton(QStringLiteral("取消"), Panel4), "BitBtn6");
    auto* ratioRow = new QHBoxLayout(Panel4);
    ratioRow->addWidget(new QLabel(QStringLiteral("打折比例："), Panel4));
    ratioRow->addWidget(Edit3);
    ratioRow->addWidget(BitBtn5);
    ratioRow->addWidget(BitBtn6);
    Panel4->hide();
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    // The flag has to be cleared along with hiding the panel, because showState sets the panel
    // from the flag and would bring it back.
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        m_state.ratioPanelVisible = false;
        Panel4->hide();
    });

    auto* left = new QVBoxLayout;
    left->addWidget(Panel9);
    left->addWidget(DBGrid1, 1);
    left->addWidget(Panel4);
    return left;
}

// The figures of the checkout.
QLayout* TsyjzForm::buildFigures() {
    auto value = [this](const char* name) {
        auto* l = named(new QLabel(this), name);
        l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        l->setMinimumWidth(90);
        return l;
    };
    Label17 = value("Label17");
    Label18 = value("Label18");
    Label19 = value("Label19");
    Label20 = value("Label20");
    Label21 = value("Label21");
    Label22 = value("Label22");
    Label23 = value("Label23");
    Label24 = value("Label24");
    Label25 = value("Label25");
    Label26 = value("Label26");
    Label27 = value("Label27");
    Label28 = value("Label28");
    Label8 = named(new QLabel(syjz::pointsCaption, this), "Label8");
    Label14 = named(new QLabel(syjz::cashCaption, this), "Label14");
    auto* figures = new QGridLayout;
    const QList<QPair<QString, QWidget*>> rows = {{QStringLiteral("结帐单号："), Label17},
                                                  {QStringLiteral("结帐手牌："), Label18},
                                                  {QStringLiteral("最低消费："), Label19},
                                                  {QStringLiteral("消费金额："), Label20},
                                                  {QStringLiteral("会员姓名："), Label21},
                                                  {QStringLiteral("会员级别："), Label22},
                                                  {QString(), Label23},
                                                  {QStringLiteral("打折比率："), Label24},
                                                  {QStringLiteral("应收金额："), Label25},
                                                  {QStringLiteral("已收押金："), Label26},
                                                  {QStringLiteral("优惠金额："), Label27},
                                                  {QStringLiteral("找零："), Label28}};
    // Two figures share a grid row, each with a caption and a value. Entry 5 lands in row 2,
    // columns 2 and 3; entry 6 starts row 3 at column 0. The entry without a text takes Label8 as
    // its caption, because showState changes that wording with the state.
    for (int i = 0; i < rows.size(); ++i) {
        QWidget* caption = rows[i].first.isEmpty() ? static_cast<QWidget*>(Label8)
                                                   : new QLabel(rows[i].first, this);
        figures->addWidget(caption, i / 2, (i % 2) * 2, Qt::AlignRight);
        figures->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    return figures;
}

// The figures, what the cashier enters, the ways to end and the buttons.
QLayout* TsyjzForm::buildSettlePanel() {
    QLayout* figures = buildFigures();
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("请输入会员编号"));
    Edit1->setToolTip(QStringLiteral("请输入会员编号"));
    // The filter catches two events on this field: the click that empties it and the loss of focus
    // that applies the member.
    Edit1->installEventFilter(this);
    Edit2 = named(new QLineEdit(this), "Edit2");
    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    CurrencyEdit2 = named(new CurrencyEdit(this), "CurrencyEdit2");
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("优惠"));
    auto* entries = new QGridLayout;
    entries->addWidget(new QLabel(QStringLiteral("会员编号："), this), 0, 0, Qt::AlignRight);
    entries->addWidget(Edit1, 0, 1);
    entries->addWidget(SpeedButton1, 0, 2);
    entries->addWidget(new QLabel(QStringLiteral("结帐备注："), this), 1, 0, Qt::AlignRight);
    entries->addWidget(Edit2, 1, 1, 1, 2);
    entries->addWidget(new QLabel(QStringLiteral("实收金额："), this), 2, 0, Qt::AlignRight);
    entries->addWidget(CurrencyEdit1, 2, 1, 1, 2);
    entries->addWidget(Label14, 3, 0, Qt::AlignRight);
    entries->addWidget(CurrencyEdit2, 3, 1, 1, 2);
    PayWayBox = named(new QComboBox(this), "PayWayBox");
    PayCodeEdit = named(new QLineEdit(this), "PayCodeEdit");
    PayCodeEdit->setPlaceholderText(QStringLiteral("扫描付款码或输入券号、交易单号"));
    PayAmountEdit = named(new CurrencyEdit(this), "PayAmountEdit");
    entries->addWidget(new QLabel(QStringLiteral("支付方式："), this), 4, 0, Qt::AlignRight);
    entries->addWidget(PayWayBox, 4, 1, 1, 2);
    entries->addWidget(new QLabel(QStringLiteral("支付金额："), this), 5, 0, Qt::AlignRight);
    entries->addWidget(PayAmountEdit, 5, 1, 1, 2);
    entries->addWidget(new QLabel(QStringLiteral("付款码："), this), 6, 0, Qt::AlignRight);
    entries->addWidget(PayCodeEdit, 6, 1, 1, 2);
    CouponKindBox = named(new QComboBox(this), "CouponKindBox");
    CouponPriceEdit = named(new CurrencyEdit(this), "CouponPriceEdit");
    CouponPriceEdit->setPlaceholderText(QStringLiteral("团购平台售价，可不填"));
    entries->addWidget(new QLabel(QStringLiteral("券种："), this), 7, 0, Qt::AlignRight);
    entries->addWidget(CouponKindBox, 7, 1, 1, 2);
    entries->addWidget(new QLabel(QStringLiteral("售价："), this), 8, 0, Qt::AlignRight);
    entries->addWidget(CouponPriceEdit, 8, 1, 1, 2);

    CheckBox2 = named(new QCheckBox(QStringLiteral("挂帐"), this), "CheckBox2");
    CheckBox3 = named(new QCheckBox(QStringLiteral("免费"), this), "CheckBox3");
    CheckBox4 = named(new QCheckBox(QStringLiteral("退单"), this), "CheckBox4");
    auto* endings = new QHBoxLayout;
    endings->addWidget(CheckBox2);
    endings->addWidget(CheckBox3);
    endings->addWidget(CheckBox4);
    endings->addStretch();

    BitBtn1 = named(new QPushButton(QStringLiteral("直接结帐"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("联合结帐"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("打印清单"), this), "BitBtn3");
    BitBtn4 = named(new QPushButton(QStringLiteral("取消退出"), this), "BitBtn4");
    auto* buttons = new QGridLayout;
    buttons->addWidget(BitBtn1, 0, 0);
    buttons->addWidget(BitBtn2, 0, 1);
    buttons->addWidget(BitBtn3, 1, 0);
    buttons->addWidget(BitBtn4, 1, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(figures);
    right->addSpacing(8);
    right->addLayout(entries);
    right->addLayout(endings);
    right->addStretch();
    right->addLayout(buttons);
    return right;
}

void TsyjzForm::connectControls() {
    // Only the change is shown again while the cashier types. A full showState would rewrite the
    // field being edited.
    connect(CurrencyEdit1, &QLineEdit::textChanged, this, [this] {
        if (m_showing) return;
        m_state.collect = CurrencyEdit1->value();
        AmountsChanged(m_state);
        Label28->setText(formatMoney(m_state.change));
    });
    connect(CurrencyEdit2, &QLineEdit::textChanged, this, [this] {
        if (m_showing) return;
        m_state.payment = CurrencyEdit2->value();
        AmountsChanged(m_state);
        Label28->setText(formatMoney(m_state.change));
    });
    // The clicked signal is not sent by setChecked, so showState can set the three boxes without
    // coming back here.
    connect(CheckBox2, &QCheckBox::clicked, this,
            [this] { endingClicked(CheckBox2, Ending::Hang); });
    connect(CheckBox3, &QCheckBox::clicked, this,
            [this] { endingClicked(CheckBox3, Ending::Free); });
    connect(CheckBox4, &QCheckBox::clicked, this,
            [this] { endingClicked(CheckBox4, Ending::Void); });
    // Unlike clicked, this signal is also sent when the program moves the index, as happens while
    // loadWays clears and fills the box.
    connect(PayWayBox, &QComboBox::currentIndexChanged, this,
            shieldedSlot(m_ctx.prompter, [this] { wayChosen(); }));
    connect(CouponKindBox, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the member number applies the member and goes on to the payment; Enter in
    // the payment settles as "直接结帐" does.
    DataEntry::install(this)
        ->onEnter(CurrencyEdit2, [this] { BitBtn1->click(); })
        ->onEnter(PayCodeEdit, shieldedSlot(m_ctx.prompter, [this] { PayCodeReturn(); }))
        ->onEnter(Edit1, [this] {
            // Edit1Exit has already put the focus back on the member number, and going on would
            // take it away again.
            if (Edit1Exit() == MemberOutcome::Refused) return;
            m_applying = true;  // applied already: leaving the entry applies nothing again
            // The first enabled control gets the focus: the payment, else the amount to collect,
            // else the settle button. The state can disable either amount, and a disabled field
            // takes no focus.
            for (QWidget* next :
                 {static_cast<QWidget*>(CurrencyEdit2), static_cast<QWidget*>(CurrencyEdit1),
                  static_cast<QWidget*>(BitBtn1)}) {
                if (next->isEnabled()) {
                    // As by Tab: the amount selected, so what is typed replaces it.
                    next->setFocus(Qt::TabFocusReason);
                    // For the button the cast gives null, so nothing is selected there.
                    if (auto* amount = qobject_cast<QLineEdit*>(next)) amount->selectAll();
                    break;
                }
            }
            m_applying = false;
        });
}

void TsyjzForm::reloadList() {
    Dataset& list = m_ctx.dm.ADODS_tmpjzd;
    // Reopening loses the current row, so its position is kept and set again if the list still
    // reaches that far. Positions count from 0: with 5 rows, 4 is the last one restored.
    const int row = list.isOpen() ? list.recNo() : 0;
    list.close();
    list.open();
    if (row >= 0 && row < list.recordCount()) list.setRecNo(row);
}

bool TsyjzForm::showCheckout(const CheckoutState& state) {
    m_state = state;
    reloadList();
    loadWays();
    showState();
    Edit1->setFocus();
    Edit1->selectAll();
    return exec() == QDialog::Accepted;
}

bool TsyjzForm::PrepareAndShow(const PrepareRequest& request) {
    // Without a prepared state the window does not open, and the caller gets false just as after a
    // cancel.
    const std::optional<CheckoutState> prepared = PrepareCheckout(m_ctx, request);
    return prepared && showCheckout(*prepared);
}

void TsyjzForm::showState() {
    // Setting an amount by program can signal a text change just as typing does. Since s refers to
    // m_state itself, the handlers would recompute the state halfway through this function, and
    // the later lines would show a mixture of old and new figures.
    m_showing = true;
    const CheckoutState& s = m_state;
    setWindowTitle(s.caption.isEmpty() ? syjz::caption : s.caption);
    Label17->setText(s.settlementNumber);
    Label18->setText(s.tagDisplay);
    Label19->setText(formatMoney(s.minimum));
    Label20->setText(formatMoney(s.amount));
    Label21->setText(s.memberName);
    Label22->setText(s.memberLevel);
    Label8->setText(s.pointsCaption);
    Label23->setText(s.pointsOrBalance);
    Label24->setText(s.ratioText);
    Label25->setText(formatMoney(s.due));
    Label26->setText(formatMoney(s.deposit));
    Label27->setText(formatMoney(s.discount));
    Label28->setText(formatMoney(s.change));
    Edit1->setText(s.memberEntry);
    Edit1->setEnabled(s.memberEntryEnabled);
    Edit2->setText(s.remark);
    CurrencyEdit1->setValue(s.collect);
    CurrencyEdit1->setEnabled(s.collectEnabled);
    CurrencyEdit2->setValue(s.payment);
    CurrencyEdit2->setEnabled(s.paymentEnabled);
    // Read-only and not disabled, so the field can still take the focus when paymentEnabled allows
    // it, but the amount of a stored-value member cannot be typed over.
    CurrencyEdit2->setReadOnly(s.storedValueMode());
    // Each refresh sets the amount of the payment way to the full amount to collect, so a part
    // amount typed there, or the face value of a coupon kind, has to be entered again afterwards.
    PayAmountEdit->setValue(s.collect);
    Label14->setText(s.paymentCaption);
    CheckBox2->setChecked(s.ending == Ending::Hang);
    CheckBox3->setChecked(s.ending == Ending::Free);
    CheckBox4->setChecked(s.ending == Ending::Void);
    // In hungBillMode neither hanging the bill nor the ratio menu is offered, whatever hangEnabled
    // says.
    CheckBox2->setEnabled(s.hangEnabled && !s.hungBillMode);
    N1->setEnabled(!s.hungBillMode);
    Panel9->setText(s.listHeading);
    SpeedButton1->setEnabled(s.signOffEnabled);
    Panel4->setVisible(s.ratioPanelVisible);
    m_showing = false;
}

void TsyjzForm::readBack() {
    m_state.collect = CurrencyEdit1->value();
    m_state.payment = CurrencyEdit2->value();
    m_state.remark = Edit2->text();
    // While the state has the entry closed, memberEntry keeps its own value and the text of the
    // field is not taken over.
    if (m_state.memberEntryEnabled) m_state.memberEntry = Edit1->text();
}

bool TsyjzForm::eventFilter(QObject* watched, QEvent* event) {
    // Both events are still passed on to QDialog, so the field behaves as usual besides. A loss of
    // focus is ignored while a member is being applied and once the window is no longer visible,
    // or closing the window could start the member check.
    if (watched == Edit1) {
        if (event->type() == QEvent::MouseButtonPress && Edit1->isEnabled())
            Edit1->clear();
        else if (event->type() == QEvent::FocusOut && !m_applying && isVisible())
            Edit1Exit();
    }
    return QDialog::eventFilter(watched, event);
}

MemberOutcome TsyjzForm::Edit1Exit() {
    if (!m_state.memberEntryEnabled || m_applying) return MemberOutcome::Unchanged;
    // Raised for the whole run. A question asked by ApplyMember, or showState disabling the field,
    // takes the focus from Edit1, and that event would start a second run inside this one.
    m_applying = true;
    readBack();
    const MemberOutcome outcome = ApplyMember(m_ctx, m_state, m_askPassword);
    reloadList();
    showState();
    if (outcome == MemberOutcome::Refused) Edit1->setFocus();
    m_applying = false;
    return outcome;
}

void TsyjzForm::endingClicked(QCheckBox* box, Ending ending) {
    readBack();
    // The state holds a single ending, and showState sets all three boxes from it, so ticking one
    // box clears the others.
    SetEnding(m_state, ending, box->isChecked());
    showState();
}

void TsyjzForm::BitBtn1Click() {
    if (!amountsReadable()) return;
    readBack();
    QString written;
    switch (SettleCheckout(m_ctx, m_state, m_openRecharge, &written)) {
        case SettleOutcome::FocusMember:
            // The state may have the entry closed, and a disabled field could not take the focus.
            Edit1->setEnabled(true);
            Edit1->setFocus();
            return;
        case SettleOutcome::FocusPayment:
            CurrencyEdit2->setFocus();
            return;
        case SettleOutcome::NotConfirmed:
        case SettleOutcome::Refused:
            showState();
            return;
        case SettleOutcome::Settled:
            break;
    }
    // Accepting ends in done, which closes the item list. Printing does not need it, as it reads
    // the stored settlement by its number.
    accept();
    printReceipt(written);
}

// The ways as they stand when the window opens: the settings may have changed them since.
void TsyjzForm::loadWays() {
    PayWayBox->clear();
    // This item stands for no chosen way and must stay first: wayChosen and PayCodeReturn both
    // test for an index above 0.
    PayWayBox->addItem(QStringLiteral("自动识别"));
    for (const PaymentWay& w : paymentWays(m_ctx.db(), true)) PayWayBox->addItem(w.name);
    PayCodeEdit->clear();
    wayChosen();
}

// A coupon way offers its kinds, and the platform's price of a coupon typed by hand.
// The kinds are put away before they are read: a failed read leaves the payment typed by hand.
void TsyjzForm::wayChosen() {
    m_kinds.clear();
    showKinds(false);
    const std::optional<PaymentWay> way = PayWayBox->currentIndex() > 0
                                              ? paymentWay(m_ctx.db(), PayWayBox->currentText())
                                              : std::nullopt;
    // A name that is not found is treated like a way that is no coupon: the list of kinds stays
    // disabled, as showKinds(false) left it.
    if (!way || !way->isCoupon()) return;
    m_kinds = couponKinds(m_ctx.db(), way->name);
    showKinds(true);
}

void TsyjzForm::showKinds(bool coupon) {
    {
        // Clearing and filling the box would signal each change of index. The signals are held
        // back inside this block only, and kindChosen then runs once on the finished list.
        const QSignalBlocker quiet(CouponKindBox);
        CouponKindBox->clear();
        CouponKindBox->addItem(QStringLiteral("手工输入"));
        for (const CouponKind& k : m_kinds)
            CouponKindBox->addItem(
                QStringLiteral("%1（面值%2）").arg(k.name, Cents(k.face).text()));
        CouponKindBox->setEnabled(coupon);
    }
    kindChosen();
}

// A kind sets the face value and the price; by hand both are typed.
void TsyjzForm::kindChosen() {
    // The manual item comes first, so item 1 stands for m_kinds[0] and the manual item gives -1.
    const int i = CouponKindBox->currentIndex() - 1;
    const bool byHand = i < 0 || i >= m_kinds.size();
    // The price is open for typing only with a coupon way and no kind chosen. PayCodeReturn relies
    // on this same enabled state to decide whether a typed price counts.
    CouponPriceEdit->setEnabled(CouponKindBox->isEnabled() && byHand);
    // Only the price is emptied. Going back from a kind to manual entry leaves that kind's face
    // value in the amount.
    if (byHand) {
        CouponPriceEdit->clear();
        return;
    }
    PayAmountEdit->setValue(m_kinds[i].face);
    CouponPriceEdit->setValue(m_kinds[i].price);
}

void TsyjzForm::PayCodeReturn() {
    if (!amountsReadable()) return;
    readBack();
    WaySettlement pay;
    // An empty way leaves it to SettleWithWay to find one, and ChooseWay is its answer when the
    // cashier has to pick.
    pay.way = PayWayBox->currentIndex() > 0 ? PayWayBox->currentText() : QString();
    pay.reference = PayCodeEdit->text();
    // With 100 to collect and 60 entered here, the typed payment goes along as the cash tendered
    // for the other 40. With 100 or more, cashTendered keeps its default. The comparison is made
    // in cents.
    pay.amount = PayAmountEdit->value();
    // Either the id of a kind or a typed price is passed on, never both, and neither of them for a
    // way that is no coupon.
    const int kind = CouponKindBox->currentIndex() - 1;
    if (CouponKindBox->isEnabled() && kind >= 0 && kind < m_kinds.size())
        pay.couponKind = m_kinds[kind].id;
    else if (CouponPriceEdit->isEnabled())
        pay.price = CouponPriceEdit->value();
    // The rest of the amount to collect is paid in cash, as typed in the payment.
    if (Cents(pay.amount) < Cents(m_state.collect)) pay.cashTendered = m_state.payment;
    QString written;
    switch (SettleWithWay(m_ctx, m_state, pay, &written)) {
        case WayOutcome::ChooseWay:
            PayWayBox->setFocus();
            PayWayBox->showPopup();
            return;
        case WayOutcome::NotConfirmed:
        case WayOutcome::Refused:
            // The code is selected so that the next scan replaces it. There is no showState here,
            // as it would put the full amount over the one entered.
            PayCodeEdit->selectAll();
            PayCodeEdit->setFocus();
            return;
        case WayOutcome::Settled:
            break;
    }
    accept();
    printReceipt(written);
}

bool TsyjzForm::amountsReadable() {
    // A disabled field is skipped, since the cashier could not correct it. The check stops at the
    // first amount with a problem and puts the focus there.
    for (CurrencyEdit* e : {CurrencyEdit1, CurrencyEdit2}) {
        if (!e->isEnabled()) continue;
        if (const auto problem = amountProblem(e->value(), true)) {
            m_ctx.prompter.error(*problem);
            e->setFocus();
            return false;
        }
    }
    return true;
}

// After the commit, from the stored rows, on the counter's receipt printer when one is set;
// the printer's faults are told when they happen and never touch the settlement. The window
// has closed on the settlement first: a failed read of the rows is told over the desk.
void TsyjzForm::printReceipt(const QString& number) {
    ReceiptDesk* desk = m_ctx.session.receipts;
    // No desk, a desk switched off or an empty number all end quietly here: the bill is settled,
    // only the paper is left out.
    if (!desk || !desk->enabled() || number.isEmpty()) return;
    if (const auto r = settlementReceipt(m_ctx.db(), number)) desk->print(r->receipt, r->cashMoved);
}

void TsyjzForm::BitBtn2Click() {
    if (!amountsReadable()) return;
    readBack();
    const auto payment = OpenCombinedPayment(m_ctx, m_state);
    if (!payment) return;
    TlhjzForm combined(m_ctx, this);
    // The second window works on m_state itself. After a settlement there is only this window to
    // close and the receipt to print; otherwise showState brings the controls in line with
    // whatever was changed meanwhile.
    if (combined.showFor(m_state, *payment, m_openRecharge)) {
        accept();
        printReceipt(combined.written());
    } else
        showState();
}

void TsyjzForm::SpeedButton1Click() {
    if (!amountsReadable()) return;
    readBack();
    TjdyhForm signOff(m_ctx, this);
    // No answer is taken from the window. Whether the discount was applied or cancelled, m_state
    // holds the result, and showState displays it.
    signOff.showFor(m_state);
    showState();
}

void TsyjzForm::BitBtn3Click() {
    // Prints the bill as it stands, without settling: amounts and remark typed so far go in, and
    // the window stays open.
    readBack();
    const CheckoutReceipt r = checkoutReceipt(m_ctx, m_state);
    // The form prints its item rows from this dataset, so it is reopened to hold the current ones.
    reloadList();
    ReportForm form = ReportForm::receipt(QStringLiteral("jzdreportForm"), QStringLiteral("结帐单"),
                                          m_ctx.dm.ADODS_tmpjzd, r.lengthMm);
    form.title = r.title;
    for (const QString& line : r.headingLines) form.headingLines.push_back(ReportLine(line));
    form.columns = {ReportColumn::text(QStringLiteral("手牌"), QStringLiteral("手牌号")),
                    ReportColumn::text(QStringLiteral("消费项目"), QStringLiteral("消费项目")),
                    ReportColumn::text(QStringLiteral("服务生"), QStringLiteral("服务生")),
                    ReportColumn::money(QStringLiteral("金额"), QStringLiteral("消费金额"))};
    form.showSummary = false;
    // The figures with their amounts flush right; the telephone and the thanks centred.
    for (const QString& line : r.footerLines) {
        // A line such as 合计:12.00 has its colon at 2 and is split into 合计: and 12.00. In the
        // telephone line the full-width colon is not matched, so the search gives -1 and the line
        // stays whole; the same goes for the thanks and for an empty line.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            form.footerLines.push_back(ReportLine(line.left(colon + 1), line.mid(colon + 1)));
        else
            form.footerLines.push_back(ReportLine::centred(line));
    }
    printOrPreview(form, m_ctx.session.receipts, this);
}

void TsyjzForm::N1Click() {
    if (!OpenManualRatio(m_ctx, m_state)) return;
    Panel4->show();
    // Opens empty, so a ratio typed for one item is not carried over to the next.
    Edit3->clear();
    Edit3->setFocus();
}

void TsyjzForm::BitBtn5Click() {
    readBack();
    // The grid gives only a position, so the work list is read again and the row at that position
    // supplies the seq of the item. This holds only as long as readWorkList returns the rows in
    // the order of the grid. Without a usable position, as in an empty list, seq is -1.
    const int row = m_ctx.dm.ADODS_tmpjzd.recNo();
    const QVector<WorkRow> rows = readWorkList(m_ctx.db());
    const qint64 seq = row >= 0 && row < rows.size() ? rows[row].seq : -1;
    // After a refusal the panel stays open with the typed text, ready to be corrected.
    if (!ApplyManualRatio(m_ctx, m_state, seq, Edit3->text())) {
        Edit3->setFocus();
        return;
    }
    // A new ratio concerns the rows as well as the totals, so the list is reopened before the
    // figures are shown, and the panel then follows ratioPanelVisible.
    reloadList();
    showState();
}

// Accepting, cancelling and closing the window all pass through here, so the dataset is closed on
// each way out and does not stay open behind the window.
void TsyjzForm::done(int result) {
    m_ctx.dm.ADODS_tmpjzd.close();
    QDialog::done(result);
}

}  // namespace lanxi
