// The board window following other stations' changes.
#include "app/Action.h"
#include "board/BoardWidget.h"

#include <QListView>
#include <QScrollBar>

namespace lanxi {

void BoardWidget::followOtherStations() {
    // A reload for another station's change keeps each board's selection and scroll
    // position; the filters and the quick-find text are not touched.
    connect(&m_model, &BoardModel::aboutToReload, this, [this] {
        for (const BoardPageKind k : {BoardPageKind::Tags, BoardPageKind::Rooms})
            m_kept[int(k)] = {captionAt(k), view(k)->verticalScrollBar()->value()};
    });
    connect(&m_model, &BoardModel::reloaded, this, shieldedSlot(m_ctx.prompter, [this] {
        for (const BoardPageKind k : {BoardPageKind::Tags, BoardPageKind::Rooms}) {
            const Kept& kept = m_kept[int(k)];
            if (!kept.caption.isEmpty() && captionAt(k) != kept.caption) {
                const int row = m_model.page(k).rowOfCaption(kept.caption);
                if (row >= 0) view(k)->setCurrentIndex(m_model.page(k).index(row));
            }
            view(k)->verticalScrollBar()->setValue(kept.scroll);
        }
        refreshSelectedDetails({});
    }));
    connect(&m_model, &BoardModel::billChanged, this,
            shieldedSlot(m_ctx.prompter, this, &BoardWidget::refreshSelectedDetails));
}

void BoardWidget::refreshSelectedDetails(const QString& tag) {
    const BoardPageKind page = m_model.shown();
    const QString caption = captionAt(page);
    if (caption.isEmpty()) return;
    // A room's bills are the guests' tags: any bill may be one of them.
    if (!tag.isEmpty() && page == BoardPageKind::Tags && SplitCaption(caption).second != tag)
        return;
    if (page == BoardPageKind::Tags)
        ShowTagDetails();
    else
        ShowRoomDetails();
}

}  // namespace lanxi
