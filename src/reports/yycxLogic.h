#pragma once

#include "app/Context.h"

#include <QString>
#include <QVector>

namespace lanxi {

// The buttons of the business query gateway ("营业查询"), in their order: the control, its
// caption and the function whose right it checks (the caption itself).
struct GatewayButton {
    const char* control;
    QString caption;
};
const QVector<GatewayButton>& gatewayButtons();  // fcShapeBtn1 … fcShapeBtn7

// Whether the operator may use a gateway function; tells the refusal otherwise.
bool mayOpen(const Context& ctx, const QString& function);

}  // namespace lanxi
