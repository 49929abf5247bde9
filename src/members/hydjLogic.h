#pragma once

#include "app/Context.h"

#include <QString>
#include <optional>

namespace lanxi {

// One member level as the level window edits it (texts as typed).
struct LevelInput {
    QString name{};        // Edit1 会员等级
    QString points{};      // Edit2 初始积分; empty: 0
    QString goodsRatio{};  // Edit3 商品打折; empty: 1
    QString roomRatio{};   // Edit4 房间费打折; empty: 1
    bool limited = false;  // CheckBox1 限制每天使用
    int limit = 0;         // RxSpinEdit1 限制次数
};

// The level window ("会员等级设置"): adds a level or changes the values of one.
class ThydjLogic {
public:
    enum class Mode { Add, Change };
    enum class Outcome { Saved, FocusName, FocusPoints, FocusGoodsRatio, FocusRoomRatio, Stopped };

    explicit ThydjLogic(const Context& ctx);

    // The stored values of a level for the change mode; nothing when it no longer exists.
    std::optional<LevelInput> read(const QString& name);
    // "确定" (SaveLevel).
    Outcome save(Mode mode, const LevelInput& input);

private:
    Context m_ctx;
};

namespace hydjText {
inline const QString noName = QStringLiteral("会员等级不能为空！");
inline const QString exists = QStringLiteral("该会员等级已存在！");
inline const QString gone = QStringLiteral("该会员等级已经不存在，不能修改！");
inline const QString badPoints = QStringLiteral("初始积分必须是不小于0的整数！");
inline const QString badRatio =
    QStringLiteral("打折比例必须大于0且不大于1（注：0.8即为八折，1为不打折）！");
}  // namespace hydjText

}  // namespace lanxi
