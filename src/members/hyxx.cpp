/*
 * Builds the window that adds or changes one member and keeps its controls in step with the record
 * held by ThyxxLogic. The logic owns the state: a handler first copies the controls into the
 * record with readControls(), lets the logic change it, then repaints everything with showState().
 * Leaving out the first step would lose whatever was typed since the last repaint. prepareAdd() or
 * prepareEdit() must fill the record before the window is shown, and a save that fails leaves the
 * window open with the field at fault focused.
 */
#include "members/hyxx.h"
#include "app/kit/Layouts.h"

#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/FilePicker.h"
#include "db/Formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <vector>

namespace lanxi {

namespace {
// A text that is empty or not in fmt::date form shows as 1970-01-01, because the control needs a
// real date.
void setDateText(DateEdit* edit, const QString& text) {
    const QDate d = QDate::fromString(text, fmt::date);
    edit->setDate(d.isValid() ? d : QDate(1970, 1, 1));
}

// An empty value that is not in the list gives index -1, so the box shows no choice and
// currentText() reads back as empty.
void select(QComboBox* box, const QString& text) {
    int i = box->findText(text);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text);  // a stored value no longer in the list still shows
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}
}  // namespace

ThyxxForm::ThyxxForm(const Context& ctx, FilePicker& picker, QWidget* parent)
    : QDialog(parent), m_logic(ctx), m_picker(picker) {
    setObjectName(QStringLiteral("hyxxForm"));
    setWindowTitle(QStringLiteral("会员信息"));

    Edit1 = named(new QLineEdit, "Edit1");
    Edit2 = named(new QLineEdit, "Edit2");
    for (QLineEdit* e : {Edit1, Edit2}) e->setMaxLength(memberTextLimit);
    ComboBox1 = named(new QComboBox, "ComboBox1");
    ComboBox1->addItems(ThyxxLogic::sexes());
    DateEdit1 = named(new DateEdit, "DateEdit1");
    Edit3 = named(new QLineEdit, "Edit3");
    Edit3->setMaxLength(memberTextLimit);
    ComboBox2 = named(new QComboBox, "ComboBox2");
    ComboBox2->addItems(ThyxxLogic::states());
    ComboBox3 = named(new QComboBox, "ComboBox3");
    ComboBox3->addItems(ThyxxLogic::cardKinds());
    ComboBox4 = named(new QComboBox, "ComboBox4");
    Edit4 = named(new QLineEdit, "Edit4");
    // At most nine digits, so the largest entry, 999999999, still fits an int. An empty entry is
    // allowed too.
    Edit4->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,9}$")), Edit4));
    CheckBox1 = named(new QCheckBox(QStringLiteral("设置卡密码：")), "CheckBox1");
    Edit5 = named(new PasswordEdit, "Edit5");
    Edit6 = named(new PasswordEdit, "Edit6");
    CheckBox2 = named(new QCheckBox(QStringLiteral("卡有效期至：")), "CheckBox2");
    DateEdit2 = named(new DateEdit, "DateEdit2");
    CheckBox3 = named(new QCheckBox(QStringLiteral("储值卡同时享受打折优惠")), "CheckBox3");
    CheckBox4 = named(new QCheckBox(QStringLiteral("根据消费额自动增加会员积分")), "CheckBox4");
    Memo1 = named(new QPlainTextEdit, "Memo1");
    Memo1->setFixedHeight(60);
    Image1 = named(new QLabel, "Image1");
    Image1->setFixedSize(150, 190);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    BitBtn1 = named(new QPushButton(QStringLiteral("选择照片")), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("清理照片")), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("保存")), "BitBtn3");
    BitBtn4 = named(new QPushButton(QStringLiteral("取消")), "BitBtn4");
    // QDialog would otherwise let Enter in a field press one of these buttons, which could save or
    // cancel half way through the form.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4}) b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    auto label = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    // The pair lambda captures row by reference, so each ++row moves the pairs that follow to the
    // next grid line.
    int row = 0;
    auto pair = [&](int col, const char* text, QWidget* w) {
        fields->addWidget(label(text), row, col, Qt::AlignRight);
        fields->addWidget(w, row, col + 1);
    };
    pair(0, "会员编号：", Edit1);
    pair(2, "会员姓名：", Edit2);
    ++row;
    pair(0, "会员性别：", ComboBox1);
    pair(2, "出生日期：", DateEdit1);
    ++row;
    pair(0, "联系电话：", Edit3);
    pair(2, "当前状态：", ComboBox2);
    ++row;
    pair(0, "卡类型：", ComboBox3);
    pair(2, "会员等级：", ComboBox4);
    ++row;
    pair(0, "当前积分：", Edit4);
    fields->addWidget(CheckBox2, row, 2, Qt::AlignRight);
    fields->addWidget(DateEdit2, row, 3);
    ++row;
    fields->addWidget(CheckBox1, row, 0, Qt::AlignRight);
    fields->addWidget(Edit5, row, 1);
    pair(2, "确认卡密码：", Edit6);
    ++row;
    fields->addWidget(CheckBox3, row, 0, 1, 2);
    fields->addWidget(CheckBox4, row, 2, 1, 2);
    ++row;
    fields->addWidget(label("备注："), row, 0, Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(Memo1, row, 1, 1, 3);

    auto* picture = new QVBoxLayout;
    picture->addWidget(Image1);
    picture->addWidget(BitBtn1);
    picture->addWidget(BitBtn2);
    picture->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(picture);
    auto* buttons = buttonRow({BitBtn3, BitBtn4});
    // The controls were created without a parent; attaching the nested layouts to this window's
    // layout makes the window their parent and owner.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);

    // activated fires only for a choice made by the user, not when showState() sets the index.
    // Choosing a level replaces the points with that level's initial points, even if points had
    // been typed.
    connect(ComboBox4, &QComboBox::activated, this, [this] {
        readControls();
        m_logic.chooseLevel(ComboBox4->currentText());
        showState();
    });
    connect(ComboBox3, &QComboBox::activated, this, [this] {
        readControls();
        m_logic.chooseCardKind(ComboBox3->currentText());
        showState();
    });
    // toggled also fires when code changes the box, unlike activated on the lists, so this handler
    // relies on showState() blocking signals.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        readControls();
        m_logic.setPasswordBox(on);
        showState();
    });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        readControls();
        m_logic.setValidityBox(on);
        showState();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &ThyxxForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        readControls();
        m_logic.clearPicture();
        showState();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &ThyxxForm::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    // Enter moves on in every field but the remark.
    DataEntry::install(this);
}

