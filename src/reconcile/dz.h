#pragma once

#include "app/Context.h"
#include "reconcile/dzLogic.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace lanxi {
class Dataset;
class FilePicker;
struct ReportForm;

// 对帐: a payment provider's statement of one day, read from its CSV file, set against what
// the program took by that way on the day: matched, amount differs, on one side only, with
// the counts, amounts, fees and net figures of each; printed and exported. Writes nothing of
// the business.
class TdzForm : public QDialog {
    Q_OBJECT
public:
    TdzForm(const Context& ctx, FilePicker& files, QString iniPath, QWidget* parent = nullptr);

    // Opens on today with the first way.
    void prepare();
    // "导入对帐单": asks for the file, reads it, takes the columns kept for the way, matches.
    void ImportClick();
    // "对帐": matches again under the columns, day and minutes as chosen, and keeps them.
    void MatchClick();
    void PrintClick();
    void ExportClick();
    const reconcile::Result& result() const { return m_result; }

    QComboBox* WayBox;
    QDateEdit* DayEdit;
    QSpinBox* MinutesBox;
    QPushButton* ImportButton;
    QLabel* FileLabel;
    QComboBox* TimeColumnBox;
    QComboBox* ReferenceColumnBox;
    QComboBox* AmountColumnBox;
    QComboBox* FeeColumnBox;
    QPushButton* MatchButton;
    QTableWidget* SummaryGrid;  // a row per group and the total
    QTableWidget* DetailGrid;   // a row per pair
    QLabel* ProblemsLabel;
    QPushButton* PrintButton;
    QPushButton* ExportButton;
    QPushButton* CloseButton;

private:
    QComboBox* columnBoxes(int which) const;
    void fillColumnBoxes();
    reconcile::StatementColumns chosenColumns() const;
    void showResult();
    ReportForm resultForm();

    Context m_ctx;
    FilePicker& m_files;
    QString m_iniPath;
    QString m_fileName;
    transfer::CsvRecords m_file;
    reconcile::Result m_result;
    QStringList m_problems;
    bool m_matched = false;
    Dataset* m_list = nullptr;  // the working list the print and the spreadsheet read
};

}  // namespace lanxi
