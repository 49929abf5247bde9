/*
 * Shows a birthday list in a modal dialog, with a small painted cake that blinks above it.
 * remindAtLogin drives the flow: it asks RemindBirthdays whether to go on, lets prepare refill the
 * list and start the blinking, and blocks in exec until the dialog ends. The rows come from the
 * dataset ADODS_srtx of the data module, which is open only from prepare until exec returns.
 */
#include "board/mrtx.h"

#include "app/Action.h"
#include "app/Context.h"
#include "app/kit/DbGrid.h"
#include "board/Reminders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lanxi {

namespace {

QPixmap cakePicture() {
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 120, 160));
    p.drawRoundedRect(QRectF(8, 32, 48, 24), 4, 4);
    p.setBrush(QColor(255, 230, 240));
    p.drawRect(QRectF(8, 38, 48, 4));
    p.setBrush(QColor(250, 200, 60));
    // Each pass draws a candle from y 18 down to the cake's top edge at 32, then a flame centred
    // at y 14 with radius 4, so it ends at 18 where the candle begins. The brush goes back to
    // yellow for the next candle.
    for (int x : {18, 32, 46}) {
        p.drawRect(QRectF(x - 2, 18, 4, 14));
        p.setBrush(QColor(255, 120, 0));
        p.drawEllipse(QPointF(x, 14), 3, 4);
        p.setBrush(QColor(250, 200, 60));
    }
    return pm;
}

}  // namespace

TmrtxForm::TmrtxForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("mrtxForm"));
    setWindowTitle(QStringLiteral("会员生日提醒"));
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(cakePicture());
    m_picture->setFixedSize(64, 64);
    auto* title = new QLabel(QStringLiteral("以下会员的生日即将到来，请及时送上祝福！"), this);
    title->setStyleSheet(QStringLiteral("font-size: 15px; color: #c02060;"));
    top->addWidget(m_picture);
    top->addWidget(title, 1);
    layout->addLayout(top);

    m_grid = new DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRowSelect(true);
    m_grid->setDataset(&ctx.dm.ADODS_srtx);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_each = new QCheckBox(QStringLiteral("每次运行显示"), this);
    m_each->setObjectName(QStringLiteral("CheckBox1"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(m_each);
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &TmrtxForm::closeClicked);

    m_blink = new QTimer(this);
    m_blink->setObjectName(QStringLiteral("Timer1"));
    m_blink->setInterval(600);
    connect(m_blink, &QTimer::timeout, this, shieldedSlot(m_ctx.prompter, [this] {
                m_picture->setVisible(!m_picture->isVisible());
            }));
    // finished is emitted for accept and reject alike, so the blinking stops however the dialog is
    // dismissed.
    connect(this, &QDialog::finished, m_blink, &QTimer::stop);
}

void TmrtxForm::prepare() {
    Dataset& ds = m_ctx.dm.ADODS_srtx;
    // Closing first makes open fetch the rows anew, and the column widths below are then measured
    // on the new contents.
    ds.close();
    ds.open();
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_each->setChecked(true);
    // The blinking may have stopped on a hidden picture last time, so each showing starts with it
    // visible.
    m_picture->setVisible(true);
    m_blink->start();
}

void TmrtxForm::remindAtLogin() {
    if (!RemindBirthdays(m_ctx)) return;
    prepare();
    exec();
    m_ctx.dm.ADODS_srtx.close();
}

// The tick is saved only here. prepare always sets it, so closing with this button without
// touching the box saves true, while Esc saves nothing.
void TmrtxForm::closeClicked() {
    SaveBirthdayChoice(m_ctx, m_each->isChecked());
    accept();
}

}  // namespace lanxi
