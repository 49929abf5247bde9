/*
 * Paints one square state icon with QPainter: first the body, a tag or a door in the colour of the
 * state, then a round badge over its lower right corner that repeats the state as a sign. All
 * measures are fractions of the square's side, so the same code serves the board's icons and the
 * smaller ones of the legend. The helpers share one painter and set the pen and brush for what
 * they draw, and the badge has to come last because it lies on the body.
 */
#include "board/BoardPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lanxi {

namespace {

// Numbers outside 0 to 2 fall to the grey of 3, so -1 gives a usable colour too.
QColor colourOf(int picture) {
    switch (picture) {
        case 0:
            return QColor(46, 160, 67);
        case 1:
            return QColor(214, 48, 49);
        case 2:
            return QColor(230, 145, 20);
        default:
            return QColor(128, 128, 128);
    }
}

void drawTag(QPainter& p, const QRectF& r, const QColor& c) {
    // A key-fob hand tag: a rounded plate with a ring hole.
    QPainterPath plate;
    // At size 48 the plate runs from 10.56 to 45.12 down, which leaves the top for the ring.
    plate.addRoundedRect(
        r.adjusted(r.width() * 0.18, r.height() * 0.22, -r.width() * 0.18, -r.height() * 0.06),
        r.width() * 0.12, r.width() * 0.12);
    p.setPen(QPen(c.darker(140), r.width() * 0.04));
    p.setBrush(c);
    p.drawPath(plate);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.16), r.width() * 0.12,
                  r.height() * 0.12);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.36), r.width() * 0.07,
                  r.height() * 0.07);
}

void drawDoor(QPainter& p, const QRectF& r, const QColor& c) {
    const QRectF frame =
        r.adjusted(r.width() * 0.2, r.height() * 0.08, -r.width() * 0.2, -r.height() * 0.06);
    p.setPen(QPen(c.darker(150), r.width() * 0.05));
    p.setBrush(c);
    p.drawRect(frame);
    p.setPen(QPen(c.lighter(150), r.width() * 0.03));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(frame.width() * 0.15, frame.height() * 0.1, -frame.width() * 0.15,
                              -frame.height() * 0.55));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(
        QPointF(frame.right() - frame.width() * 0.2, frame.center().y() + frame.height() * 0.1),
        r.width() * 0.05, r.width() * 0.05);
}

void drawMark(QPainter& p, const QRectF& r, int picture) {
    // At size 48 the badge is 19.2 wide and starts at 27.84, so it ends about one pixel before the
    // edge.
    const QRectF badge(r.right() - r.width() * 0.42, r.bottom() - r.height() * 0.42,
                       r.width() * 0.4, r.height() * 0.4);
    if (picture == 0) return;
    p.setPen(QPen(Qt::white, r.width() * 0.03));
    p.setBrush(colourOf(picture).darker(130));
    p.drawEllipse(badge);
    p.setPen(QPen(Qt::white, r.width() * 0.05, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = badge.center();
    const qreal k = badge.width() * 0.25;
    if (picture == 1) {  // a guest
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(c.x(), c.y() - k * 0.5), k * 0.45, k * 0.45);
        // Qt counts angles in sixteenths of a degree, so 180 * 16 is the upper half: the
        // shoulders.
        p.drawChord(QRectF(c.x() - k, c.y(), 2 * k, 1.6 * k), 0, 180 * 16);
    } else if (picture == 2) {  // a clock
        p.setBrush(Qt::NoBrush);
        p.drawLine(c, QPointF(c.x(), c.y() - k));
        p.drawLine(c, QPointF(c.x() + k * 0.8, c.y()));
    } else {  // crossed out
        p.drawLine(QPointF(c.x() - k, c.y() - k), QPointF(c.x() + k, c.y() + k));
        p.drawLine(QPointF(c.x() + k, c.y() - k), QPointF(c.x() - k, c.y() + k));
    }
}

}  // namespace

QIcon StatePicture(int picture, bool isRoom, int size) {
    QPixmap pm(size, size);
    // A new pixmap holds undefined pixels until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size, size);
    if (isRoom)
        drawDoor(p, r, colourOf(picture));
    else
        drawTag(p, r, colourOf(picture));
    drawMark(p, r, picture);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

}  // namespace lanxi
