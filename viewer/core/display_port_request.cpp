#include "display_port_request.h"

#include "form_zel_base.h"
#include "message51.h"
#include "socket_control.h"
#include "viewer_context.h"

#include <algorithm>
#include <vector>

bool IsDisplayPortGroup(unsigned short group, bool systemMode)
{
    if (group > 20000)
        return systemMode;
    return (group >= 1 && group <= 17) || (group >= 20 && group <= 26) ||
           (group >= 29 && group <= 33) || group == 44 || group == 99 || group == 20000;
}

bool RequestDisplayGroup(ViewerContext& context, unsigned short group)
{
    // Only the controller changes the selection, and only once ZEL has told
    // its own: a selection sent before would drop the groups ZEL sends
    // unasked (1, 2, 3 and 10), and so would the dialog's unfilled ticks.
    if (!context.control || !context.control->IsConnected() || context.control->IsConnecting())
        return false;
    auto* selection = dynamic_cast<CMessage51*>(context.messages.Find_record(CMessage51::kNumber));
    if (!JustReceived(selection))
        return false;
    if (IDisplayPortControl* dialog = FindDisplayPortControl(context.windows))
        return dialog->RequestDisplayGroup(group);

    const bool systemMode = context.options.systemMode;
    if (!IsDisplayPortGroup(group, systemMode))
        return false;

    // The groups the dialog would hold ticked: those of ZEL's selection
    // that it lists, in list order.
    std::vector<unsigned short> groups;
    bool present = false;
    const int used = selection->Display_port_groups.Get_number_used();
    for (int i = 0; i < used; ++i) {
        const unsigned short number = selection->Display_port_groups.Get_item(i).Get();
        present = present || number == group;
        if (IsDisplayPortGroup(number, systemMode) &&
            std::find(groups.begin(), groups.end(), number) == groups.end())
            groups.push_back(number);
    }
    if (present)
        return true;
    if (groups.size() >= CMessage51::MAXIMUM_GROUPS)
        return false;
    groups.push_back(group);
    std::sort(groups.begin(), groups.end());

    CMessage51 message;
    message.Set_counts(static_cast<unsigned>(groups.size()));
    for (size_t i = 0; i < groups.size(); ++i)
        message.Display_port_groups.Get_item(static_cast<int>(i)).Set(groups[i]);
    context.control->SendCommand(message);
    // The next request adds to this one, as ticks in the dialog would.
    Copy_record(*selection, message);
    selection->Apply_counts();
    return true;
}
