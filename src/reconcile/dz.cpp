/*
 * Runs the reconciliation window, from choosing a statement file to printing or exporting the
 * outcome. prepare() clears the former session and must come before the window is shown.
 * ImportClick fills m_file, fillColumnBoxes proposes its columns, and MatchClick turns file,
 * columns, way, day and minutes into m_result and m_problems. showResult draws the grids from
 * these, and m_matched tells whether there is a result to draw, print or export. The print and the
 * spreadsheet go through resultForm and a database list, while the CSV is taken from the detail
 * grid.
 */
#include "reconcile/dz.h"

#include "app/Action.h"
#include "app/kit/FilePicker.h"
#include "app/kit/Layouts.h"
#include "checkout/PaymentWays.h"
#include "db/Dataset.h"
#include "db/Formats.h"
#include "report/ReportForm.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lanxi {

using namespace reconcile;

namespace {
// First item of each column box, standing for index -1 in StatementColumns.
const QString noColumn = QStringLiteral("（无）");
const QString timePattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Each way has its own settings key, so choosing columns for one provider's file leaves those of
// the others alone.
QString keyOf(const QString& way) {
    return QStringLiteral("reconcile/") + way;
}

QString money(Cents c) {
    return c.text();
}

// An empty read-only grid that selects whole rows. The object name matters beyond lookup: setRow
// aligns cells by it.
QTableWidget* grid(QWidget* parent, const char* name, const QStringList& headings) {
    auto* g = named(new QTableWidget(0, int(headings.size()), parent), name);
    g->setHorizontalHeaderLabels(headings);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The row must already exist, since QTableWidget ignores an item set outside its row count. The
// grid owns the items and deletes the one it replaces.
void setRow(QTableWidget* g, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // In the summary every column after the caption is a figure, hence right-aligned; the
        // detail grid mixes texts and figures and keeps the default.
        if (c > 0 && g->objectName() == QLatin1String("SummaryGrid"))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(row, c, item);
    }
}

// The cells follow the headings of SummaryGrid. Net figures are worked out here as amount less
// fee: 100.00 with a fee of 0.60 gives 99.40.
QStringList summaryCells(const QString& caption, const GroupTotals& t) {
    return {caption,
            QString::number(t.count),
            money(t.statementAmount),
            money(t.statementFee),
            money(t.statementAmount - t.statementFee),
            money(t.programAmount),
            money(t.programFee),
            money(t.programAmount - t.programFee)};
}
}  // namespace