void ThyxxForm::prepareAdd() {
    m_logic.startAdd();
    showState();
    Edit1->setFocus();
}

// False means there is no such member, and the controls then keep what they showed. Focus starts
// on the name because the number cannot be changed here.
bool ThyxxForm::prepareEdit(const QString& number) {
    if (!m_logic.startEdit(number)) return false;
    showState();
    Edit2->setFocus();
    return true;
}

bool ThyxxForm::AddMember() {
    prepareAdd();
    return exec() == QDialog::Accepted;
}

bool ThyxxForm::EditMember(const QString& number) {
    if (!prepareEdit(number)) return false;
    return exec() == QDialog::Accepted;
}

// Runs for a save, a cancel and the window's close button alike. Both copies of the passwords have
// to go: the record's, which showState() would put back into the entries, and the entries' own,
// which readControls() would put back into the record.
void ThyxxForm::done(int result) {
    // Typed passwords do not outlive the window.
    m_logic.record().password.clear();
    m_logic.record().confirmation.clear();
    Edit5->wipe();
    Edit6->wipe();
    QDialog::done(result);
}

// Copies the values as they stand, unchecked and untrimmed; save() trims and validates them. The
// picture path is not read here, since it has no entry and is changed only through the logic.
void ThyxxForm::readControls() {
    MemberRecord& r = m_logic.record();
    r.number = Edit1->text();
    r.name = Edit2->text();
    r.sex = ComboBox1->currentText();
    r.birthday = DateEdit1->date().toString(fmt::date);
    r.phone = Edit3->text();
    r.state = ComboBox2->currentText();
    r.cardKind = ComboBox3->currentText();
    r.level = ComboBox4->currentText();
    r.points = Edit4->text();
    r.passwordBox = CheckBox1->isChecked();
    r.password = Edit5->text();
    r.confirmation = Edit6->text();
    r.validityBox = CheckBox2->isChecked();
    r.validUntil = DateEdit2->date().toString(fmt::date);
    r.storedDiscount = CheckBox3->isChecked();
    r.earnPoints = CheckBox4->isChecked();
    r.remark = Memo1->toPlainText();
}

