#pragma once

namespace lanxi {
struct Desk;

// The operators' windows on the desk: the rights ("操作权限") with the operator editor, the
// password ("更改密码"), the re-login and the shift handover ("换班登录").
void wireAuth(Desk& desk);

}  // namespace lanxi
