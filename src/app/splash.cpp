#include "app/splash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace lanxi {

namespace {
constexpr int kWidth = 480;
constexpr int kHeight = 280;
}  // namespace

TsplashForm::TsplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("splashForm"));
    setFixedSize(kWidth, kHeight);
}

QImage TsplashForm::canvas() {
    return QImage(kWidth, kHeight, QImage::Format_RGB32);
}

QImage TsplashForm::picture(QImage pm, const QFont& base) {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(18, 62, 112));
    sky.setColorAt(1, QColor(46, 140, 160));
    p.fillRect(pm.rect(), sky);

    // Rising steam over a basin of water.
    p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        QPainterPath steam;
        const double x = 70 + i * 28;
        steam.moveTo(x, 190);
        steam.cubicTo(x - 14, 165, x + 14, 145, x, 120);
        p.drawPath(steam);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 200, 120));
    p.drawChord(QRectF(40, 160, 140, 70), 180 * 16, 180 * 16);
    p.setBrush(QColor(120, 200, 230));
    p.drawEllipse(QRectF(48, 185, 124, 12));

    p.setPen(Qt::white);
    QFont title = base;
    title.setPointSize(26);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(190, 70, kWidth - 200, 60), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("岚汐足浴"));
    QFont sub = base;
    sub.setPointSize(15);
    p.setFont(sub);
    p.drawText(QRect(190, 130, kWidth - 200, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("管理系统  4.5版"));
    QFont small = base;
    small.setPointSize(9);
    p.setFont(small);
    p.setPen(QColor(220, 235, 245));
    p.drawText(QRect(0, kHeight - 34, kWidth - 16, 24), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正在启动，请稍候……"));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.end();
    return pm;
}

void TsplashForm::setPicture(QImage picture) {
    m_picture = std::move(picture);
}

void TsplashForm::setPicture(std::future<QImage> coming) {
    m_coming = std::move(coming);
}

void TsplashForm::showCentred() {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

void TsplashForm::showNow() {
    showCentred();
    repaint();
    QCoreApplication::processEvents();
}

void TsplashForm::paintEvent(QPaintEvent*) {
    if (m_coming.valid()) m_picture = m_coming.get();
    if (m_picture.isNull()) m_picture = picture(canvas(), QApplication::font());
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

}  // namespace lanxi