// The context is copied, but the file picker is kept by reference and must outlive the form.
TdzForm::TdzForm(const Context& ctx, FilePicker& files, QString iniPath, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_files(files), m_iniPath(std::move(iniPath)) {
    setObjectName(QStringLiteral("dzForm"));
    setWindowTitle(QStringLiteral("对帐"));
    resize(980, 640);
    WayBox = named(new QComboBox(this), "WayBox");
    DayEdit = named(new QDateEdit(this), "DayEdit");
    DayEdit->setCalendarPopup(true);
    DayEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    MinutesBox = named(new QSpinBox(this), "MinutesBox");
    // The spin box also clamps what prepare() reads from the settings: a stored 90 becomes 60, a
    // negative value 0.
    MinutesBox->setRange(0, 60);
    MinutesBox->setPrefix(QStringLiteral("±"));
    MinutesBox->setSuffix(QStringLiteral(" 分钟"));
    ImportButton = named(new QPushButton(QStringLiteral("导入对帐单"), this), "ImportButton");
    FileLabel = named(new QLabel(this), "FileLabel");
    TimeColumnBox = named(new QComboBox(this), "TimeColumnBox");
    ReferenceColumnBox = named(new QComboBox(this), "ReferenceColumnBox");
    AmountColumnBox = named(new QComboBox(this), "AmountColumnBox");
    FeeColumnBox = named(new QComboBox(this), "FeeColumnBox");
    MatchButton = named(new QPushButton(QStringLiteral("对帐"), this), "MatchButton");
    SummaryGrid = grid(
        this, "SummaryGrid",
        {QStringLiteral("结果"), QStringLiteral("笔数"), QStringLiteral("对帐单金额"),
         QStringLiteral("对帐单手续费"), QStringLiteral("对帐单净额"), QStringLiteral("系统金额"),
         QStringLiteral("系统手续费"), QStringLiteral("系统净额")});
    DetailGrid =
        grid(this, "DetailGrid",
             {QStringLiteral("结果"), QStringLiteral("对帐单时间"), QStringLiteral("交易单号"),
              QStringLiteral("对帐单金额"), QStringLiteral("对帐单手续费"),
              QStringLiteral("收款时间"), QStringLiteral("帐单号"), QStringLiteral("参考号"),
              QStringLiteral("收款金额"), QStringLiteral("收款手续费")});
    ProblemsLabel = named(new QLabel(this), "ProblemsLabel");
    ProblemsLabel->setWordWrap(true);
    PrintButton = named(new QPushButton(QStringLiteral("打印"), this), "PrintButton");
    ExportButton = named(new QPushButton(QStringLiteral("导出"), this), "ExportButton");
    CloseButton = named(new QPushButton(QStringLiteral("关闭"), this), "CloseButton");

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("支付方式："), this), 0, 0);
    top->addWidget(WayBox, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("日期："), this), 0, 2);
    top->addWidget(DayEdit, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("时间相差："), this), 0, 4);
    top->addWidget(MinutesBox, 0, 5);
    top->addWidget(ImportButton, 0, 6);
    top->addWidget(FileLabel, 0, 7);
    const QStringList captions = columnCaptions();
    // Each of the four fields takes a label and a box side by side: field 0 in grid columns 0 and
    // 1, field 3 in 6 and 7. That leaves column 8 for the match button.
    for (int which = 0; which < 4; ++which) {
        top->addWidget(new QLabel(captions[which] + QStringLiteral("列："), this), 1, which * 2);
        top->addWidget(columnBoxes(which), 1, which * 2 + 1);
    }
    top->addWidget(MatchButton, 1, 8);
    top->setColumnStretch(7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PrintButton);
    buttons->addWidget(ExportButton);
    buttons->addWidget(CloseButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(SummaryGrid);
    column->addWidget(DetailGrid, 1);
    column->addWidget(ProblemsLabel);
    column->addLayout(buttons);
    // Fixed to the header, one row per group and the total, so the spare height goes to the detail
    // grid.
    SummaryGrid->setFixedHeight(
        SummaryGrid->horizontalHeader()->sizeHint().height() +
        (groupCount + 1) * SummaryGrid->verticalHeader()->defaultSectionSize() + 4);

    connect(ImportButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TdzForm::ImportClick));
    connect(MatchButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TdzForm::MatchClick));
    connect(PrintButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TdzForm::PrintClick));
    connect(ExportButton, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TdzForm::ExportClick));
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Another way has other kept columns, so the boxes are filled again from the file already
    // loaded.
    connect(WayBox, &QComboBox::currentIndexChanged, this, [this] { fillColumnBoxes(); });
}

// The order time, reference, amount, fee is shared with columnCaptions() and with the arrays in
// fillColumnBoxes; changing it in one place would put columns under the wrong field. The index
// must be 0 to 3 and is not checked.
QComboBox* TdzForm::columnBoxes(int which) const {
    QComboBox* boxes[] = {TimeColumnBox, ReferenceColumnBox, AmountColumnBox, FeeColumnBox};
    return boxes[which];
}

