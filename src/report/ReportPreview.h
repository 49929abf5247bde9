#pragma once

// Printing from a window: build a ReportForm (report/ReportForm.h), then
//
//     lanxi::showPreview(form, this);
//
// prepares every page from the form's list as it stands now and opens a new "打印预览" window
// over them without blocking the caller; the operator zooms, pages, sets up the printer and
// prints, or saves a PDF, from there. Several previews may be open at once. A report that
// takes longer than half a second to prepare shows its progress and can be cancelled (no
// preview then: null).

#include "report/ReportForm.h"

class QWidget;

namespace lanxi {

class FilePicker;
class TVornPreview;
struct PreparedReport;

TVornPreview* showPreview(const ReportForm& form, QWidget* parent, FilePicker* files = nullptr);
TVornPreview* showPreview(PreparedReport report, QWidget* parent, FilePicker* files = nullptr);

}  // namespace lanxi
