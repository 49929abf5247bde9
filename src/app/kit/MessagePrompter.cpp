/*
 * Shows modal message boxes and waits for the answer. Each call builds a fresh box with makeBox(),
 * runs it and deletes it; notices go through show(), while question() does the same steps itself
 * because it needs the result.
 */
#include "app/kit/MessagePrompter.h"

#include <QAbstractButton>
#include <QApplication>

namespace lanxi {

QString MessagePrompter::title() {
    return QStringLiteral("提示信息");
}

QMessageBox* MessagePrompter::makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                      bool okCancel) {
    auto* box = new QMessageBox(
        icon, title(), text, okCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok,
        parent);
    box->setObjectName(QStringLiteral("MessageBox"));
    // The box must survive being closed, since the caller deletes it after exec().
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    // The texts of the standard buttons are the counter's own, whatever translation is loaded.
    box->button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    if (okCancel) {
        box->button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        box->setDefaultButton(QMessageBox::Ok);
        // Escape or closing the window counts as Cancel, so question() returns false.
        box->setEscapeButton(QMessageBox::Cancel);
    }
    return box;
}

void MessagePrompter::show(QMessageBox::Icon icon, const QString& text) {
    // m_parent becomes null when its window is destroyed; the active window then takes its place,
    // and if there is none the box has no parent.
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QMessageBox* box = makeBox(parent, icon, text, false);
    box->exec();
    delete box;
}

void MessagePrompter::error(const QString& text) {
    show(QMessageBox::Critical, text);
}

void MessagePrompter::warning(const QString& text) {
    show(QMessageBox::Warning, text);
}

void MessagePrompter::information(const QString& text) {
    show(QMessageBox::Information, text);
}

bool MessagePrompter::question(const QString& text) {
    QWidget* parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QMessageBox* box = makeBox(parent, QMessageBox::Question, text, true);
    const int answer = box->exec();
    delete box;
    return answer == QMessageBox::Ok;
}

}  // namespace lanxi
