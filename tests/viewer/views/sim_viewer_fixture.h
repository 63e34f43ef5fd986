#pragma once

// A simulated ZEL in-process and the real main window with its start-up
// windows, in System mode (so that the System menu's windows ask for their
// groups), for the window tests that run against the simulator. Base is
// ::testing::Test or a ::testing::TestWithParam.
#include "comm_fixtures.h"
#include "free_ports.h"
#include "message_box.h"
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

#include <gtest/gtest.h>

#include <functional>
#include <memory>

template <class Base> class SimViewerFixture : public Base
{
protected:
    SimViewerFixture() : ports(FreePortOffset()) {}

    // Before the unit starts: the scenario of a test.
    virtual void Configure(SimOptions&) {}

    void SetUp() override
    {
        ASSERT_GT(ports.offset(), 0);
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
        ASSERT_TRUE(context.options.systemMode);
    }

    // Lets the unit run `step` seconds at a time until the condition holds
    // (the viewer works meanwhile).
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

    // Takes control of the unit and waits for the summary's own display
    // groups to be settled.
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
        return context.windows.template Find<Form>(name);
    }

    ScopedPortOffset ports;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
};
