#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>
#include <future>

namespace lanxi {

// The picture shown while the program starts, until a login succeeds.
class TsplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TsplashForm(QWidget* parent = nullptr);
    // Shows the window centred on the screen and paints it at once.
    void showNow();
    // Shows the window centred on the screen; it paints with the next turn of the event loop.
    void showCentred();
    // A blank picture of the window's size with the screen's resolution (GUI thread only).
    static QImage canvas();
    // Draws the picture onto a canvas in the given font; this may run on any thread.
    static QImage picture(QImage canvas, const QFont& base);
    // Uses a picture drawn beforehand instead of drawing one at the first paint.
    void setPicture(QImage picture);
    // The same with a picture still being drawn: the first paint waits for it, so that the
    // window can be shown meanwhile.
    void setPicture(std::future<QImage> coming);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;  // drawn once
    std::future<QImage> m_coming;
};

}  // namespace lanxi
