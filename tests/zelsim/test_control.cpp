/*
 * Drives a simulated unit through its control port and checks two things: the acknowledgements the
 * controller reads back, and the effects that later show up in the display stream or in the unit's
 * own state. Each test fills a message from MakeMessage with Put and sends it with a transaction
 * number. It then advances the unit with Run and decodes the newest matching record with Last.
 * StatusA reads its bits from the newest group 10, so a change in state is only visible after a
 * Run has let the unit broadcast again.
 */
#include "sim_fixture.h"

#include "catalogue.h"
#include "record_access.h"

#include <gtest/gtest.h>

namespace {

// The last received record of a number, decoded.
std::unique_ptr<CIcd_base> Last(const SimFixture& sim, bool isGroup, int number)
{
    // Each matching record replaces the one before, so the newest wins; the result stays null when
    // nothing matching has arrived.
    std::unique_ptr<CIcd_base> last;
    for (const auto& r : sim.ScanAll()) {
        // Only records with a non-negative check are decoded.
        if (r.isGroup != isGroup || r.number != number || r.check < 0)
            continue;
        // A default record is made from the catalogue entry and the received bytes are copied over
        // it. The copy is capped at the allocated size. Apply_counts then lays out the variable
        // parts from the counts that were just copied in.
        last = FindCatalogueEntry(isGroup, static_cast<unsigned short>(number))->make(nullptr, 0);
        std::memcpy(last->Get_data_pointer(), r.bytes.data(),
                    std::min<size_t>(r.bytes.size(), last->Get_allocated_size()));
        last->Apply_counts();
    }
    return last;
}

quint32 StatusA(const SimFixture& sim)
{
    auto g10 = Last(sim, true, 10);
    // Gives 0 when no group 10 has been received yet, so every bit test reads false instead of
    // dereferencing null.
    return g10 ? static_cast<quint32>(Get(*g10, "General Status A")) : 0;
}

} // namespace

TEST(SimControl, NavigateGoesThroughAlignmentAndEchoesTheMode)
{
    SimOptions options;
    options.fast = true;
    SimFixture sim(options);
    Controller controller(sim);
    auto navigate = MakeMessage(50);
    Put(*navigate, "Navigation Mode", 2);
    // The acknowledgement echoes both the message number and the transaction stamped by the
    // controller.
    const auto ack = controller.Send(*navigate, 7);
    EXPECT_EQ(ack.id, 50);
    EXPECT_EQ(ack.code, 1);
    EXPECT_EQ(ack.transaction, 7);

    // With the fast option the phases are checked at 1 s, 3 s and 6 s of unit time in total:
    // coarse levelling, then fine align, then full navigation, each clearing the one before.
    sim.Run(1.0);
    EXPECT_TRUE(StatusA(sim) & SimUnit::kCoarseLevelling);
    EXPECT_EQ(Get(*Last(sim, false, 50), "Navigation Mode"), 2);
    sim.Run(2.0);
    EXPECT_TRUE(StatusA(sim) & SimUnit::kFineAlign);
    EXPECT_FALSE(StatusA(sim) & SimUnit::kCoarseLevelling);
    sim.Run(3.0);
    EXPECT_TRUE(StatusA(sim) & SimUnit::kFullNavigation);
    EXPECT_FALSE(StatusA(sim) & SimUnit::kFineAlign);

    // The same message object is reused with mode 1. One second later full navigation has ended
    // and the Message 50 echo shows the new mode.
    Put(*navigate, "Navigation Mode", 1);
    EXPECT_EQ(controller.Send(*navigate, 8).code, 1);
    sim.Run(1.0);
    EXPECT_FALSE(StatusA(sim) & SimUnit::kFullNavigation);
    EXPECT_EQ(Get(*Last(sim, false, 50), "Navigation Mode"), 1);
}

