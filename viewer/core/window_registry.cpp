#include "window_registry.h"

#include "form_zel_base.h"

#include <algorithm>

const char* const kStartupWindows[] = {
    "FormScsiLogging",
    "FormOutputPort",
    "FormTimeSync",
    "FormEvents",
    "FormGeneralData",
    "FormDisplayPort",
    "FormGpsInstallation",
    "FormUserAccuracy",
    "FormMessageLog",
    "FormCommandReply",
    "FormFrameControl",
    "FormEthernetLogging",
    "FormGpsData",
    "FormStatistics",
    "FormSaveSettings",
    "FormCalibrationControl",
    "FormZeroVelocityUpdateControl",
    "FormMovingMap",
    "FormFaults",
    "FormGravityCorrection",
    "FormPositionFixControl",
    "FormEthernetLogging2",
    "FormInstallation",
    "FormGpsAndNavData",
    "FormStatisticsStatus",
    "FormAlarm",
    "FormIdgpsSettings",
    "FormDahsInstallation",
    "FormIpAddress",
    "FormModemBaseSettings",
    "FormAMTControl",
    "FormDistanceBased",
    "FormSbasSettings",
};
const int kStartupWindowCount = static_cast<int>(std::size(kStartupWindows));

int StartupIndex(const QString& name)
{
    for (int i = 0; i < kStartupWindowCount; ++i)
        if (name == QLatin1String(kStartupWindows[i]))
            return i;
    return -1;
}

void WindowRegistry::Add(WindowEntry entry)
{
    for (WindowEntry& existing : _entries) {
        if (existing.name == entry.name) {
            existing = std::move(entry);
            return;
        }
    }
    _entries.push_back(std::move(entry));
}

const WindowEntry* WindowRegistry::Find(const QString& name) const
{
    for (const WindowEntry& entry : _entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::vector<const WindowEntry*> WindowRegistry::StartupEntries() const
{
    std::vector<std::pair<int, const WindowEntry*>> ordered;
    for (const WindowEntry& entry : _entries) {
        if (!entry.createdAtStart)
            continue;
        int order = entry.startOrder;
        if (order < 0)
            order = StartupIndex(entry.name);
        if (order < 0)
            order = kStartupWindowCount;
        ordered.emplace_back(order, &entry);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const WindowEntry*> result;
    for (const auto& item : ordered)
        result.push_back(item.second);
    return result;
}

TFormZelBase* CreateRegisteredWindow(const WindowEntry& entry, ViewerContext& context,
                                     QWidget* owner)
{
    if (!entry.factory)
        return nullptr;
    TFormZelBase* window = entry.factory(context, owner);
    if (!window)
        return nullptr;
    if (window->objectName().isEmpty())
        window->setObjectName(entry.name);
    window->ResetData(0);
    return window;
}

QStringList SplitMenuPath(const QString& path)
{
    QStringList levels;
    QString current;
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('/')) {
            if (i + 1 < path.size() && path[i + 1] == QLatin1Char('/')) {
                current += QLatin1Char('/');
                ++i;
                continue;
            }
            levels << current;
            current.clear();
            continue;
        }
        current += path[i];
    }
    if (!current.isEmpty() || !levels.isEmpty())
        levels << current;
    return levels;
}
