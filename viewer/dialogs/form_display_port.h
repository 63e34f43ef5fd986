#pragma once

#include "display_port_request.h"
#include "form_zel_settings.h"

#include <QTimer>

#include <vector>

class CMessage51;
class QLabel;
class QListWidget;

// "Display Port Control": the groups ZEL sends on its display port
// (Message 51) as a check list, and the display-port receiver's counters.
// It is the provider of RequestDisplayGroup for the other windows.
class TFormDisplayPort : public TFormZelSettings, public IDisplayPortControl
{
    Q_OBJECT
public:
    static constexpr int kCounters = 9;

    explicit TFormDisplayPort(ViewerContext& context, QWidget* owner = nullptr);

    bool ApplySettings() override;
    bool AcceptsMessages() override;
    bool ResetData(int) override;
    bool RequestDisplayGroup(unsigned short group) override;

    // The group number of each entry of the list, in list order.
    const std::vector<unsigned short>& ListedGroups() const { return _groups; }
    bool Ticked(unsigned short group) const;

    QListWidget* groupSelect = nullptr;
    QLabel* Counter[kCounters] = {};

protected:
    void SettingsReceived() override;
    void FormShow() override;

private:
    void ShowCounters();
    int EntryOf(unsigned short group) const;

    CMessage51* _message = nullptr;
    std::vector<unsigned short> _groups;
    bool _filled = false;
    // While shown, the counters follow the receiver: bad records and
    // dropped datagrams reach no window, so no record would refresh them.
    QTimer _counterTimer;
};
