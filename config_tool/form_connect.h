#pragma once

#include "wizard/form_connect.h"

#include <memory>

class CA_socket;

// The tool's selection of the ZEL: it listens on the display port while the
// window is open.
class TFormConnect : public TFormConnectBase
{
    Q_OBJECT

public:
    explicit TFormConnect(QWidget* parent = nullptr);
    ~TFormConnect() override;

    bool Listening() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    CA_socket* DiscoverySocket() override { return _socket.get(); }

private:
    void FormShow();
    void FormClose();

    std::unique_ptr<CA_socket> _socket;
};
