/*
 * Checks the message-box and file-dialog layer. While a ScopedMessageBoxResponder or
 * ScopedFileDialogResponder lives, it records each request and answers from its queue instead of
 * showing a window. With the queue empty, a box gets its default answer and a dialog gets an empty
 * path. DefaultAnswer maps a button set and a 1-based default index to an answer. One test shows a
 * real QMessageBox and presses a button on it from a zero-delay timer, and a ScopedBeepCounter
 * counts sounds while it lives.
 */
#include "file_dialog.h"
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MessageBoxes, ResponderRecordsBoxesWithTheApplicationTitleAsDefaultCaption)
{
    ScopedMessageBoxResponder responder;
    responder.QueueAnswer(kIdNo);
    const int first = ShowMessageBox({.text = "Delete?",
                                      .icon = BoxIcon::Question,
                                      .buttons = BoxButtons::YesNo,
                                      .topmost = true});
    // ApplicationTitle appends its argument to the application title. The test build's title is
    // "ZelTest", which gives "ZelTest Warning".
    const int second = ShowMessageBox({.caption = ApplicationTitle(" Warning"),
                                       .text = "Careful",
                                       .icon = BoxIcon::Warning,
                                       .buttons = BoxButtons::YesNo,
                                       .defaultButton = 2});
    EXPECT_EQ(first, kIdNo);
    EXPECT_EQ(second, kIdNo) << "without a queued answer the default button answers";
    ASSERT_EQ(responder.boxes().size(), 2u);
    EXPECT_EQ(responder.boxes()[0].caption, "ZelTest");
    EXPECT_TRUE(responder.boxes()[0].topmost);
    EXPECT_EQ(responder.boxes()[1].caption, "ZelTest Warning");
    EXPECT_EQ(responder.boxes()[1].icon, BoxIcon::Warning);
}

// defaultButton counts the buttons from 1 in their order. OkCancel with 2 gives Cancel, and YesNo
// with 3, past the last button, falls back to the first one, Yes.
TEST(MessageBoxes, DefaultAnswerFollowsButtonsAndDefaultIndex)
{
    struct Case {
        BoxButtons buttons;
        int defaultButton;
        int answer;
    };
    const Case cases[] = {
        {BoxButtons::Ok, 1, kIdOk},
        {BoxButtons::OkCancel, 2, kIdCancel},
        {BoxButtons::YesNo, 1, kIdYes},
        {BoxButtons::YesNo, 2, kIdNo},
        {BoxButtons::YesNoCancel, 3, kIdCancel},
        {BoxButtons::AbortRetryIgnore, 3, kIdIgnore},
        {BoxButtons::RetryCancel, 1, kIdRetry},
        {BoxButtons::YesNo, 3, kIdYes}, // past the last button: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultAnswer({.buttons = c.buttons, .defaultButton = c.defaultButton}),
                  c.answer);
}

TEST(MessageBoxes, RealBoxCarriesTheRequestAndAnswersWithTheButtonPressed)
{
    QString seenCaption, seenText;
    bool topmost = false;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The zero-delay timer fires only once ShowMessageBox is inside the box's modal loop, so the
    // lambda finds the box as the active modal widget. It records what the box shows before
    // clicking Yes. An ASSERT failure here leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenCaption = box->windowTitle();
        seenText = box->text();
        topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        modality = box->windowModality();
        icon = box->icon();
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
        box->button(QMessageBox::Yes)->click();
    });
    // taskModal must show up as application-wide modality and topmost as the stays-on-top hint.
    // defaultButton 2 of YesNo must make No the box's default, and the text, "<b>" included, must
    // arrive unchanged.
    const int answer = ShowMessageBox({.caption = "Confirm Action",
                                       .text = "Group 4 not selected.\n\n<b>x</b>",
                                       .icon = BoxIcon::Question,
                                       .buttons = BoxButtons::YesNo,
                                       .defaultButton = 2,
                                       .topmost = true,
                                       .taskModal = true});
    EXPECT_EQ(answer, kIdYes);
    EXPECT_EQ(seenCaption, "Confirm Action");
    EXPECT_EQ(seenText, "Group 4 not selected.\n\n<b>x</b>");
    EXPECT_TRUE(topmost);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(MessageBoxes, BeepsAreCountedWhileACounterLives)
{
    // Both the plain warning beep and a named system sound count once each, but only while beeps
    // is alive.
    ScopedBeepCounter beeps;
    WarningBeep();
    PlayNamedSound("SystemExclamation");
    EXPECT_EQ(beeps.count(), 2);
}

TEST(FileDialogs, ResponderAnswersInOrderThenCancels)
{
    // A queued nullopt stands for a cancelled dialog. Once the queue is empty, further calls also
    // get an empty path. Every call is recorded whether it was answered or not, which gives three
    // requests.
    ScopedFileDialogResponder responder;
    responder.QueueAnswer(QString("/tmp/log.dat"));
    responder.QueueAnswer(std::nullopt);
    const FileDialogRequest save{.kind = FileDialogRequest::Save, .caption = "Log Data To"};
    EXPECT_EQ(RunFileDialog(save), "/tmp/log.dat");
    EXPECT_TRUE(RunFileDialog(save).isEmpty());
    EXPECT_TRUE(RunFileDialog(save).isEmpty());
    ASSERT_EQ(responder.requests().size(), 3u);
    EXPECT_EQ(responder.requests()[0].caption, "Log Data To");
    EXPECT_EQ(responder.requests()[0].kind, FileDialogRequest::Save);
}
