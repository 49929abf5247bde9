#include "board/txck.h"

#include "app/kavoDM.h"
#include "app/kit/DbGrid.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

namespace lanxi {

TtxckForm::TtxckForm(TkavoDMForm& dm, QWidget* anchor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_dm(dm), m_anchor(anchor) {
    setObjectName(QStringLiteral("txckForm"));
    setWindowTitle(QStringLiteral("提醒窗口"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(460, 190);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_grid = new DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRowSelect(true);
    m_grid->setDataset(&m_dm.ADODS_jstx);
    m_grid->setColumnWidths({{QStringLiteral("序号"), 40}, {QStringLiteral("提醒时间"), 80}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid);
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(400);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
}

QPoint TtxckForm::restingPlace() const {
    QRect area;
    if (m_anchor && m_anchor->isVisible())
        area = QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    else if (const QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    else
        area = QRect(0, 0, 1024, 768);
    const QSize frame = frameGeometry().size().expandedTo(size());
    return QPoint(area.right() - frame.width() - 4, area.bottom() - frame.height() - 4);
}

void TtxckForm::present() {
    Dataset& ds = m_dm.ADODS_jstx;
    ds.close();
    ds.open();
    ds.last();
    m_grid->resizeColumnsToContents();
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const QPoint end = restingPlace();
    if (isVisible() && m_slide->state() != QAbstractAnimation::Running) {
        raise();
        return;
    }
    // Start below the lower edge of the main window and rise until fully visible.
    const QPoint start(end.x(), end.y() + height() + 8);
    move(start);
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(start);
    m_slide->setEndValue(end);
    m_slide->start();
}

}  // namespace lanxi
