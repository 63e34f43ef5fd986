#include "view_windows.h"

#include "form_alarm.h"
#include "form_command_reply.h"
#include "form_message_log.h"
#include "window_registry.h"

namespace {

// Places in the View menu, leaving room for the windows listed between them.
constexpr int kMenuOrderMessageLog = 100;
constexpr int kMenuOrderCommandReply = 1400;

template <class Form> WindowFactory Factory()
{
    return [](ViewerContext& context, QWidget* owner) -> TFormZelBase* {
        return new Form(context, owner);
    };
}

} // namespace

void RegisterViewWindows(WindowRegistry& registry)
{
    WindowEntry messageLog;
    messageLog.name = QStringLiteral("FormMessageLog");
    messageLog.menuPath = QStringLiteral("&View/&Message Log...");
    messageLog.factory = Factory<TFormMessageLog>();
    messageLog.createdAtStart = true;
    messageLog.menuOrder = kMenuOrderMessageLog;
    registry.Add(std::move(messageLog));

    WindowEntry commandReply;
    commandReply.name = QStringLiteral("FormCommandReply");
    commandReply.menuPath = QStringLiteral("&View/&Command Reply...");
    commandReply.factory = Factory<TFormCommandReply>();
    commandReply.createdAtStart = true;
    commandReply.menuOrder = kMenuOrderCommandReply;
    registry.Add(std::move(commandReply));

    // Shown by Group 10 only; no menu item.
    WindowEntry alarm;
    alarm.name = QStringLiteral("FormAlarm");
    alarm.factory = Factory<TFormAlarm>();
    alarm.createdAtStart = true;
    alarm.show = WindowShow::None;
    registry.Add(std::move(alarm));
}
