#pragma once

#include "record_diff.h"

#include <functional>
#include <string>

class CMessage_buffer;

// Configuration files (.nvm): the images of the registered settings messages,
// in registration order, with no header; loading sends them back to ZEL.

// Writes every registered message's record in registration order. False when
// the file cannot be created; nothing is written then.
bool SaveNvmFile(const CMessage_buffer& registry, const std::string& path);

// Where loaded records go: the control connection.
class INvm_sender
{
public:
    virtual ~INvm_sender() = default;
    virtual bool Connected() const = 0;
    virtual unsigned short NextTransaction() = 0;
    virtual int Send(const unsigned char* bytes, int length) = 0;
};

struct Nvm_load_report {
    bool opened = false;
    int sent = 0;    // records handed to the connection
    int unsent = 0;  // intact records kept back because the connection is closed
    int skipped = 0; // excluded numbers, broken or undeclared records
};

// Reads the file's records, resynchronising on "$MSG"; sends each intact
// record of a declared, allowed number with a new transaction number and
// checksum. `warn` receives the transmit-failure text of a short send.
Nvm_load_report LoadNvmFile(const std::string& path, INvm_sender& sender,
                            const std::function<void(const std::string&)>& warn);

class CSocket_control;

// Sends loaded records on the viewer's control connection.
class ControlPortSender : public INvm_sender
{
public:
    explicit ControlPortSender(CSocket_control& control) : _control(control) {}
    bool Connected() const override;
    unsigned short NextTransaction() override;
    int Send(const unsigned char* bytes, int length) override;

private:
    CSocket_control& _control;
};
