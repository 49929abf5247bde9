/*
 * Shows one line of text while the thread that paints it goes on to long work. Since the event
 * loop will not turn during that work, showText has to get the panel onto the screen before it
 * returns.
 */
#include "maintenance/ysgc.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TysgcForm::TysgcForm(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ysgcForm"));
    setWindowModality(Qt::ApplicationModal);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->addWidget(Label1);
    setStyleSheet(QStringLiteral("#ysgcForm { background: #fdf6d8; border: 2px solid #806020; }"));
    // A QWidget subclass draws its style sheet background and border only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    resize(340, 90);
}

void TysgcForm::showText(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    Label1->setText(text);
    // At its starting size of 340 by 90 the panel's centre is (169, 44); with a screen centre of
    // (959, 519) it moves to (790, 475).
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // User input stays queued, so a click cannot start another action from in here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace lanxi::maintenance
