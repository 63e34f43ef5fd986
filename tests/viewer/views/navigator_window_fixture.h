#pragma once

// Fixtures of the navigator, Kalman filter, faults and position plot window
// tests: windows created through the registry and fed records through the
// real registries and dispatch (offscreen); and a simulated ZEL in-process
// with the main window connected as controller.
#include "byte_stream.h"
#include "comm_fixtures.h"
#include "free_ports.h"
#include "icd_base.h"
#include "message_box.h"
#include "record_buffers.h"
#include "settings.h"
#include "sim_unit.h"
#include "socket_display.h"
#include "test_support.h"
#include "view_windows.h"
#include "viewer/main/form_main.h"
#include "viewer/main/form_zel_vy.h"
#include "viewer_context.h"
#include "window_registry.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The text of a window's label, and of a table's cell.
inline QString Text(const QWidget* window, const char* label)
{
    const auto* found = window->findChild<QLabel*>(QLatin1String(label));
    EXPECT_NE(found, nullptr) << label;
    return found ? found->text() : QString();
}
inline QString Cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table ? table->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

class WindowFixture : public ::testing::Test
{
protected:
    WindowFixture()
    {
        QLocale::setDefault(QLocale::c());
        RegisterViewWindows(registry);
    }

    template <class Form> Form* Create(const char* name)
    {
        const WindowEntry* entry = registry.Find(QLatin1String(name));
        EXPECT_NE(entry, nullptr) << name;
        return entry ? dynamic_cast<Form*>(CreateRegisteredWindow(*entry, context)) : nullptr;
    }

    // A record as ZEL sends it, through the registry and every window, then
    // the next frame.
    void Dispatch(CIcd_base& record)
    {
        record.Set_checksum();
        Dispatch(std::vector<unsigned char>(record.Get_data_pointer(),
                                            record.Get_data_pointer() + record.Get_size()));
    }
    void Dispatch(const std::vector<unsigned char>& bytes)
    {
        CByte_stream stream(bytes.data(), bytes.size());
        stream >> context.groups;
        ASSERT_EQ(context.groups.Check(), kValidGroup);
        context.windows.GroupReceived();
        context.windows.PaintFrame();
    }
    void DispatchMessage(CIcd_base& message)
    {
        message.Set_checksum();
        const std::vector<unsigned char> bytes(message.Get_data_pointer(),
                                               message.Get_data_pointer() + message.Get_size());
        CByte_stream stream(bytes.data(), bytes.size());
        stream >> context.messages;
        ASSERT_EQ(context.messages.Check(), kValidMessage);
        context.messages.Deliver();
        context.windows.MessageReceived();
        context.windows.PaintFrame();
    }

    WindowRegistry registry;
    ViewerContext context;
};

class SimFixture : public ::testing::Test
{
protected:
    SimFixture() : ports(FreePortOffset()) {}

    // Before the unit starts: the scenario of a test.
    virtual void Configure(SimOptions&) {}

    void SetUp() override
    {
        ASSERT_GT(ports.offset(), 0);
        // System mode, so that the System menu's windows ask for their groups.
        WindowSettings(QStringLiteral("FormZelVy"))
            .setValue(QStringLiteral("System"),
                      static_cast<qlonglong>(TFormMain::kDefaultSystemAccessCode));
        options.portOffset = ports.offset();
        options.quiet = true;
        options.fast = true;
        options.displayRate = 5;
        Configure(options);
        unit = std::make_unique<SimUnit>(options, 0);
        ASSERT_TRUE(unit->Start().isEmpty());
        RegisterViewWindows(registry);
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop(); // the watchdog is not under test
        main->show();
    }

    // Lets the unit run `step` seconds at a time until the condition holds.
    bool Run(const std::function<bool()>& done, int steps = 300, double step = 0.2)
    {
        for (int i = 0; i < steps && !done(); ++i) {
            unit->Advance(step);
            WaitUntil(
                [&] {
                    return main->DisplayReceiver()->Statistics().packetsReceived >=
                           unit->DatagramsSent();
                },
                200);
            context.windows.PaintFrame();
        }
        return done();
    }

    bool Connect()
    {
        if (!Run([&] { return main->Addresses().size() == 1; }))
            return false;
        main->ConnectAction(true);
        return WaitUntil([&] { return main->PanelText(4) == "Connected"; }) &&
               WaitUntil([&] { return unit->ControllerConnected(); }) &&
               Run([&] { return main->DisplayCheckCountdown() == 0; });
    }

    // Opens a window through its menu item, as the operator does.
    template <class Form> Form* Open(const char* name)
    {
        QAction* item = main->MenuItem(QStringLiteral("Menu") + name);
        EXPECT_NE(item, nullptr) << "a built window has its menu item: " << name;
        if (!item)
            return nullptr;
        item->trigger();
        return context.windows.Find<Form>(name);
    }

    ScopedPortOffset ports;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
};