void TdzForm::prepare() {
    // The window object is used again for each opening, so file, result and problems of the last
    // session are dropped before anything is drawn.
    m_file = {};
    m_fileName.clear();
    m_result = {};
    m_problems.clear();
    m_matched = false;
    FileLabel->clear();
    // Clearing and filling the box changes its current index, which would run fillColumnBoxes in
    // between. With the signals held back it runs once, below, when the list is complete.
    const QSignalBlocker quiet(WayBox);
    WayBox->clear();
    for (const PaymentWay& w : paymentWays(m_ctx.db(), false)) WayBox->addItem(w.name);
    DayEdit->setDate(m_ctx.clock.today());
    MinutesBox->setValue(QSettings(m_iniPath, QSettings::IniFormat)
                             .value(QStringLiteral("reconcile/minutes"), defaultMinutes)
                             .toInt());
    fillColumnBoxes();
    showResult();
}

// The header of the file in each box, on the column kept for the way (or the one guessed).
void TdzForm::fillColumnBoxes() {
    // value(0) gives an empty header when no file is loaded; the boxes then hold only the "none"
    // item.
    const QStringList header = m_file.records.value(0);
    const StatementColumns kept = readColumnsText(
        header,
        QSettings(m_iniPath, QSettings::IniFormat).value(keyOf(WayBox->currentText())).toString());
    const int chosen[] = {kept.time, kept.reference, kept.amount, kept.fee};
    for (int which = 0; which < 4; ++which) {
        QComboBox* box = columnBoxes(which);
        box->clear();
        box->addItem(noColumn);
        for (const QString& h : header) box->addItem(h);
        // The "none" item shifts the header by one: a kept index of -1 selects item 0, header
        // column 2 selects item 3. chosenColumns takes the one off again.
        box->setCurrentIndex(chosen[which] + 1);
    }
}

// Inverse of the shift in fillColumnBoxes: item 0 becomes -1, item 3 becomes header column 2.
StatementColumns TdzForm::chosenColumns() const {
    return {.time = TimeColumnBox->currentIndex() - 1,
            .reference = ReferenceColumnBox->currentIndex() - 1,
            .amount = AmountColumnBox->currentIndex() - 1,
            .fee = FeeColumnBox->currentIndex() - 1};
}

void TdzForm::ImportClick() {
    const QString path = m_files.openFile(this, QStringLiteral("导入对帐单"), QString(),
                                          QStringLiteral("CSV 文件 (*.csv *.txt)"));
    // A cancelled dialog leaves the loaded file and its result as they were.
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_ctx.prompter.error(QStringLiteral("文件“%1”无法打开：%2")
                                 .arg(QFileInfo(path).fileName(), f.errorString()));
        return;
    }
    // Taken over even when the reader reports an error, so the records it did give can still be
    // used; the error is told after the file's name is shown.
    m_file = readStatementFile(f.readAll());
    m_fileName = QFileInfo(path).fileName();
    FileLabel->setText(m_fileName);
    if (!m_file.error.isEmpty()) m_ctx.prompter.error(m_file.error);
    fillColumnBoxes();
    // When the kept or guessed columns suffice, the import goes straight on to the match.
    // Otherwise the operator chooses them and presses 对帐.
    if (chosenColumns().complete()) MatchClick();
}

void TdzForm::MatchClick() {
    // No records at all means that no file was imported or that it gave nothing. The three checks
    // end before any earlier result is touched.
    if (m_file.records.isEmpty()) {
        m_ctx.prompter.error(text::noFile);
        return;
    }
    if (WayBox->currentText().isEmpty()) {
        m_ctx.prompter.error(text::chooseWay);
        return;
    }
    const StatementColumns columns = chosenColumns();
    if (!columns.complete()) {
        m_ctx.prompter.error(text::needColumns);
        return;
    }
    const Statement statement = readStatement(m_file, columns);
    // The day's payments are read before m_result is assigned. If that read throws, the former
    // result, problems and flag stay together.
    m_result =
        match(statement.payments, dayPayments(m_ctx.db(), WayBox->currentText(), DayEdit->date()),
              MinutesBox->value());
    m_problems = statement.problems;
    m_matched = true;
    QSettings ini(m_iniPath, QSettings::IniFormat);
    // Kept only once the match went through. The columns are stored by header text, not by
    // position, so they still fit a file whose columns have moved.
    ini.setValue(keyOf(WayBox->currentText()), columnsText(m_file.records.value(0), columns));
    ini.setValue(QStringLiteral("reconcile/minutes"), MinutesBox->value());
    showResult();
}

