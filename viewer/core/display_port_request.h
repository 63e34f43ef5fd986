#pragma once

#include "window_list.h"
#include "window_names.h"

struct ViewerContext;

// What the other windows need of the Display Port dialog
// (kFormDisplayPort): make sure one group is on ZEL's display port. The
// dialog implements it next to its settings base; callers find it among the
// created windows by that name.
class IDisplayPortControl
{
public:
    virtual ~IDisplayPortControl() = default;

    // Only while connected as controller: a group of the dialog's list that
    // is not ticked is ticked and the dialog's settings are applied (which
    // sends Message 51). False without a connection or for a group the list
    // does not hold.
    virtual bool RequestDisplayGroup(unsigned short group) = 0;
};

inline IDisplayPortControl* FindDisplayPortControl(const WindowList& windows)
{
    return windows.Find<IDisplayPortControl>(QString::fromLatin1(kFormDisplayPort));
}

// Groups the Display Port dialog lists: the standard display groups, and
// the diagnostic groups (above 20000) in System mode only.
bool IsDisplayPortGroup(unsigned short group, bool systemMode);

// Makes sure a group is on ZEL's display port, only while the viewer is
// controller (connected, not connecting) and ZEL's own selection has
// arrived (the registered Message 51 holds it): through the Display Port
// dialog when it exists; without the dialog the selection ZEL last echoed
// is extended by the group and sent, and kept as the selection the next
// request builds on. Before ZEL's selection is known nothing is sent, since
// the groups ZEL sends unasked would be dropped. True when the group is
// (now) selected.
bool RequestDisplayGroup(ViewerContext& context, unsigned short group);