// Repaints the whole window from the logic: first the values, then which controls are enabled,
// then the picture. It can be called at any time, provided that readControls() has already saved
// what the user typed.
void ThyxxForm::showState() {
    const MemberRecord& r = m_logic.record();
    const MemberRecordEnabled& e = m_logic.enabled();
    const QList<QWidget*> all = {Edit1,     Edit2,     ComboBox1, DateEdit1, Edit3, ComboBox2,
                                 ComboBox3, ComboBox4, Edit4,     CheckBox1, Edit5, Edit6,
                                 CheckBox2, DateEdit2, CheckBox3, CheckBox4, Memo1};
    // The blockers last until the function returns. Without them, setChecked() on CheckBox1 would
    // run its toggled handler before Edit5 and Edit6 are filled, and readControls() there would
    // overwrite the record with the old contents of the controls.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(size_t(all.size()));
    for (QWidget* w : all) blockers.emplace_back(w);

    // The levels are read again for each add or change, so the list is rebuilt; clearing drops the
    // selection, which select() restores below.
    ComboBox4->clear();
    ComboBox4->addItems(m_logic.levels());
    Edit1->setText(r.number);
    Edit2->setText(r.name);
    select(ComboBox1, r.sex);
    setDateText(DateEdit1, r.birthday);
    Edit3->setText(r.phone);
    select(ComboBox2, r.state);
    select(ComboBox3, r.cardKind);
    select(ComboBox4, r.level);
    Edit4->setText(r.points);
    CheckBox1->setChecked(r.passwordBox);
    Edit5->setText(r.password);
    Edit6->setText(r.confirmation);
    CheckBox2->setChecked(r.validityBox);
    setDateText(DateEdit2, r.validUntil);
    CheckBox3->setChecked(r.storedDiscount);
    CheckBox4->setChecked(r.earnPoints);
    // setPlainText() moves the cursor to the start and empties the undo history, so an unchanged
    // remark is left alone.
    if (Memo1->toPlainText() != r.remark) Memo1->setPlainText(r.remark);

    Edit1->setEnabled(e.number);
    ComboBox4->setEnabled(e.level);
    Edit4->setEnabled(e.points);
    CheckBox1->setEnabled(e.passwordBox);
    Edit5->setEnabled(e.passwordFields);
    Edit6->setEnabled(e.passwordFields);
    DateEdit2->setEnabled(e.validUntil);
    CheckBox3->setEnabled(e.storedDiscount);

    // A path without a file and a file that cannot be read as an image both end in a null pixmap
    // and an empty frame. A 600 x 400 photo is scaled to 150 x 100 to fit the 150 x 190 frame. The
    // tooltip gives the path even when no picture can be shown.
    const QString shown = m_logic.pictureToShow();
    const QPixmap pixmap = shown.isEmpty() ? QPixmap() : QPixmap(shown);
    if (pixmap.isNull())
        Image1->clear();
    else
        Image1->setPixmap(
            pixmap.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->setToolTip(r.picturePath);
}

void ThyxxForm::focusField(MemberField field) {
    QWidget* w = nullptr;
    switch (field) {
        case MemberField::Number:
            w = Edit1;
            break;
        case MemberField::Name:
            w = Edit2;
            break;
        case MemberField::Phone:
            w = Edit3;
            break;
        case MemberField::Birthday:
            w = DateEdit1;
            break;
        case MemberField::Points:
            w = Edit4;
            break;
        case MemberField::Password:
            w = Edit5;
            break;
        case MemberField::ValidUntil:
            w = DateEdit2;
            break;
        case MemberField::None:
            break;
    }
    // A disabled control cannot take the focus, so a field that is locked in the current mode is
    // skipped, as is MemberField::None.
    if (w && w->isEnabled()) w->setFocus();
}

void ThyxxForm::BitBtn1Click() {
    readControls();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = m_picker.openFile(
        this, QStringLiteral("选择照片"), dir,
        QStringLiteral("图片文件 (*.jpg *.jpeg *.bmp *.png *.gif);;所有文件 (*)"));
    // An empty path changes nothing in the logic, so the present picture stays.
    m_logic.choosePicture(path);
    showState();
}

void ThyxxForm::BitBtn3Click() {
    readControls();
    if (m_logic.save()) {
        accept();
        return;
    }
    // The repaint shows what save() did to the record, such as trimmed texts and emptied passwords
    // after a mismatch. It comes before the focus because it also decides which controls are
    // enabled.
    showState();
    focusField(m_logic.focus());
}

}  // namespace lanxi
