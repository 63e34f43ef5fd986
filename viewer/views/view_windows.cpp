#include "view_windows.h"

#include "form_alarm.h"
#include "form_command_reply.h"
#include "form_imu_data.h"
#include "form_message_log.h"
#include "window_registry.h"

namespace {

template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

void RegisterViewWindows(WindowRegistry& registry)
{
    registry.Add(kFormMessageLog, Factory<TFormMessageLog>());
    registry.Add(kFormCommandReply, Factory<TFormCommandReply>());
    registry.Add(kFormAlarm, Factory<TFormAlarm>());
    registry.Add(kFormImuData, Factory<TFormImuData>());
}
