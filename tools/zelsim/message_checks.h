#pragma once

class CMessage_base;

// The checks the simulated ZEL makes of a settings message before it keeps
// it, one table of field rules (message_checks.cpp).

// The first field of the message that breaks its rule: its name for the
// acknowledgement's "Parameter Error Name"; null when every field is fine.
const char* Find_bad_field(const CMessage_base& message);

// Messages ZEL keeps behind its user login.
bool Is_protected_message(unsigned number);