void TdzForm::showResult() {
    // Without a match both grids shrink to no rows, which also removes the cells of an earlier
    // result.
    SummaryGrid->setRowCount(m_matched ? groupCount + 1 : 0);
    DetailGrid->setRowCount(m_matched ? int(m_result.pairs.size()) : 0);
    PrintButton->setEnabled(m_matched);
    ExportButton->setEnabled(m_matched);
    ProblemsLabel->setText(m_problems.join(u'\n'));
    if (!m_matched) return;
    // Group values run from 0 to groupCount - 1 and serve as grid row and as index into the
    // totals; the overall total takes the row after them.
    for (int g = 0; g < groupCount; ++g)
        setRow(SummaryGrid, g, summaryCells(groupCaption(Group(g)), m_result.groups[g]));
    setRow(SummaryGrid, groupCount, summaryCells(QStringLiteral("合计"), m_result.all));
    for (int r = 0; r < m_result.pairs.size(); ++r) {
        const Pair& p = m_result.pairs[r];
        // Either side may be absent. Its cells are then blank and not 0.00, so a missing payment
        // can be told from one of zero.
        const auto& s = p.statement;
        const auto& g = p.program;
        setRow(DetailGrid, r,
               {groupCaption(p.group), s ? s->time.toString(timePattern) : QString(),
                s ? s->reference : QString(), s ? money(s->amount) : QString(),
                s ? money(s->fee) : QString(), g ? g->time.toString(timePattern) : QString(),
                g ? g->receipt : QString(), g ? g->reference : QString(),
                g ? money(g->amount) : QString(), g ? money(g->fee) : QString()});
    }
    DetailGrid->resizeColumnsToContents();
}

// Rewrites the working list from m_result and builds the report on it. Meant for a matched result,
// which both callers check.
ReportForm TdzForm::resultForm() {
    fillResultList(m_ctx.db(), m_result);
    // The dataset is made at the first print or spreadsheet and then reused; the form owns it as
    // its parent.
    if (!m_list) {
        m_list = new Dataset(m_ctx.db(), QStringLiteral("对帐明细"), this);
        m_list->setSql(QStringLiteral("SELECT * FROM [对帐明细] ORDER BY [_seq]"));
    }
    // The rows were just replaced in the database, so the dataset is closed and opened again to
    // read them.
    m_list->close();
    m_list->open();
    ReportForm f =
        ReportForm::a4(QStringLiteral("dzreportForm"), QStringLiteral("对帐结果"), *m_list, true);
    // Ten columns are wide for a sheet, so landscape replaces the page set by a4().
    f.page = PageSetup::a4Landscape(10);
    f.title = WayBox->currentText() + QStringLiteral("对帐结果");
    f.headingLines = {QStringLiteral("日期：") +
                      DayEdit->date().toString(QStringLiteral("yyyy-MM-dd")) +
                      QStringLiteral("    对帐单：") + m_fileName};
    f.columns = {
        ReportColumn::text(QStringLiteral("结果"), QStringLiteral("结果")),
        ReportColumn::dateTime(QStringLiteral("对帐单时间"), QStringLiteral("对帐单时间"),
                               timePattern),
        ReportColumn::text(QStringLiteral("交易单号"), QStringLiteral("交易单号")),
        ReportColumn::money(QStringLiteral("对帐单金额"), QStringLiteral("对帐单金额")).summed(),
        ReportColumn::money(QStringLiteral("对帐单手续费"), QStringLiteral("对帐单手续费"))
            .summed(),
        ReportColumn::dateTime(QStringLiteral("收款时间"), QStringLiteral("收款时间"), timePattern),
        ReportColumn::text(QStringLiteral("帐单号"), QStringLiteral("帐单号")),
        ReportColumn::text(QStringLiteral("参考号"), QStringLiteral("参考号")),
        ReportColumn::money(QStringLiteral("收款金额"), QStringLiteral("收款金额")).summed(),
        ReportColumn::money(QStringLiteral("收款手续费"), QStringLiteral("收款手续费")).summed(),
    };
    // One footer line per group with the figures of the summary grid. These come from m_result, as
    // the list holds only the single pairs.
    for (int g = 0; g < groupCount; ++g) {
        const GroupTotals& t = m_result.groups[g];
        // The caption line uses chained arg() calls; the figures go into one arg() call with six
        // strings, which replaces all the markers in a single pass.
        f.footerLines << ReportLine(
            QStringLiteral("%1：%2笔").arg(groupCaption(Group(g))).arg(t.count),
            QStringLiteral("对帐单 %1（手续费 %2，净额 %3）  系统 %4（手续费 %5，净额 %6）")
                .arg(money(t.statementAmount), money(t.statementFee),
                     money(t.statementAmount - t.statementFee), money(t.programAmount),
                     money(t.programFee), money(t.programAmount - t.programFee)));
    }
    return f;
}

