#pragma once

#include "icd_base.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

class CMessage_buffer;
class QWidget;

// How a control shows and edits its field.
enum class BoundKind : unsigned char {
    Number, // an edit's text: Format_value with `picture` in, the locale's number out
    Choice, // a list position (combo box, or a widget with an ItemIndex property)
    Check,  // a check box: the `mask` bits set when ticked
    Text,   // an edit's text, at most the field's bytes
};

// A received code and the list position that shows it. Several codes may
// show as one position; a position is sent as its first code.
struct CodePosition {
    int code;
    int position;
};

// One control bound to one field of one message. Tables of rows are
// constexpr arrays with designated initializers:
//   {.control = "EditAttitude", .message = 24, .path = "User Attitude Accuracy",
//    .ranged = true, .min = 0.01, .max = 20},
//   {.control = "RadioMode", .message = 65, .path = "gear Select", .kind = BoundKind::Choice,
//    .codes = kGears},
// Paths are below the message's data ("Message Data").
struct MessageRow {
    const char* control = nullptr; // objectName of a widget of the window
    unsigned short message = 0;
    const char* path = nullptr;
    BoundKind kind = BoundKind::Number;
    const char* picture = nullptr; // Number: as FieldRow's; null for the type's default
    bool ranged = false;           // Number: the value must lie in min..max
    double min = 0.0;
    double max = 0.0;
    // Choice: the code table; empty means the position is the code. A code
    // that the table does not hold selects nothing.
    std::span<const CodePosition> codes{};
    // Choice: the bits of the field that hold the code (0: the whole field);
    // Check: the bits a tick sets.
    unsigned long mask = 0;
    int index = 0; // which field of that path, where a message repeats a name
};

// A settings dialog's controls bound to the fields of the messages it
// shows and sends, resolved once at creation. Each message is the
// registered object of its number in the program's message registry
// (registered now if no window has it yet), which holds ZEL's last echo.
//
// Fill puts ZEL's values in the controls and remembers what it showed.
// Build makes the message to send as a copy of ZEL's echo in which only the
// fields whose control differs from what Fill showed are set from their
// controls: fields the dialog does not show, and fields the operator left
// alone, go back exactly as ZEL sent them (an unknown code included).
// Before any Fill every control counts as edited.
//
// A name, path or message that cannot be resolved is a programming error
// and stops the program.
class MessageBinding
{
public:
    // The rows are kept by reference: tables of static storage.
    MessageBinding(QWidget& window, CMessage_buffer& messages, std::span<const MessageRow> rows);
    ~MessageBinding();
    MessageBinding(const MessageBinding&) = delete;
    MessageBinding& operator=(const MessageBinding&) = delete;

    // The registered object of a bound message (null for another number).
    CMessage_base* Registered(unsigned short number) const;
    // The registered object holds ZEL's message of its number.
    bool Received(unsigned short number) const;
    // The bound messages in table order.
    std::vector<unsigned short> Messages() const;

    // Fills the controls of every bound message that holds its own number;
    // only the rows of `control` when it is given. True if any was filled.
    bool Fill(const char* control = nullptr);
    // The controls show this ZEL's message of that number (filled since the
    // last Forget).
    bool Filled(unsigned short number) const;
    // Another ZEL: nothing shown is its value any more.
    void Forget();

    // Checks every edited field of the enabled controls, in table order.
    // The first that does not convert or lies outside its range gets the
    // focus and its message box; false then.
    bool Validate() const;
    // Whether a row's control differs from what Fill showed (always true
    // before a Fill).
    bool Edited(const char* control) const;
    // The message to send: a copy of the registered one with the edited
    // fields set (only the rows of `control` when it is given). Validate
    // first: a field that does not convert is left as received.
    std::unique_ptr<CMessage_base> Build(unsigned short number,
                                         const char* control = nullptr) const;

    // The text a range check shows ("Value must be in the range 0.01 to 20.").
    static QString RangeText(double min, double max);

private:
    struct Bound;

    QVariant Current(const Bound& bound) const;
    void Show(Bound& bound);
    void Write(const Bound& bound, CItem& field) const;
    Bound* Find(const char* control);
    const Bound* Find(const char* control) const;

    CMessage_buffer& _messages;
    std::vector<Bound> _rows;
    std::vector<std::pair<unsigned short, bool>> _filled; // per message: filled since Forget
};
