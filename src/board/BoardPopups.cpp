// The board window's pop-up menus on the tag and room boards.
#include "app/Action.h"
#include "board/BoardWidget.h"

#include <QListView>
#include <QMenu>

namespace lanxi {

namespace {

// A pop-up menu of the captions ("-" a separator). Only the status entry is enabled: entries
// whose windows are not part of this build stay disabled.
QMenu* popupMenu(QWidget* parent, const char* name, std::initializer_list<const char*> captions,
                 const QString& status) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name));
    for (const char* caption : captions) {
        const QString text = QString::fromUtf8(caption);
        if (text == QStringLiteral("-")) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(text)->setEnabled(text == status);
    }
    return menu;
}

}  // namespace

void BoardWidget::buildPopups() {
    const QString tagStatus = QStringLiteral("手牌状态");
    const QString roomStatus = QStringLiteral("改变房态");
    m_tagPopup = popupMenu(this, "PopupMenu1",
                           {"顾客开单", "增加消费", "宾客结帐", "分拆结帐", "-", "宾客预订",
                            "消费明细", "更换手牌", "修改登记", "合并帐单", "-", "手牌状态"},
                           tagStatus);
    m_roomPopup = popupMenu(
        this, "PopupMenu2",
        {"开房间", "退房间", "房内宾客", "换房间", "换服务生", "-", "预订房间", "改变房态"},
        roomStatus);
    for (QMenu* menu : {m_tagPopup, m_roomPopup})
        for (QAction* a : menu->actions())
            if (a->text() == tagStatus || a->text() == roomStatus)
                connect(a, &QAction::triggered, this,
                        shieldedSlot(m_ctx.prompter, this, &BoardWidget::OpenStatusWindow));
    // A right click selects the entry under the pointer, shows its details and the menu in
    // use when the click comes (the main window's, once it has lent them).
    const auto popUpOn = [this](QListView* view, QMenu* BoardWidget::*menu,
                                void (BoardWidget::*details)()) {
        connect(view, &QListView::customContextMenuRequested, this,
                shieldedSlot(m_ctx.prompter, [this, view, menu, details](const QPoint& p) {
                    const QModelIndex i = view->indexAt(p);
                    if (i.isValid()) {
                        view->setCurrentIndex(i);
                        (this->*details)();
                    }
                    (this->*menu)->popup(view->viewport()->mapToGlobal(p));
                }));
    };
    popUpOn(m_tagView, &BoardWidget::m_tagPopup, &BoardWidget::ShowTagDetails);
    popUpOn(m_roomView, &BoardWidget::m_roomPopup, &BoardWidget::ShowRoomDetails);
}

}  // namespace lanxi
