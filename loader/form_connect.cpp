/*
 * Constructs the selection window with the loader's discovery-read message number.
 */
#include "loader/form_connect.h"

#include "message_numbers.h"

namespace loader {

TFormConnect::TFormConnect(QWidget* parent)
    : TFormConnectBase(loader_messages::WM_DISCOVERY_READ, parent)
{
}

} // namespace loader
