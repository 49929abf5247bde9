#pragma once

#include <QIcon>

namespace lanxi {

// The four state pictures of the board, drawn here: 0 free (green), 1 occupied (red, a
// guest), 2 reserved (amber, a clock), 3 out of service (grey, crossed). isRoom draws a
// door instead of a hand tag.
QIcon StatePicture(int picture, bool isRoom, int size = 48);

}  // namespace lanxi