void TdzForm::PrintClick() {
    // The button is disabled without a match, but the method is public and can be called directly.
    if (!m_matched) return;
    showPreview(resultForm(), this, &m_files);
}

void TdzForm::ExportClick() {
    if (!m_matched) return;
    // The suggested name joins way and day, such as 微信20240305对帐结果.csv for the way 微信 on 5 March
    // 2024.
    const QString path = m_files.saveFile(this, QStringLiteral("导出"),
                                          WayBox->currentText() +
                                              DayEdit->date().toString(QStringLiteral("yyyyMMdd")) +
                                              QStringLiteral("对帐结果.csv"),
                                          QStringLiteral("CSV 文件 (*.csv);;Excel 文件 (*.xlsx)"));
    if (path.isEmpty()) return;
    QString error;
    bool written = false;
    // The ending of the chosen name decides the format, in either case of letters; anything but
    // .xlsx is written as CSV.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        written = writeXlsx(resultForm(), path, &error);
    } else {
        QVector<QStringList> records;
        QStringList heading;
        // The CSV repeats the detail grid as shown, heading first, so its times and amounts have
        // the grid's format and absent sides are empty fields.
        for (int c = 0; c < DetailGrid->columnCount(); ++c)
            heading << DetailGrid->horizontalHeaderItem(c)->text();
        records << heading;
        for (int r = 0; r < DetailGrid->rowCount(); ++r) {
            QStringList row;
            // showResult sets an item in each of the ten columns, blank ones included, so item()
            // is not null here.
            for (int c = 0; c < DetailGrid->columnCount(); ++c)
                row << DetailGrid->item(r, c)->text();
            records << row;
        }
        QFile f(path);
        // Each step runs only if the one before it worked. The flush belongs to the test because
        // write() may only fill the buffer, and a full disk would then show up at the flush.
        written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  f.write(transfer::writeCsv(records)) >= 0 && f.flush();
        // Read while the file object still exists; it is used only when writing failed.
        error = f.errorString();
    }
    if (!written) {
        m_ctx.prompter.error(
            QStringLiteral("文件“%1”无法写入：%2").arg(QFileInfo(path).fileName(), error));
        return;
    }
    // Counts the pairs, so a payment found on both sides is one record.
    m_ctx.prompter.information(QStringLiteral("已导出%1条对帐记录！").arg(m_result.pairs.size()));
}

}  // namespace lanxi
