// The status windows of ZEL's processes against a simulated ZEL in-process:
// opened through their System menu items while the viewer is controller,
// each puts its group on the display port, every bound control comes to
// show a value, and the values move with the records.
#include "comm_fixtures.h"
#include "message_box.h"
#include "settings.h"
#include "sim_unit.h"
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

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

struct SimWindow {
    const char* name;
    // Text fields the simulator may leave empty (it fills no names yet).
    std::vector<const char*> mayStayEmpty;
};

void PrintTo(const SimWindow& window, std::ostream* os)
{
    *os << window.name;
}

const SimWindow kWindows[] = {
    {kFormNmeaStatus, {"ComPort", "FailedGroup"}},
    {kFormRtStatus, {"ComPort"}},
    {kFormDahsStatus, {}},
    {kFormDiscreteStatus, {}},
    {kFormImuStatus, {"HardwareInterface"}},
    {kFormPriGpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormSecGpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormAuxGpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormAux2GpsStatus, {"SerialPort", "LastDecodeRejected"}},
    {kFormSystemStatus, {"DeadTask"}},
    {kFormOmgrStatus, {"FailedGroup"}},
    {kFormImgrStatus, {"LastPortOperationFailed", "LastMessageFailed"}},
};

// What every bound control shows: a value label's text, a lamp's state
// ("" while grey).
std::vector<std::pair<QString, QString>> Shown(const TFormStatusView& window)
{
    std::vector<std::pair<QString, QString>> shown;
    for (const StatusBox& box : window.Layout().boxes)
        for (const StatusItem& item : box.items) {
            const QString name = QLatin1String(item.field.control);
            if (item.kind == StatusKind::Lamp) {
                const auto* lamp = window.findChild<QWidget*>(name);
                shown.emplace_back(name, lamp && lamp->isEnabled()
                                             ? QString::number(lamp->property("State").toBool())
                                             : QString());
            } else if (item.kind == StatusKind::Value) {
                const auto* label = window.findChild<QLabel*>(name);
                shown.emplace_back(name, label ? label->text() : QString());
            }
        }
    return shown;
}

class ProcessStatusSimTest : public ::testing::TestWithParam<SimWindow>
{
protected:
    ProcessStatusSimTest() : ports(FreePortOffset()) {}

    void SetUp() override
    {
        ASSERT_GT(ports.offset(), 0);
        // System mode: these windows are on the System menu.
        WindowSettings(QStringLiteral("FormZelVy"))
            .setValue(QStringLiteral("System"),
                      static_cast<qlonglong>(TFormMain::kDefaultSystemAccessCode));
        options.portOffset = ports.offset();
        options.quiet = true;
        options.fast = true;
        options.displayRate = 5;
        unit = std::make_unique<SimUnit>(options, 0);
        ASSERT_TRUE(unit->Start().isEmpty());
        RegisterViewWindows(registry);
        main = std::make_unique<TFormZelVy>(context, registry);
        main->CreateStartupWindows();
        main->Timer1->stop(); // the watchdog is not under test
        main->show();
        ASSERT_TRUE(context.options.systemMode);
    }

    // Lets the unit run until the condition holds (the viewer works meanwhile).
    bool Run(const std::function<bool()>& done)
    {
        for (int i = 0; i < 300 && !done(); ++i) {
            unit->Advance(0.2);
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

    ScopedPortOffset ports;
    ScopedMessageBoxResponder boxes;
    SimOptions options;
    std::unique_ptr<SimUnit> unit;
    ViewerContext context;
    WindowRegistry registry;
    std::unique_ptr<TFormZelVy> main;
};

} // namespace

TEST_P(ProcessStatusSimTest, OpensAsksForItsGroupFillsAndFollows)
{
    const SimWindow& param = GetParam();
    const CatalogueWindow* catalogue = FindCatalogueWindow(param.name);
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(Run([&] { return main->Addresses().size() == 1; }));
    main->ConnectAction(true);
    ASSERT_TRUE(WaitUntil([&] { return main->PanelText(4) == "Connected"; }));
    ASSERT_TRUE(WaitUntil([&] { return unit->ControllerConnected(); }));
    ASSERT_TRUE(Run([&] { return main->DisplayCheckCountdown() == 0; }));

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

INSTANTIATE_TEST_SUITE_P(Windows, ProcessStatusSimTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });
