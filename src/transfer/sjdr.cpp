/*
 * Builds the import dialog and carries a file through it. loadFile keeps the raw bytes, readFile
 * decodes them into records, fillMapping offers their columns, showPreview has them checked into
 * m_preview, and runImport writes that same preview. The import button guards the order: only
 * showPreview enables it, and a change of file, kind, encoding, column or option disables it
 * again. What is written therefore always comes from a preview made under the current choices.
 */
#include "transfer/sjdr.h"

#include "app/Action.h"
#include "app/kit/FilePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lanxi::transfer {

namespace {
// Entry 0 of each column box, which is why a box index is the column plus one.
const QString noColumn = QStringLiteral("（不导入）");
constexpr int shownRows = 5000;  // the preview lists at most these; the counts are of all
}  // namespace

TsjdrForm::TsjdrForm(const Context& ctx, FilePicker& files, QString iniPath, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_iniPath(std::move(iniPath)) {
    setObjectName(QStringLiteral("sjdrForm"));
    setWindowTitle(QStringLiteral("数据导入"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1000, 700);

    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // Must stay in the order of ImportKind, because kind() casts the index to it.
    ComboBox1->addItems({QStringLiteral("会员"), QStringLiteral("商品"), QStringLiteral("技师")});
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    auto* choose = new QPushButton(QStringLiteral("选择文件"));
    choose->setObjectName(QStringLiteral("BitBtn1"));
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // loadFile and readFile rely on UTF-8 being entry 0.
    ComboBox2->addItems({encodingName(TextEncoding::Utf8), encodingName(TextEncoding::Gb18030)});
    CheckBox1 = new QCheckBox(QStringLiteral("更新已有记录的资料（余额、积分、库存不变）"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("自动增加不存在的会员等级、商品类别、技师类型和班次"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("导入内容：")), 0, 0);
    top->addWidget(ComboBox1, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("文件：")), 0, 2);
    top->addWidget(Edit1, 0, 3);
    top->addWidget(choose, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("文字编码：")), 1, 0);
    top->addWidget(ComboBox2, 1, 1);
    top->addWidget(CheckBox1, 1, 3);
    top->addWidget(CheckBox2, 2, 3);
    top->setColumnStretch(3, 1);

    StringGrid1 = new QTableWidget(0, 2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("程序字段"), QStringLiteral("文件列")});
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setFixedWidth(300);
    StringGrid2 = new QTableWidget;
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StringGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid2->verticalHeader()->hide();
    auto* middle = new QHBoxLayout;
    middle->addWidget(StringGrid1);
    middle->addWidget(StringGrid2, 1);

    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(70);
    auto* previewButton = new QPushButton(QStringLiteral("预览"));
    previewButton->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(QStringLiteral("导入"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("BitBtn4"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1, 1);
    for (QPushButton* b : {previewButton, BitBtn3, close}) buttons->addWidget(b);

    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(middle, 1);
    v->addWidget(Memo1);
    v->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = m_files.openFile(this, QStringLiteral("选择导入文件"), QString(),
                                              QStringLiteral("CSV 文件 (*.csv *.txt)"));
        if (!path.isEmpty()) loadFile(path);
    });
    // The records already read are kept; just the fields to be filled change.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { fillMapping(); });
    // Decodes the kept bytes again, so the file need not be opened a second time. Before a file is
    // chosen there is nothing to decode.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_bytes.isEmpty()) readFile();
    });
    connect(previewButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { showPreview(); }));
    // runImport passes the options as they stand at that moment, so a preview made under other
    // options must not be written.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { BitBtn3->setEnabled(false); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { BitBtn3->setEnabled(false); });
    connect(BitBtn3, &QPushButton::clicked, this, &TsjdrForm::runImport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The grid is filled before exec() blocks, so the fields are listed even when no file is loaded;
// each box then offers just the entry for no column. A file from an earlier opening of the same
// form is still there, with its mapping read anew.
void TsjdrForm::OpenImport() {
    fillMapping();
    exec();
}

ImportKind TsjdrForm::kind() const {
    return static_cast<ImportKind>(ComboBox1->currentIndex());
}

// When the file can't be opened, the bytes, records and path of the previous one stay as they
// were.
void TsjdrForm::loadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_ctx.prompter.error(QStringLiteral("文件“%1”无法打开！").arg(QFileInfo(path).fileName()));
        return;
    }
    m_bytes = f.readAll();
    Edit1->setText(path);
    // Without the blocker a changed index would run readFile through the signal, and the call
    // below would run it a second time.
    const QSignalBlocker still(ComboBox2);
    ComboBox2->setCurrentIndex(detectEncoding(m_bytes) == TextEncoding::Utf8 ? 0 : 1);
    readFile();
}

void TsjdrForm::readFile() {
    const auto encoding =
        ComboBox2->currentIndex() == 0 ? TextEncoding::Utf8 : TextEncoding::Gb18030;
    // The separator is worked out from the raw bytes, so the chosen encoding has no part in it.
    // After an error the mapping is still refilled from whatever records came back, which also
    // disables the import button.
    m_file = readCsv(m_bytes, encoding, detectSeparator(m_bytes));
    if (!m_file.error.isEmpty()) m_ctx.prompter.error(m_file.error);
    fillMapping();
}

void TsjdrForm::fillMapping() {
    BitBtn3->setEnabled(false);
    // value(0) gives an empty header when there are no records, so this also works before a file
    // is loaded.
    const QStringList header = m_file.records.value(0);
    const auto& fields = importFields(kind());
    // A kind with no kept mapping yields an empty text, which leaves the columns as matchColumns
    // finds them.
    const QString kept = QSettings(m_iniPath, QSettings::IniFormat)
                             .value(QStringLiteral("import/") + kindCaption(kind()))
                             .toString();
    const ColumnMapping mapping = readMappingText(kind(), header, kept);
    StringGrid1->setRowCount(int(fields.size()));
    for (int f = 0; f < fields.size(); ++f) {
        auto* name = new QTableWidgetItem(fields[f].caption);
        name->setFlags(Qt::ItemIsEnabled);
        StringGrid1->setItem(f, 0, name);
        auto* box = new QComboBox;
        box->addItem(noColumn);
        box->addItems(header);
        // -1 selects entry 0 (no column), column 0 selects entry 1, and so on; chosenMapping takes
        // the 1 off again.
        box->setCurrentIndex(mapping.value(f, -1) + 1);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { BitBtn3->setEnabled(false); });
        // The table owns the box and deletes the one it replaces, so refilling for another kind
        // leaves none behind.
        StringGrid1->setCellWidget(f, 1, box);
    }
}

// Row f stands for field f. The cast needs fillMapping to have run, since that is what puts a
// combo box into the second cell of each row.
ColumnMapping TsjdrForm::chosenMapping() const {
    ColumnMapping mapping;
    for (int f = 0; f < StringGrid1->rowCount(); ++f)
        mapping << static_cast<QComboBox*>(StringGrid1->cellWidget(f, 1))->currentIndex() - 1;
    return mapping;
}

ImportOptions TsjdrForm::options() const {
    return {.updateExisting = CheckBox1->isChecked(), .createMissing = CheckBox2->isChecked()};
}

