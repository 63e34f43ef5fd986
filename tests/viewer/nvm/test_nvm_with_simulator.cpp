// A configuration saved from what the simulator echoes, then loaded back into
// it over the control connection.
#include "nvm_file.h"

#include "catalogue.h"
#include "comm_fixtures.h"
#include "message_box.h"
#include "message_numbers.h"
#include "messages.h"
#include "record_buffers.h"
#include "sim_unit.h"
#include "socket_control.h"
#include "socket_display.h"
#include "test_support.h"
#include "zel_ports.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

TEST(NvmWithSimulator, SavedSettingsLoadBackIntoTheUnit)
{
    ScopedPortOffset ports(FreePortOffset());
    SimOptions options;
    options.portOffset = ports.offset();
    options.quiet = true;
    SimUnit unit(options, 0);
    // Start returns an empty text on success; the unit runs with the port offset held for this
    // test.
    ASSERT_TRUE(unit.Start().isEmpty());

    // The viewer's registry: every settings message a window would register.
    CMessage_buffer messages;
    CGroup_buffer groups;
    for (const CatalogueEntry& entry : MessageCatalogue()) {
        auto record = entry.make(nullptr, 0);
        // Each record starts with Icd_id 0xFFFF, the mark of a record never received, so only
        // messages the unit echoes are later counted as saved.
        record->Header().Icd_id.Set(0xFFFF);
        messages.Register(static_cast<CMessage_base*>(record.release()), entry.number);
    }
    ScopedMessageBoxResponder boxes;
    RecordingDispatcher dispatcher;
    MessageRecorder window;
    auto* receiver = new CSocket_display(&window);
    receiver->SetGroupBuffer(&groups);
    receiver->SetMessageBuffer(&messages);
    receiver->SetDispatcher(&dispatcher);
    ASSERT_EQ(receiver->Open(0, kZelDisplayPort), 0);
    auto* echoed20 = static_cast<CMessage_base*>(messages.Find_record(20));
    // Waits for message 20 to arrive on the display port, advancing the simulated unit a quarter
    // second per poll.
    ASSERT_TRUE(WaitUntil([&] {
        unit.Advance(0.25);
        return echoed20->Header().Icd_id.Get() == 20;
    }));

    const std::string path = testing::TempDir() + "nvm_round_trip.nvm";
    ASSERT_TRUE(SaveNvmFile(messages, path));
    std::set<int> saved;
    // The numbers the file should deliver: records received, minus those never sent from a file.
    for (const auto& node : messages.GetList())
        if (node.record->Header().Icd_id.Get() != 0xFFFF && !IsNeverSentFromFile(node.number))
            saved.insert(node.number);
    ASSERT_FALSE(saved.empty());

    auto* control = new CSocket_control(&window);
    control->SetMessageBuffer(&messages);
    control->SetConnectMessage(WM_CONTROL_CONNECT_RESULT);
    control->SetDispatcher(&dispatcher);
    ASSERT_EQ(control->Connect(kLoopback1, kZelControlPort), 0);
    ASSERT_TRUE(WaitUntil([&] { return unit.ControllerConnected() && !control->IsConnecting(); }));

    // Change a setting on the unit, then load the file: the saved value returns.
    CMessage24 changed;
    changed.User_position_accuracy.Set(9.0f);
    ASSERT_GT(control->SendCommand(changed), 0);
    // The change is the unit's first command, so the loaded ones start at index 1.
    ASSERT_TRUE(WaitUntil([&] { return unit.Commands().size() == 1; }));

    ControlPortSender sender(*control);
    const auto report = LoadNvmFile(path, sender, [](const std::string&) {});
    EXPECT_EQ(report.sent, static_cast<int>(saved.size()));
    ASSERT_TRUE(
        WaitUntil([&] { return static_cast<size_t>(unit.Commands().size()) == 1 + saved.size(); }));
    std::set<int> received;
    // The command at index i carries transaction i + 1, so index 1 carries 2.
    for (qsizetype i = 1; i < unit.Commands().size(); ++i) {
        received.insert(unit.Commands()[i].number);
        EXPECT_EQ(unit.Commands()[i].code, 1) << unit.Commands()[i].number;
        EXPECT_EQ(unit.Commands()[i].transaction, static_cast<int>(i + 1));
    }
    EXPECT_EQ(received, saved);
    auto* held = dynamic_cast<CMessage24*>(unit.Setting(24));
    ASSERT_NE(held, nullptr);
    // 2.0 is the value echoed before saving, not the 9.0 sent after it.
    EXPECT_FLOAT_EQ(held->User_position_accuracy.Get(), 2.0f);
    std::remove(path.c_str());
}
