#pragma once

#include <QString>

namespace lanxi {
class TkavoDMForm;

// Whether the operator holds the right to a function ("顾客开单", "宾客结帐", ...). The super
// user holds every right; anyone else needs a row of 工作人员操作权限 with the right set.
bool CheckRight(TkavoDMForm& dm, const QString& currentOperator, const QString& functionName);

// The refusal shown when CheckRight says no ("对不起，您无权进行顾客开单操作！").
QString refusalMessage(const QString& functionName);

}  // namespace lanxi
