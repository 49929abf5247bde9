#pragma once

#include <QPixmap>
#include <QWidget>

namespace lanxi {

// The picture shown while the program starts, until a login succeeds.
class TsplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TsplashForm(QWidget* parent = nullptr);
    // Shows the window centred on the screen and paints it at once.
    void showNow();
    static QPixmap picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;  // drawn once
};

}  // namespace lanxi
