#pragma once

#include "wizard/form_connect.h"

namespace loader {

// The loader's selection of the ZEL: it hears on the program's one monitor
// socket while that socket's read events are routed to it.
class TFormConnect : public TFormConnectBase
{
    Q_OBJECT

public:
    explicit TFormConnect(QWidget* parent = nullptr);
    void SetSocket(CA_socket* socket) { _socket = socket; }

protected:
    CA_socket* DiscoverySocket() override { return _socket; }

private:
    CA_socket* _socket = nullptr;
};

} // namespace loader