TEST(SimControl, SettingsAreAppliedEchoedAndSaved)
{
    SimFixture sim;
    Controller controller(sim);
    auto accuracy = MakeMessage(24);
    Put(*accuracy, "User Position Accuracy", 7.5);
    auto ack = controller.Send(*accuracy, 1);
    EXPECT_EQ(ack.code, 1);
    // newParameter is 1 when the sent value changes the stored setting. Sending the identical
    // value again gives 0.
    EXPECT_EQ(ack.newParameter, 1);
    EXPECT_EQ(controller.Send(*accuracy, 2).newParameter, 0); // nothing new the second time
    sim.Run(1.0);
    EXPECT_FLOAT_EQ(
        static_cast<float>(Field(*Last(sim, false, 24), "User Position Accuracy")->GetReal()),
        7.5f);
    EXPECT_TRUE(StatusA(sim) & SimUnit::kConfigurationChanged);

    auto save = MakeMessage(54);
    Put(*save, "Control", 1);
    EXPECT_EQ(controller.Send(*save, 3).code, 1);
    sim.Run(1.0);
    // The save bit is up one second after the save command and the changed bit is cleared. After 3
    // s more the save has finished.
    EXPECT_TRUE(StatusA(sim) & SimUnit::kSaveInProgress);
    EXPECT_FALSE(StatusA(sim) & SimUnit::kConfigurationChanged);
    sim.Run(3.0);
    EXPECT_FALSE(StatusA(sim) & SimUnit::kSaveInProgress);

    // The display selection follows Message 51.
    auto selection = MakeMessage(51);
    auto* selectionRecord = selection.get();
    // The group list has variable length. The count is set first, and Apply_counts lays out two
    // entries. Then the header byte count is rewritten as the new size less 8 and the footer is
    // reset, so the frame matches the resized record.
    Put(*selectionRecord, "Number of Groups for Display", 2);
    selectionRecord->Apply_counts();
    selectionRecord->Header().Byte_count.Set(
        static_cast<unsigned short>(selectionRecord->Get_size() - 8));
    selectionRecord->Footer().Set_default();
    Put(*selectionRecord, "Display Port Groups/Display Port Groups 0", 1);
    Put(*selectionRecord, "Display Port Groups/Display Port Groups 1", 8);
    EXPECT_EQ(controller.Send(*selectionRecord, 4).code, 1);
    // The new selection holds as soon as the acknowledgement arrives, before any Run.
    EXPECT_EQ(sim.unit->DisplayGroups(), (QVector<int>{1, 8}));
    // Earlier datagrams are dropped so that only groups sent after the change are counted.
    sim.datagrams.clear();
    sim.Run(2.0);
    std::set<int> groups;
    for (const auto& r : sim.ScanAll())
        if (r.isGroup)
            groups.insert(r.number);
    EXPECT_EQ(groups, (std::set<int>{1, 8}));
}

TEST(SimControl, BadFramesAndRejectionsGetTheirCodes)
{
    SimOptions options;
    options.rejected = {33};
    SimFixture sim(options);
    Controller controller(sim);
    auto mode = MakeMessage(50);
    Put(*mode, "Navigation Mode", 2);

    struct Case {
        const char* what;
        std::function<QByteArray()> bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"checksum",
         [&] {
             auto b = controller.Image(*mode, 11);
             // Changing a byte inside the frame is expected to give a single acknowledgement with
             // code 10.
             b[10] = 9;
             return b;
         },
         {10}},
        {"end mark",
         [&] {
             auto b = controller.Image(*mode, 12);
             // Replacing the last byte breaks the end mark.
             b[b.size() - 1] = '!';
             return b;
         },
         {8}},
        {"garbage before",
         [&] { return QByteArray("garbage!") + controller.Image(*mode, 14); },
         {7, 1}},
        {"byte count",
         [&] {
             auto b = controller.Image(*mode, 13);
             // Byte 6 is the low byte of the byte count, which is read elsewhere as bytes[6] |
             // bytes[7] << 8.
             b[6] = 2;
             return b;
         },
         {9}},
        {"doubled start mark",
         [&] { return QByteArray("$MSG") + controller.Image(*mode, 17); },
         {9, 1}},
        {"bad mode",
         [&] {
             auto m = MakeMessage(50);
             Put(*m, "Navigation Mode", 9);
             // Mode 9 is outside what Message 50 accepts.
             return controller.Image(*m, 15);
         },
         {4}},
        {"rejected number",
         [&] {
             auto m = MakeMessage(33);
             return controller.Image(*m, 16);
         },
         {4}},
    };
    // Each case is sent raw, and exactly as many acknowledgements as it expects are read. Their
    // codes are compared in order.
    for (const Case& c : cases) {
        controller.SendRaw(c.bytes());
        const auto acks = controller.ReadAcks(c.codes.size());
        std::vector<int> codes;
        for (const auto& ack : acks)
            codes.push_back(ack.code);
        EXPECT_EQ(codes, c.codes) << c.what;
    }
    EXPECT_EQ(sim.unit->NavigationMode(), SimUnit::kNavigate); // only the intact one was applied
    auto mode9 = MakeMessage(50);
    Put(*mode9, "Navigation Mode", 9);
    // An acknowledgement for a refused value names the offending field.
    EXPECT_EQ(controller.Send(*mode9, 20).errorName, "Navigation Mode");
}