void TsjdrForm::showPreview() {
    if (m_file.records.isEmpty()) {
        m_ctx.prompter.warning(QStringLiteral("请先选择要导入的文件！"));
        return;
    }
    m_preview = previewImport(m_ctx, kind(), m_file, chosenMapping(), options());
    // Kept at the preview, not at the import, so the columns are remembered even if nothing is
    // written afterwards.
    rememberMapping();
    const auto& fields = importFields(kind());
    const bool members = kind() == ImportKind::Members;
    // The reason beside the line number, so that it is read without scrolling sideways.
    QStringList header{QStringLiteral("行号"), QStringLiteral("问题")};
    for (const ImportField& f : fields) header << f.caption;
    // The number of columns differs by kind, so headers and cells of the last preview are dropped
    // first.
    StringGrid2->clear();
    StringGrid2->setColumnCount(int(header.size()));
    StringGrid2->setHorizontalHeaderLabels(header);
    // Bad rows first, so that the reasons are seen without scrolling.
    QVector<const PreviewRow*> order;
    // The pointers lead into m_preview.rows, which must not change until the grid is filled.
    for (const PreviewRow& r : m_preview.rows)
        if (!r.problem.isEmpty()) order << &r;
    for (const PreviewRow& r : m_preview.rows)
        if (r.problem.isEmpty()) order << &r;
    // As bad rows lead, the cut falls on good ones first: of 6000 rows with 40 bad, the grid lists
    // the 40 and 4960 good ones, while the summary still counts 6000.
    const int shown = int(std::min<qsizetype>(order.size(), shownRows));
    StringGrid2->setRowCount(shown);
    for (int i = 0; i < shown; ++i) {
        const PreviewRow& r = *order[i];
        StringGrid2->setItem(i, 0, new QTableWidgetItem(QString::number(r.line)));
        // Values run parallel to the fields; the first two columns hold the line number and the
        // problem, hence f + 2.
        for (int f = 0; f < r.values.size(); ++f) {
            QString value = r.values[f];
            // Masked in the grid alone; m_preview keeps the value for writing.
            if (members && fields[f].caption == QStringLiteral("密码") && !value.isEmpty())
                value = QStringLiteral("******");
            StringGrid2->setItem(i, f + 2, new QTableWidgetItem(value));
        }
        QString problem = r.problem;
        // A good row that updates a record gets a remark in the same column, but not in red, which
        // is left to real problems.
        if (problem.isEmpty() && r.existing) problem = QStringLiteral("（更新已有记录）");
        auto* item = new QTableWidgetItem(problem);
        if (!r.problem.isEmpty()) item->setForeground(Qt::red);
        StringGrid2->setItem(i, 1, item);
    }
    StringGrid2->resizeColumnsToContents();
    QString summary = QStringLiteral("共%1行：可导入%2行，有误%3行")
                          .arg(m_preview.rows.size())
                          .arg(m_preview.good)
                          .arg(m_preview.bad);
    if (members)
        summary += QStringLiteral("；新增会员余额合计：%1").arg(m_preview.balanceTotal.text());
    if (kind() == ImportKind::Goods)
        summary += QStringLiteral("；新增商品库存合计：%1").arg(m_preview.stockTotal);
    Label1->setText(summary);
    QStringList notes = m_preview.notes;
    if (!m_preview.created.isEmpty())
        notes << QStringLiteral("将自动增加（请导入后核对）：") +
                     m_preview.created.join(QStringLiteral("、"));
    Memo1->setPlainText(notes.join(QLatin1Char('\n')));
    // Bad rows don't block the import; one good row is enough.
    BitBtn3->setEnabled(m_preview.good > 0);
}

// Count and kind come from the preview, not from the controls, so the question names what will
// really be written.
void TsjdrForm::runImport() {
    if (!m_ctx.prompter.question(QStringLiteral("确定导入%1条%2记录吗？")
                                     .arg(m_preview.good)
                                     .arg(kindCaption(m_preview.kind))))
        return;
    // Disabled before writing, so the same preview can't be written twice. It stays off after a
    // failure too, and a new preview is needed to go on.
    BitBtn3->setEnabled(false);
    if (!writeImport(m_ctx, m_preview, options())) return;
    m_ctx.prompter.information(QStringLiteral("已导入%1条记录！").arg(m_preview.good));
}

// One entry per kind, replaced at each preview, so the last mapping used is the one offered next
// time.
void TsjdrForm::rememberMapping() {
    QSettings ini(m_iniPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("import/") + kindCaption(kind()),
                 mappingText(kind(), m_file.records.value(0), chosenMapping()));
}

}  // namespace lanxi::transfer
