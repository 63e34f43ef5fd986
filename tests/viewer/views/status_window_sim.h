#pragma once

// A status window on the table-driven base against a simulated ZEL
// in-process: opened through its menu item while the viewer is controller,
// it puts its groups on the display port, every bound control comes to show
// a value, and the values move with the records.
#include "message_box.h"
#include "settings.h"
#include "sim_unit.h"
#include "sim_viewer_fixture.h"
#include "socket_control.h"
#include "socket_display.h"
#include "status_view.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer/main/form_main.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer_context.h"
#include "window_catalogue.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct SimWindow {
    const char* name;
    // Controls that may show nothing or "N/A" with the simulator's data:
    // texts it leaves empty and counts it leaves not available.
    std::vector<const char*> mayStayEmpty;
};

inline void PrintTo(const SimWindow& window, std::ostream* os)
{
    *os << window.name;
}

// The texts of every control a window's layout binds: values, lamps (their
// state, or "" while grey) and tables (their cells, "" without rows).
inline std::vector<std::pair<QString, QString>> Shown(const TFormStatusView& window)
{
    std::vector<std::pair<QString, QString>> shown;
    for (const StatusBox& box : window.Layout().boxes)
        for (const StatusItem& item : box.items) {
            switch (item.kind) {
            case StatusKind::Value: {
                const auto* label = window.findChild<QLabel*>(QLatin1String(item.field.control));
                shown.emplace_back(item.field.control, label ? label->text() : QString());
                break;
            }
            case StatusKind::Lamp: {
                const auto* lamp = window.findChild<QWidget*>(QLatin1String(item.field.control));
                shown.emplace_back(item.field.control,
                                   lamp && lamp->isEnabled()
                                       ? QString::number(lamp->property("State").toBool())
                                       : QString());
                break;
            }
            case StatusKind::Grid: {
                const auto* table =
                    window.findChild<QTableWidget*>(QLatin1String(item.grid.control));
                QStringList cells;
                for (int r = 0; table && r < table->rowCount(); ++r)
                    for (int c = 0; c < table->columnCount(); ++c)
                        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
                shown.emplace_back(item.grid.control, cells.join(QLatin1Char('|')));
                break;
            }
            case StatusKind::Place:
                break;
            }
        }
    return shown;
}

class StatusWindowSimTest : public SimViewerFixture<::testing::TestWithParam<SimWindow>>
{
protected:
    // The window of the test's parameter, opened from its menu item as
    // controller: it asks for its groups, fills and follows the records.
    void OpensAsksForItsGroupsFillsAndFollows()
    {
        const SimWindow& param = GetParam();
        const CatalogueWindow* catalogue = FindCatalogueWindow(param.name);
        ASSERT_NE(catalogue, nullptr);
        ASSERT_TRUE(Connect());
        // The summary's own display groups first, once ZEL's selection is known.
        ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));
        ASSERT_TRUE(Run([&] { return unit->DisplayGroups().contains(4); }));

        QAction* item = main->MenuItem(QStringLiteral("Menu") + param.name);
        ASSERT_NE(item, nullptr) << "a built window has its menu item";
        item->trigger();
        auto* window = context.windows.Find<TFormStatusView>(param.name);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());

        for (unsigned short group : DisplayGroupsOf(*catalogue))
            EXPECT_TRUE(Run([&] { return unit->DisplayGroups().contains(group); }))
                << "group " << group << " put on the display port";

        const auto mayStayEmpty = [&](const QString& control) {
            return std::any_of(param.mayStayEmpty.begin(), param.mayStayEmpty.end(),
                               [&](const char* name) { return control == QLatin1String(name); });
        };
        const auto filled = [&] {
            for (const auto& [control, text] : Shown(*window))
                if (!mayStayEmpty(control) && (text.isEmpty() || text == QLatin1String("N/A")))
                    return false;
            return true;
        };
        EXPECT_TRUE(Run(filled));
        for (const auto& [control, text] : Shown(*window))
            if (!mayStayEmpty(control)) {
                EXPECT_FALSE(text.isEmpty()) << control.toStdString();
                EXPECT_NE(text, "N/A") << control.toStdString();
            }

        const auto before = Shown(*window);
        // The control-port windows count what the controller sends: a keep-alive,
        // as the viewer sends every few seconds of real time.
        context.control->SendKeepAlive();
        EXPECT_TRUE(Run([&] { return Shown(*window) != before; })) << "a value follows the records";
    }
};
