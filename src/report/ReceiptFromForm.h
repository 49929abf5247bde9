#pragma once

// A receipt form (ReportForm::receipt) on the counter's receipt printer: the same texts,
// figures and rows as its page, set line by line for the paper.
//
//     printOrPreview(form, m_ctx.session.receipts, this);   // the preview when none is set

#include "receipts/Receipt.h"
#include "report/ReportForm.h"

class QWidget;

namespace lanxi {
class FilePicker;
class ReceiptDesk;

// The title's lines centred, the heading lines, the column headings (a right-aligned last
// column flush right), one line per row of the list as it stands, the summary and the foot.
Receipt receiptFromForm(const ReportForm& form);

// On the receipt printer when one is set (the drawer opened when cash changed hands and the
// settings say so), else the print preview as before.
void printOrPreview(const ReportForm& form, ReceiptDesk* desk, QWidget* parent,
                    bool cashMoved = false, FilePicker* files = nullptr);

}  // namespace lanxi
