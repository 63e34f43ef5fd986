/*
 * Shows the warning box for a socket error; the caller's flag stays raised while the box is up, so
 * a second call meanwhile returns false.
 */
#include "socket_error_box.h"

#include "ca_socket.h"
#include "message_box.h"
#include "string_table.h"

bool ShowSocketErrorBox(QWidget* owner, int code, bool& boxOpen)
{
    if (boxOpen)
        return false;
    boxOpen = true;
    ShowMessageBox({.owner = owner,
                    .caption = LoadStr(11100),
                    .text = SocketErrorText(code),
                    .icon = BoxIcon::Warning,
                    .taskModal = true});
    // Lowered once the box has closed, so the next error can show its box.
    boxOpen = false;
    return true;
}
