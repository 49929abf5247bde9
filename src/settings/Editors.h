#pragma once

#include <QDialog>
#include <QPushButton>

class QGridLayout;

namespace lanxi::settings {

// What the small editing windows of the settings share: a title, a grid of labelled fields,
// "确定" (BitBtn1) and "取消" (BitBtn2, also Escape), Enter moving to the next field.
class EditorWindow : public QDialog {
    Q_OBJECT
public:
    EditorWindow(const char* objectName, const QString& caption, QWidget* parent);

    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    // Adds "label" and the field on the next row (a field alone when label is empty).
    void addRow(const QString& label, QWidget* field, QWidget* after = nullptr);
    // Ends the layout and switches the data-entry behaviour on.
    void finish();
    QGridLayout* m_grid;
    int m_rows = 0;
};

}  // namespace lanxi::settings
