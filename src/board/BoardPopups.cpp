// The board window's pop-up menus on the tag and room boards.
#include "app/Action.h"
#include "board/BoardWidget.h"

#include <QListView>
#include <QMenu>

namespace lanxi {

void BoardWidget::buildPopups() {
    // Entries whose windows are not part of this build stay disabled.
    m_tagPopup = new QMenu(this);
    m_tagPopup->setObjectName(QStringLiteral("PopupMenu1"));
    for (const char* caption : {"顾客开单", "增加消费", "宾客结帐", "分拆结帐", "-", "宾客预订",
                                "消费明细", "更换手牌", "修改登记", "合并帐单", "-", "手牌状态"}) {
        const QString text = QString::fromUtf8(caption);
        if (text == QStringLiteral("-")) {
            m_tagPopup->addSeparator();
            continue;
        }
        QAction* a = m_tagPopup->addAction(text);
        a->setEnabled(text == QStringLiteral("手牌状态"));
    }
    m_roomPopup = new QMenu(this);
    m_roomPopup->setObjectName(QStringLiteral("PopupMenu2"));
    for (const char* caption :
         {"开房间", "退房间", "房内宾客", "换房间", "换服务生", "-", "预订房间", "改变房态"}) {
        const QString text = QString::fromUtf8(caption);
        if (text == QStringLiteral("-")) {
            m_roomPopup->addSeparator();
            continue;
        }
        QAction* a = m_roomPopup->addAction(text);
        a->setEnabled(text == QStringLiteral("改变房态"));
    }
    for (QMenu* menu : {m_tagPopup, m_roomPopup})
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("手牌状态") || a->text() == QStringLiteral("改变房态"))
                connect(a, &QAction::triggered, this,
                        shieldedSlot(m_ctx.prompter, this, &BoardWidget::OpenStatusWindow));
    connect(m_tagView, &QListView::customContextMenuRequested, this, [this](const QPoint& p) {
        shielded(m_ctx.prompter, [&] {
            const QModelIndex i = m_tagView->indexAt(p);
            if (i.isValid()) {
                m_tagView->setCurrentIndex(i);
                ShowTagDetails();
            }
            m_tagPopup->popup(m_tagView->viewport()->mapToGlobal(p));
        });
    });
    connect(m_roomView, &QListView::customContextMenuRequested, this, [this](const QPoint& p) {
        shielded(m_ctx.prompter, [&] {
            const QModelIndex i = m_roomView->indexAt(p);
            if (i.isValid()) {
                m_roomView->setCurrentIndex(i);
                ShowRoomDetails();
            }
            m_roomPopup->popup(m_roomView->viewport()->mapToGlobal(p));
        });
    });
}

}  // namespace lanxi