TEST(SimControl, TwoMessagesInOneSegmentAndOneSplitAcrossTwo)
{
    SimFixture sim;
    Controller controller(sim);
    auto keepAlive = MakeMessage(90);
    Put(*keepAlive, "Control", 0);
    // Two frames in one write are answered separately and in order.
    QByteArray both = controller.Image(*keepAlive, 1) + controller.Image(*keepAlive, 2);
    controller.SendRaw(both);
    auto acks = controller.ReadAcks(2);
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].transaction, 1);
    EXPECT_EQ(acks[1].transaction, 2);

    const QByteArray one = controller.Image(*keepAlive, 3);
    // Only five bytes are sent. The write is flushed and events are processed so the unit sees
    // them, yet no command is recorded for the partial frame.
    controller.SendRaw(one.left(5));
    controller.socket.waitForBytesWritten(1000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sim.unit->Commands().size() == 2u); // nothing answered for half a message
    controller.SendRaw(one.mid(5));
    acks = controller.ReadAcks(1);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0].transaction, 3);
}

TEST(SimControl, ResetShutdownDiskAndDroppedControl)
{
    SimOptions options;
    options.dropControlAfter = 5.0;
    SimFixture sim(options);
    Controller controller(sim);

    auto disk = MakeMessage(53);
    Put(*disk, "Disk Logging Control", 2);
    EXPECT_EQ(controller.Send(*disk, 1).code, 1);
    sim.Run(1.0);
    // Group 8 is not in the default selection; the unit's own state shows it.
    EXPECT_TRUE(sim.unit->Outputting());

    // Control 101 stops output at once and closes the control connection. Display output is still
    // absent 2 s later but has resumed by 5 s.
    auto control = MakeMessage(90);
    Put(*control, "Control", 101);
    EXPECT_EQ(controller.Send(*control, 2).code, 1);
    EXPECT_FALSE(sim.unit->Outputting());
    EXPECT_TRUE(
        WaitUntil([&] { return controller.socket.state() != QAbstractSocket::ConnectedState; }));
    sim.datagrams.clear();
    sim.Run(2.0);
    EXPECT_TRUE(sim.datagrams.empty());
    sim.Run(3.0);
    EXPECT_FALSE(sim.datagrams.empty()); // back after the reset

    Controller again(sim);
    ASSERT_TRUE(sim.unit->ControllerConnected());
    // Six seconds exceed dropControlAfter of 5, so the unit drops this second controller.
    sim.Run(6.0);
    EXPECT_TRUE(WaitUntil([&] { return again.socket.state() != QAbstractSocket::ConnectedState; }));

    Controller third(sim);
    // With control 102 the unit stays silent for the following 5 s.
    Put(*control, "Control", 102);
    EXPECT_EQ(third.Send(*control, 3).code, 1);
    sim.datagrams.clear();
    sim.Run(5.0);
    EXPECT_TRUE(sim.datagrams.empty());
}

TEST(SimControl, SaveTimeoutKeepsTheSaveBitSet)
{
    SimOptions options;
    options.saveTimeout = true;
    SimFixture sim(options);
    Controller controller(sim);
    auto save = MakeMessage(54);
    Put(*save, "Control", 1);
    EXPECT_EQ(controller.Send(*save, 1).code, 1);
    // With saveTimeout the save bit is still set after 10 s of unit time.
    sim.Run(10.0, 0.25);
    EXPECT_TRUE(StatusA(sim) & SimUnit::kSaveInProgress);
}
