#pragma once

#include "window_list.h"
#include "window_names.h"

// What the Integrated DGPS status window needs of the SBAS Settings dialog
// (kFormSbasSettings): the private (subscription) service chosen there. The
// dialog implements it next to its settings base; without the dialog the
// status window shows every box.
class ISbasSettings
{
public:
    virtual ~ISbasSettings() = default;

    // The item of the private service list that is selected, from 0
    // ("Varnell RTX"); -1 when none is.
    virtual int PrivateServiceIndex() const = 0;
};

inline ISbasSettings* FindSbasSettings(const WindowList& windows)
{
    return windows.Find<ISbasSettings>(QString::fromLatin1(kFormSbasSettings));
}
