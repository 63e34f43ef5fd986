/*
 * Tests a set of numeric input and display widgets with Qt Test: the number-text helpers, the
 * float and integer edits, the spin edit with its arrows, the float gauge and the LED image lamp.
 * The fixture swaps the global controls feedback for a recorder once per run, which counts beeps
 * and collects error-box titles and texts, and puts the saved feedback back at the end. init
 * resets the locale and the records before each test function. Each data-driven pair builds rows
 * in its _data function and fetches the columns by name in the test, so names and types must match
 * between the two. Edits are driven by typed keys, set text and focus moves, while gauges and
 * lamps are checked through rendered pictures compared pixel by pixel.
 */
#include "controls_feedback.h"
#include "float_edit.h"
#include "float_gauge.h"
#include "led_image.h"
#include "numeric_text.h"
#include "spin_float_edit.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

// Beeps and boxes are recorded instead of sounded and shown.
class TestControls : public QObject
{
    Q_OBJECT

    struct Box {
        // Title passed to the error-box hook, compared with fixture strings such as "Value out of
        // Range".
        QString title;
        QString text;
    };
    // Beeps counted by the recorder since the last reset; several tests zero it again just before
    // the action they measure, so that setup steps do not count.
    int _beeps = 0;
    // Every error box requested since init, in order; tests use its size to tell whether a focus
    // move raised a box.
    QList<Box> _boxes;
    // The feedback in effect before initTestCase, as returned by SetControlsFeedback, kept so
    // cleanupTestCase can restore it.
    ControlsFeedback _saved;

    // Returns either edit kind behind the common NumericEdit interface, so one set of rows can
    // drive both. Passing a parent lets a caller release the pointer and leave ownership to a
    // window.
    static std::unique_ptr<NumericEdit> makeEdit(bool integer, QWidget* parent = nullptr)
    {
        if (integer)
            return std::make_unique<TIntEdit>(parent);
        return std::make_unique<TFloatEdit>(parent);
    }

private slots:
    // Runs once before all tests. The recorder's lambdas capture this, so they stay valid only
    // while the fixture lives, which holds until cleanupTestCase restores the saved hooks.
    void initTestCase()
    {
        ControlsFeedback recorder;
        recorder.beep = [this] { ++_beeps; };
        // The parent widget argument is ignored; only the title and text are kept for comparison.
        recorder.errorBox = [this](QWidget*, const QString& title, const QString& text) {
            _boxes.append({title, text});
        };
        // SetControlsFeedback hands back the previous feedback, which is stored in _saved.
        _saved = SetControlsFeedback(recorder);
    }
    void cleanupTestCase() { SetControlsFeedback(_saved); }
    void init()
    {
        // Every test starts from the C locale, where the separator is '.'; commaLocale switches to
        // a German locale and relies on this reset so the change does not reach later tests.
        QLocale::setDefault(QLocale::c());
        _beeps = 0;
        _boxes.clear();
    }

    void numberTexts_data();
    void numberTexts();
    void generalFormat();
    void typedCharacters_data();
    void typedCharacters();
    void returnKey();
    void wholeTextCheck_data();
    void wholeTextCheck();
    void leavingTheField_data();
    void leavingTheField();
    void leavingIsOnlyForMovesWithinTheWindow();
    void commaLocale();
    void spinSteps_data();
    void spinSteps();
    void spinArrowsAndKeys();
    void spinLayout();
    void gaugeValues_data();
    void gaugeValues();
    void gaugeSetterRules();
    void gaugeBars();
    void gaugeTextAndPie();
    void gaugeKeepsItsDrawingUpToDate_data();
    void gaugeKeepsItsDrawingUpToDate();
    void ledImageChoice();
    void ledDrawRect_data();
    void ledDrawRect();
};

// Rows for LocaleTextToDouble. Accepted texts come with their values; rejected ones expect 0.0,
// the value the conversion is checked to return on failure. Blanks around the number and exponents
// are accepted here, unlike in the edits.
void TestControls::numberTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("blanks around") << " 12 " << true << 12.0;
    QTest::newRow("plus sign") << "+3" << true << 3.0;
    QTest::newRow("negative decimal") << "-2.25" << true << -2.25;
    QTest::newRow("trailing separator") << "5." << true << 5.0;
    QTest::newRow("leading separator") << ".5" << true << 0.5;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("lone minus") << "-" << false << 0.0;
    QTest::newRow("lone separator") << "." << false << 0.0;
    QTest::newRow("open exponent") << "1e" << false << 0.0;
    // 1e999 is beyond the range of double, so it is expected to fail rather than give infinity.
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    // Under the C locale set by init, a comma is not a separator.
    QTest::newRow("foreign separator") << "1,5" << false << 0.0;
    QTest::newRow("inner blank") << "1 5" << false << 0.0;
}

void TestControls::numberTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // converted starts as the opposite of the expected flag, so a conversion that never writes the
    // flag fails the second comparison.
    bool converted = !ok;
    QCOMPARE(LocaleTextToDouble(text, &converted), value);
    QCOMPARE(converted, ok);
}

void TestControls::generalFormat()
{
    // General format: no trailing zeros, and never an exponent the edits could not hold.
    QCOMPARE(GeneralFloatText(0.01), QString("0.01"));
    QCOMPARE(GeneralFloatText(20.0), QString("20"));
    QCOMPARE(GeneralFloatText(-2.5), QString("-2.5"));
    // 0.1 + 0.2 is not exactly 0.3 in binary floating point, so expecting "0.3" checks that the
    // text is rounded short of full precision.
    QCOMPARE(GeneralFloatText(0.1 + 0.2), QString("0.3"));
    // Negative zero is expected to lose its sign.
    QCOMPARE(GeneralFloatText(-0.0), QString("0"));
    QCOMPARE(GeneralFloatText(1e-5), QString("0.00001"));
    // 1e20 is expected as plain digits rather than an exponent, in line with the comment above.
    QCOMPARE(GeneralFloatText(1e20), QString("100000000000000000000"));
}

// Rows for a single keystroke: starting text, cursor, optional selection, range settings, the key,
// and the text and beep expected after it.
void TestControls::typedCharacters_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("selectionLength"); // selected from the cursor on
    QTest::addColumn<bool>("rangeEnable");
    QTest::addColumn<double>("rangeMin");
    QTest::addColumn<double>("rangeMax");
    QTest::addColumn<char>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("beep");

    QTest::newRow("digit") << false << "12" << 2 << 0 << false << 0.0 << 0.0 << '3' << "123"
                           << false;
    QTest::newRow("letter") << false << "12" << 2 << 0 << false << 0.0 << 0.0 << 'a' << "12"
                            << true;
    QTest::newRow("blank") << false << "12" << 2 << 0 << false << 0.0 << 0.0 << ' ' << "12" << true;
    QTest::newRow("backspace") << false << "12" << 2 << 0 << false << 0.0 << 0.0 << '\b' << "1"
                               << false;
    // With the range enabled and starting at 0, a minus is refused while a plus is taken; with a
    // range lying wholly below 0, a plus is refused instead.
    QTest::newRow("minus, range from 0")
        << false << "" << 0 << 0 << true << 0.0 << 20.0 << '-' << "" << true;
    QTest::newRow("minus, range off")
        << false << "" << 0 << 0 << false << 0.0 << 20.0 << '-' << "-" << false;
    QTest::newRow("plus, range from 0")
        << false << "" << 0 << 0 << true << 0.0 << 20.0 << '+' << "+" << false;
    QTest::newRow("second plus") << false << "+" << 0 << 0 << true << 0.0 << 20.0 << '+' << "+"
                                 << true;
    QTest::newRow("plus, range below 0")
        << false << "" << 0 << 0 << true << -9.0 << -1.0 << '+' << "" << true;
    // A sign is expected only at the start: typed after "12" it beeps, typed in front it is taken.
    QTest::newRow("minus after 12")
        << false << "12" << 2 << 0 << false << 0.0 << 0.0 << '-' << "12" << true;
    QTest::newRow("minus before 12")
        << false << "12" << 0 << 0 << false << 0.0 << 0.0 << '-' << "-12" << false;
    // Typing one sign over a selected sign is accepted, since the result still holds a single
    // sign.
    QTest::newRow("minus over selected plus")
        << false << "+12" << 0 << 1 << false << 0.0 << 0.0 << '-' << "-12" << false;
    QTest::newRow("second separator")
        << false << "1.5" << 3 << 0 << false << 0.0 << 0.0 << '.' << "1.5" << true;
    // Likewise a separator typed over the selected separator keeps a single one and does not beep.
    QTest::newRow("separator over separator")
        << false << "1.5" << 1 << 1 << false << 0.0 << 0.0 << '.' << "1.5" << false;
    QTest::newRow("int: separator")
        << true << "15" << 2 << 0 << false << 0.0 << 0.0 << '.' << "15" << true;
    QTest::newRow("int: minus before")
        << true << "15" << 0 << 0 << false << 0.0 << 0.0 << '-' << "-15" << false;
}

// Builds a fresh edit for each row, applies the range, then the text, then the cursor or
// selection, and zeroes the beep count just before the key, so only that key's beep is counted.
void TestControls::typedCharacters()
{
    QFETCH(bool, integer);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, selectionLength);
    QFETCH(bool, rangeEnable);
    QFETCH(double, rangeMin);
    QFETCH(double, rangeMax);
    QFETCH(char, typed);
    QFETCH(QString, expected);
    QFETCH(bool, beep);

    auto edit = makeEdit(integer);
    edit->SetRangeEnable(rangeEnable);
    edit->SetRangeMin(rangeMin);
    edit->SetRangeMax(rangeMax);
    edit->setText(text);
    // The selection starts at the cursor and runs forward, as the column comment says.
    if (selectionLength > 0)
        edit->setSelection(cursor, selectionLength);
    else
        edit->setCursorPosition(cursor);
    _beeps = 0;

    QTest::keyClick(edit.get(), typed);
    QCOMPARE(edit->text(), expected);
    QCOMPARE(_beeps, beep ? 1 : 0);
}

void TestControls::returnKey()
{
    // Without a default button, Return is refused like any invalid character.
    TFloatEdit alone;
    alone.setText("7");
    QTest::keyClick(&alone, Qt::Key_Return);
    QCOMPARE(alone.text(), QString("7"));
    // The count is compared without a local reset, relying on init having zeroed it and on
    // setText("7") not beeping.
    QCOMPARE(_beeps, 1);

    // A dialog's default button still takes it.
    QDialog dialog;
    auto* edit = new TFloatEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    // The dialog is shown so that its default button can take the Return key.
    dialog.show();
    QSignalSpy clicks(ok, &QPushButton::clicked);
    _beeps = 0;
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(_beeps, 0);
}

// Rows for setText with whole texts. The expected text is what the edit keeps, empty where the
// text is refused. Partial entries such as a lone sign or separator are kept.
void TestControls::wholeTextCheck_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("letters") << false << "12a"
                             << "";
    QTest::newRow("sign not first") << false << "1-2"
                                    << "";
    QTest::newRow("two signs") << false << "+-1"
                               << "";
    QTest::newRow("two separators") << false << "1.2.3"
                                    << "";
    // Unlike LocaleTextToDouble, the edit refuses surrounding blanks and exponents.
    QTest::newRow("leading blank") << false << " 1"
                                   << "";
    QTest::newRow("exponent") << false << "1e5"
                              << "";
    QTest::newRow("signed decimal") << false << "-1.5"
                                    << "-1.5";
    QTest::newRow("lone sign") << false << "-"
                               << "-";
    QTest::newRow("lone separator") << false << "."
                                    << ".";
    QTest::newRow("int: separator") << true << "1.5"
                                    << "";
    QTest::newRow("int: signed") << true << "+15"
                                 << "+15";
}

void TestControls::wholeTextCheck()
{
    QFETCH(bool, integer);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    auto edit = makeEdit(integer);
    // A new edit starts with the text "0".
    QCOMPARE(edit->text(), QString("0"));
    QStringList seen;
    // Records the text at each changed signal. The edit itself is the context object, so the
    // connection ends with it.
    connect(edit.get(), &NumericEdit::changed, edit.get(),
            [&seen, e = edit.get()] { seen.append(e->text()); });
    _beeps = 0;

    edit->setText(text);
    QCOMPARE(edit->text(), expected);
    // A beep is expected exactly when the text was refused, that is, when the kept text differs
    // from the one set.
    QCOMPARE(_beeps, expected == text ? 0 : 1);
    // The owner hears of every change, and never sees a text that was refused.
    QVERIFY(!seen.isEmpty());
    for (const QString& s : seen)
        QCOMPARE(s, expected);
}

// Rows for leaving the field by moving the focus to OK: the text after the move, the box expected
// if any, and whether the focus stays in the edit.
void TestControls::leavingTheField_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<bool>("allowEmpty");
    QTest::addColumn<bool>("rangeEnable");
    QTest::addColumn<double>("rangeMin");
    QTest::addColumn<double>("rangeMax");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<bool>("staysInField");

    const QString range = "Value out of Range";
    const QString illegal = "Invalid Entry";
    // An empty text that is not allowed is replaced on leaving: by RangeMin where 0 lies below the
    // range (0.01..20 gives "0.01"), and by 0 where 0 lies within it or the range is off.
    QTest::newRow("empty becomes RangeMin") << false << false << true << 0.01 << 20.0 << ""
                                            << "0.01"
                                            << ""
                                            << "" << false;
    QTest::newRow("empty becomes 0") << false << false << true << -5.0 << 5.0 << ""
                                     << "0"
                                     << ""
                                     << "" << false;
    QTest::newRow("empty, range off") << false << false << false << 0.0 << 0.0 << ""
                                      << "0"
                                      << ""
                                      << "" << false;
    QTest::newRow("empty allowed") << false << true << true << 1.0 << 2.0 << ""
                                   << ""
                                   << ""
                                   << "" << false;
    // A lone sign is cleared and raises an "Invalid Entry" box, yet the focus still moves on.
    QTest::newRow("lone minus") << false << false << true << -5.0 << 5.0 << "-"
                                << "" << illegal << "Illegal character in text." << false;
    QTest::newRow("lone plus, int") << true << false << false << 0.0 << 0.0 << "+"
                                    << "" << illegal << "Illegal character in text." << false;
    // Out-of-range values stay as typed, raise a range box and keep the focus in the field; values
    // equal to either bound pass.
    QTest::newRow("above range") << false << false << true << 0.01 << 20.0 << "25"
                                 << "25" << range << "Value must be in the range 0.01 to 20."
                                 << true;
    QTest::newRow("below range") << false << false << true << 0.05 << 20.0 << "0.04"
                                 << "0.04" << range << "Value must be in the range 0.05 to 20."
                                 << true;
    QTest::newRow("equal to RangeMin") << false << false << true << 0.01 << 20.0 << "0.01"
                                       << "0.01"
                                       << ""
                                       << "" << false;
    QTest::newRow("equal to RangeMax") << false << false << true << 0.01 << 1000.0 << "1000"
                                       << "1000"
                                       << ""
                                       << "" << false;
    // The integer 3 is checked against the fractional bound 2.5, and the message writes the bound
    // as 2.5.
    QTest::newRow("int checked in doubles")
        << true << false << true << 0.0 << 2.5 << "3"
        << "3" << range << "Value must be in the range 0 to 2.5." << true;
    QTest::newRow("range off takes anything") << false << false << false << 0.0 << 0.0 << "-99999"
                                              << "-99999"
                                              << ""
                                              << "" << false;
}

void TestControls::leavingTheField()
{
    QFETCH(bool, integer);
    QFETCH(bool, allowEmpty);
    QFETCH(bool, rangeEnable);
    QFETCH(double, rangeMin);
    QFETCH(double, rangeMax);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    QFETCH(bool, staysInField);

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // release leaves the edit to the window through its parent, so it is deleted once, with the
    // window.
    NumericEdit* edit = makeEdit(integer, &window).release();
    auto* ok = new QPushButton("OK", &window);
    layout->addWidget(edit);
    layout->addWidget(ok);
    window.show();
    // Focus moves only within an active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->SetAllowEmpty(allowEmpty);
    edit->SetRangeEnable(rangeEnable);
    edit->SetRangeMin(rangeMin);
    edit->SetRangeMax(rangeMax);
    edit->setText(text);
    edit->setFocus();
    QVERIFY(edit->hasFocus());
    // exited is expected once when no box was shown, and never when a box was shown.
    QSignalSpy exits(edit, &NumericEdit::exited);

    // As the settings dialogs do: move the focus to OK and look whether it arrived.
    ok->setFocus();
    QCOMPARE(edit->text(), after);
    QCOMPARE(_boxes.size(), boxTitle.isEmpty() ? 0 : 1);
    if (!boxTitle.isEmpty()) {
        QCOMPARE(_boxes[0].title, boxTitle);
        QCOMPARE(_boxes[0].text, boxText);
    }
    // A refused move shows as OK not getting the focus and the edit keeping it.
    QCOMPARE(ok->hasFocus(), !staysInField);
    QCOMPARE(edit->hasFocus(), staysInField);
    QCOMPARE(exits.count(), boxTitle.isEmpty() ? 1 : 0);
}

void TestControls::leavingIsOnlyForMovesWithinTheWindow()
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* first = new TFloatEdit(&window);
    auto* second = new TFloatEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    // Both fields hold 50 against a RangeMax of 10, so either would fail its check if it were
    // left.
    for (TFloatEdit* e : {first, second}) {
        e->SetRangeEnable(true);
        e->SetRangeMax(10.0);
        e->setText("50");
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    first->setFocus();

    // Another window taking the activation is no leaving of the field.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The out-of-range first field raised no box while its window lost activation.
    QCOMPARE(_boxes.size(), 0);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // After reactivation the focus is back in the first field, still unchecked.
    QVERIFY(first->hasFocus());

    // Moving to a field that is itself out of range: one box, for the field
    // being left; the other field never had the focus and is not checked.
    second->setFocus();
    QCOMPARE(_boxes.size(), 1);
    QVERIFY(first->hasFocus());
}

void TestControls::commaLocale()
{
    // This locale uses a comma as the separator; init restores the C locale for later tests.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new TFloatEdit(&window);
    auto* ok = new QPushButton("OK", &window);
    layout->addWidget(edit);
    layout->addWidget(ok);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    edit->setText("2");
    edit->setCursorPosition(1);
    // The '.' separator of the C locale is refused here and the text stays "2".
    QTest::keyClick(edit, '.');
    QCOMPARE(edit->text(), QString("2"));
    QTest::keyClick(edit, ',');
    QTest::keyClick(edit, '5');
    QCOMPARE(edit->text(), QString("2,5"));

    edit->SetRangeEnable(true);
    edit->SetRangeMin(0.01);
    edit->SetRangeMax(2.0);
    // "2,5" is read as 2.5, above RangeMax 2, so leaving gives one box whose bounds are written
    // with the locale's comma.
    edit->setFocus();
    ok->setFocus();
    QCOMPARE(_boxes.size(), 1);
    QCOMPARE(_boxes[0].text, QString("Value must be in the range 0,01 to 2."));

    // The previous box kept the focus in the edit, so this move leaves it again; the empty text
    // becomes RangeMin 0.01, written "0,01", and this time the move succeeds.
    edit->setText("");
    ok->setFocus();
    QCOMPARE(edit->text(), QString("0,01"));
    QVERIFY(ok->hasFocus());
}

// Rows for a single step of the spin edit: starting text, increment, whether the 0..10 range is
// on, the direction, and the text and beep expected.
void TestControls::spinSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("increment");
    QTest::addColumn<bool>("rangeEnable");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("beep");
    // Directions are stored as int in the rows and cast back to UpDownDirection in spinSteps.
    const int up = TSpinFloatEdit::Up;
    const int down = TSpinFloatEdit::Down;
    // The range, where enabled, is 0..10.
    QTest::newRow("up by half") << "1" << 0.5 << false << up << "1.5" << false;
    // 0.3 - 0.1 and 0.1 + 0.2 are inexact in binary, so "0.2" and "0.3" check that the stepped
    // text is rounded.
    QTest::newRow("down by a tenth") << "0.3" << 0.1 << false << down << "0.2" << false;
    QTest::newRow("up by fifths") << "0.1" << 0.2 << false << up << "0.3" << false;
    QTest::newRow("down below zero, range off") << "-1" << 1.0 << false << down << "-2" << false;
    // An empty or unreadable text is not stepped: it stays as it was and a beep sounds.
    QTest::newRow("empty") << "" << 1.0 << false << up << "" << true;
    QTest::newRow("unreadable") << "-" << 1.0 << false << up << "-" << true;
    // 0.5 - 1 would give -0.5, below RangeMin 0, so the step is refused rather than clamped; 9 + 1
    // lands exactly on RangeMax 10 and is taken, while 10 + 1 is refused.
    QTest::newRow("below RangeMin") << "0.5" << 1.0 << true << down << "0.5" << true;
    QTest::newRow("onto RangeMax") << "9" << 1.0 << true << up << "10" << false;
    QTest::newRow("beyond RangeMax") << "10" << 1.0 << true << up << "10" << true;
}

void TestControls::spinSteps()
{
    QFETCH(QString, text);
    QFETCH(double, increment);
    QFETCH(bool, rangeEnable);
    QFETCH(int, direction);
    QFETCH(QString, expected);
    QFETCH(bool, beep);

    TSpinFloatEdit spin;
    // Checks the defaults, increment 1 and text "0", before the row's settings are applied.
    QCOMPARE(spin.Increment(), 1.0);
    QCOMPARE(spin.GetText(), QString("0"));
    spin.SetIncrement(increment);
    spin.SetRangeEnable(rangeEnable);
    spin.SetRangeMin(0.0);
    spin.SetRangeMax(10.0);
    spin.SetText(text);
    _beeps = 0;
    // The step is called directly rather than through the arrows or keys.
    spin.UpDownChanging(TSpinFloatEdit::UpDownDirection(direction));
    QCOMPARE(spin.GetText(), expected);
    QCOMPARE(_beeps, beep ? 1 : 0);
}

void TestControls::spinArrowsAndKeys()
{
    TSpinFloatEdit spin;
    spin.SetText("5");
    QList<TSpinFloatEdit::UpDownDirection> asked;
    bool allow = true;
    // The receiver is asked before each step with allowChange already true; what it writes back
    // decides whether the step goes ahead.
    connect(&spin, &TSpinFloatEdit::changing, &spin,
            [&](TSpinFloatEdit::UpDownDirection direction, bool* allowChange) {
                QVERIFY(*allowChange);
                asked.append(direction);
                *allowChange = allow;
            });

    QTest::mouseClick(spin.Arrows()->UpButton(), Qt::LeftButton);
    QCOMPARE(spin.GetText(), QString("6"));
    // The Down key in the edit part steps, since arrow keys are on by default.
    QTest::keyClick(spin.EditPart(), Qt::Key_Down);
    QCOMPARE(spin.GetText(), QString("5"));
    QCOMPARE(asked,
             (QList<TSpinFloatEdit::UpDownDirection>{TSpinFloatEdit::Up, TSpinFloatEdit::Down}));

    // A receiver that refuses cancels the step.
    allow = false;
    QTest::mouseClick(spin.Arrows()->DownButton(), Qt::LeftButton);
    QCOMPARE(spin.GetText(), QString("5"));
    // The refused step still asked the receiver, so three requests are recorded.
    QCOMPARE(asked.size(), 3);

    // Without ArrowKeys the keys are the edit's own and step nothing.
    allow = true;
    spin.SetArrowKeys(false);
    QTest::keyClick(spin.EditPart(), Qt::Key_Up);
    QCOMPARE(spin.GetText(), QString("5"));
    QCOMPARE(asked.size(), 3);
}

void TestControls::spinLayout()
{
    TSpinFloatEdit spin;
    // By default the control is 120 by 24 with arrows 19 wide; the edit part takes the remaining
    // 101 pixels on the left and the arrows sit at x 101, both at full height.
    QCOMPARE(spin.size(), QSize(120, 24));
    QCOMPARE(spin.WidthUpDown(), 19);
    QCOMPARE(spin.EditPart()->geometry(), QRect(0, 0, 101, 24));
    QCOMPARE(spin.Arrows()->geometry(), QRect(101, 0, 19, 24));
    // The control as a whole takes tab focus, while the arrows and their buttons never take focus.
    QVERIFY(spin.TabStop());
    QCOMPARE(spin.Arrows()->focusPolicy(), Qt::NoFocus);
    QCOMPARE(spin.Arrows()->UpButton()->focusPolicy(), Qt::NoFocus);

    // A width below the arrow width is ignored, leaving 120; an arrow width larger than the
    // control is ignored, leaving 19.
    spin.SetWidth(10); // narrower than the arrows
    QCOMPARE(spin.width(), 120);
    spin.SetWidthUpDown(121); // wider than the control
    QCOMPARE(spin.WidthUpDown(), 19);
    spin.SetWidthUpDown(30);
    // With 30-pixel arrows the edit part is 120 - 30 = 90 wide; widening the control to 200 gives
    // 170, with the arrows at x 170.
    QCOMPARE(spin.EditPart()->geometry(), QRect(0, 0, 90, 24));
    spin.SetWidth(200);
    QCOMPARE(spin.EditPart()->geometry(), QRect(0, 0, 170, 24));
    QCOMPARE(spin.Arrows()->geometry(), QRect(170, 0, 30, 24));
    spin.show();
    spin.resize(200, 40);
    // Resizing after show also stretches both parts to the new height of 40.
    QCOMPARE(spin.EditPart()->height(), 40);
    QCOMPARE(spin.Arrows()->height(), 40);
}

void TestControls::gaugeValues_data()
{
    QTest::addColumn<double>("minValue");
    QTest::addColumn<double>("maxValue");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("just below full") << 0.0 << 100.0 << 99.999 << 99.999 << 99 << "99.999";
    QTest::newRow("above MaxValue") << 0.0 << 100.0 << 150.0 << 100.0 << 100 << "100.000";
    QTest::newRow("below MinValue") << -50.0 << 50.0 << -80.0 << -50.0 << 0 << "-50.000";
    QTest::newRow("middle of a signed range") << -50.0 << 50.0 << 0.0 << 0.0 << 50 << "0.000";
    QTest::newRow("empty range") << 5.0 << 5.0 << 7.0 << 5.0 << 0 << "5.000";
    QTest::newRow("no number") << 0.0 << 100.0 << std::numeric_limits<double>::quiet_NaN() << 0.0
                               << 0 << "0.000";
}

void TestControls::gaugeValues()
{
    QFETCH(double, minValue);
    QFETCH(double, maxValue);
    QFETCH(double, position);
    QFETCH(double, shown);
    QFETCH(int, percent);
    QFETCH(QString, text);

    TFloatGauge gauge;
    // Max is set before min: each row's max is valid against the default min 0, and each min is
    // then valid against the new max, so no setter throws.
    gauge.SetMaxValue(maxValue);
    gauge.SetMinValue(minValue);
    gauge.SetPosition(position);
    QCOMPARE(gauge.Position(), shown);
    QCOMPARE(gauge.GetPercentDone(), percent);
    QCOMPARE(gauge.DisplayText(), text);
}

void TestControls::gaugeSetterRules()
{
    TFloatGauge gauge;
    QCOMPARE(gauge.size(), QSize(100, 100));
    QCOMPARE(gauge.Kind(), TFloatGauge::gkHorizontalBar);
    QVERIFY(gauge.testAttribute(Qt::WA_OpaquePaintEvent));

    // A bound that would cross the other one throws std::out_of_range and leaves the old value; a
    // NaN minimum throws too.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, gauge.SetMinValue(150.0));
    QCOMPARE(gauge.MinValue(), 0.0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, gauge.SetMaxValue(-5.0));
    QCOMPARE(gauge.MaxValue(), 100.0);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             gauge.SetMinValue(std::numeric_limits<double>::quiet_NaN()));
    QCOMPARE(gauge.MinValue(), 0.0);

    // 0 is never taken as a maximum, even where it would fit.
    gauge.SetMinValue(-10.0);
    // No exception is expected here; the maximum just keeps 100.
    gauge.SetMaxValue(0.0);
    QCOMPARE(gauge.MaxValue(), 100.0);

    // Bounds carry the position along.
    gauge.SetPosition(10.0);
    // Raising the minimum to 20 pulls position 10 up to 20; lowering the maximum to 50 pulls 80
    // down to 50.
    gauge.SetMinValue(20.0);
    QCOMPARE(gauge.Position(), 20.0);
    gauge.SetPosition(80.0);
    gauge.SetMaxValue(50.0);
    QCOMPARE(gauge.Position(), 50.0);

    // The expected values fit a truncated x * y / 100 for SolveForX (50 of 99 gives 49.5, so 49)
    // and a truncated 100 * a / b for SolveForY (1 of 3 gives 33); a zero or infinite divisor
    // gives 0.
    QCOMPARE(TFloatGauge::SolveForX(29, 100), 29);
    QCOMPARE(TFloatGauge::SolveForX(50, 99), 49);
    QCOMPARE(TFloatGauge::SolveForX(100, 99), 99);
    QCOMPARE(TFloatGauge::SolveForY(1.0, 3.0), 33);
    QCOMPARE(TFloatGauge::SolveForY(5.0, 0.0), 0);
    QCOMPARE(TFloatGauge::SolveForY(std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::infinity()),
             0);
}

void TestControls::gaugeBars()
{
    const QRgb black = qRgb(0, 0, 0);
    const QRgb fore = qRgb(0, 0, 255);
    const QRgb back = qRgb(255, 255, 0);
    TFloatGauge gauge;
    // Text is off so that only the bar's colours show in the pixels checked.
    gauge.SetShowText(false);
    gauge.SetForeColor(QColor(fore));
    gauge.SetBackColor(QColor(back));

    // 100 by 100 with a frame: the paint rectangle is 1..98, W = 99, 49 pixels filled.
    gauge.SetPosition(50.0);
    // Picture renders the gauge to an image without the widget being shown.
    QImage picture = gauge.Picture();
    // Column 0 and row 0 are frame; fill covers x 1..49, the background runs from 50 to 98, and
    // column 99 is frame again.
    QCOMPARE(picture.pixel(0, 50), black);
    QCOMPARE(picture.pixel(50, 0), black);
    QCOMPARE(picture.pixel(1, 50), fore);
    QCOMPARE(picture.pixel(49, 50), fore);
    QCOMPARE(picture.pixel(50, 50), back);
    QCOMPARE(picture.pixel(98, 98), back);
    QCOMPARE(picture.pixel(99, 50), black);

    // Full: the frame stays black.
    gauge.SetPosition(100.0);
    picture = gauge.Picture();
    QCOMPARE(picture.pixel(98, 50), fore);
    QCOMPARE(picture.pixel(99, 50), black);

    // Vertical, filled from the bottom: H = 99, 49 rows, 50..98.
    gauge.SetKind(TFloatGauge::gkVerticalBar);
    gauge.SetPosition(50.0);
    picture = gauge.Picture();
    // Rows 50..98 are filled, row 49 is background and row 99 belongs to the frame.
    QCOMPARE(picture.pixel(50, 98), fore);
    QCOMPARE(picture.pixel(50, 50), fore);
    QCOMPARE(picture.pixel(50, 49), back);
    QCOMPARE(picture.pixel(50, 99), black);

    // No border: the drawing reaches the edges.
    gauge.SetKind(TFloatGauge::gkHorizontalBar);
    gauge.SetBorderStyle(ZelControls::bsNone);
    picture = gauge.Picture();
    // With bsNone the fill starts at pixel 0,0 and the background ends at 99,99.
    QCOMPARE(picture.pixel(0, 0), fore);
    QCOMPARE(picture.pixel(99, 99), back);
}

void TestControls::gaugeTextAndPie()
{
    const QRgb fore = qRgb(0, 0, 255);
    const QRgb back = qRgb(255, 255, 0);
    TFloatGauge gauge;
    gauge.SetForeColor(QColor(fore));
    gauge.SetBackColor(QColor(back));
    gauge.SetPosition(50.0);

    // The text is laid over both parts in inverted colours.
    gauge.SetShowText(false);
    const QImage plain = gauge.Picture();
    gauge.SetShowText(true);
    const QImage withText = gauge.Picture();
    // Compares the gauge with and without text: each differing pixel must be the channel-wise
    // inverse of the plain one, and such pixels must appear over both the fill and the background.
    int inverted = 0;
    bool overFill = false;
    bool overRest = false;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QRgb a = plain.pixel(x, y);
            const QRgb b = withText.pixel(x, y);
            if (a == b)
                continue;
            QCOMPARE(b, qRgb(255 - qRed(a), 255 - qGreen(a), 255 - qBlue(a)));
            ++inverted;
            overFill = overFill || a == fore;
            overRest = overRest || a == back;
        }
    }
    QVERIFY(inverted > 0);
    QVERIFY(overFill && overRest);

    // A quarter pie fills from twelve to three o'clock.
    const QRgb color = qRgb(10, 200, 10);
    gauge.SetShowText(false);
    gauge.SetKind(TFloatGauge::gkPie);
    // SetColor sets the colour around the pie, seen at corner 3,3, while the fore and back colours
    // paint its two parts.
    gauge.SetColor(QColor(color));
    gauge.SetPosition(25.0);
    const QImage pie = gauge.Picture();
    // At 25 percent the upper right point 70,30 is filled, while the upper left and lower left
    // points are background.
    QCOMPARE(pie.pixel(70, 30), fore);
    QCOMPARE(pie.pixel(30, 30), back);
    QCOMPARE(pie.pixel(30, 70), back);
    QCOMPARE(pie.pixel(3, 3), color);
}

void TestControls::gaugeKeepsItsDrawingUpToDate_data()
{
    // Kinds go through the rows as int and are cast back to TCGaugeKind in settle.
    QTest::addColumn<int>("kind");
    QTest::newRow("needle") << int(TFloatGauge::gkNeedle);
    QTest::newRow("pie") << int(TFloatGauge::gkPie);
    QTest::newRow("bar") << int(TFloatGauge::gkHorizontalBar);
    QTest::newRow("text") << int(TFloatGauge::gkText);
}

// The gauge keeps its drawing between paints: whatever it went through, it
// shows what a new gauge with its last settings shows, and the text covers
// every pixel that the text drawn over the whole gauge covers.
void TestControls::gaugeKeepsItsDrawingUpToDate()
{
    QFETCH(int, kind);
    // settle applies the same kind, maximum 200, size and fore colour to any gauge, so the fresh
    // gauge and the one under test differ only in what they went through.
    const auto settle = [&](TFloatGauge& gauge, const QSize& size, const QColor& fore) {
        gauge.SetKind(TFloatGauge::TCGaugeKind(kind));
        gauge.SetMaxValue(200);
        gauge.resize(size);
        gauge.SetForeColor(fore);
    };
    const auto expectSameAsNew = [&](const TFloatGauge& gauge, const QSize& size,
                                     const QColor& fore, const char* step) {
        TFloatGauge fresh;
        settle(fresh, size, fore);
        fresh.SetPosition(gauge.Position());
        // The pictures must match exactly; step names the stage that failed.
        QVERIFY2(gauge.Picture() == fresh.Picture(), step);
    };

    TFloatGauge gauge;
    settle(gauge, QSize(150, 60), Qt::black);
    gauge.SetPosition(54.0);
    // The result is discarded; the call only makes the gauge draw, so the later steps test
    // updating an existing drawing.
    gauge.Picture();
    gauge.SetPosition(54.3); // the same whole percent, a new text
    expectSameAsNew(gauge, QSize(150, 60), Qt::black, "a move within a percent");
    // With MaxValue 200, 54 and 54.3 are both 27 percent, while 99.6 is 49.8, giving 49.
    gauge.SetPosition(99.6);
    expectSameAsNew(gauge, QSize(150, 60), Qt::black, "a move across percents");
    gauge.SetPosition(9.9); // a shorter text
    expectSameAsNew(gauge, QSize(150, 60), Qt::black, "a shorter text");
    gauge.resize(120, 90);
    expectSameAsNew(gauge, QSize(120, 90), Qt::black, "a new size");
    gauge.SetForeColor(Qt::darkGreen);
    expectSameAsNew(gauge, QSize(120, 90), Qt::darkGreen, "a new colour");

    // The text layer against the text drawn over the whole gauge.
    gauge.SetPosition(187.125);
    gauge.SetShowText(false);
    const QImage plain = gauge.Picture();
    gauge.SetShowText(true);
    const QImage withText = gauge.Picture();
    // Builds the expected text mask: white unantialiased text on black, in the gauge's own font,
    // centred in the rectangle inset by one pixel on each side.
    QImage text(gauge.size(), QImage::Format_RGB32);
    text.fill(Qt::black);
    {
        QPainter painter(&text);
        QFont font = gauge.font();
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // "187.125" is the position written with three decimals, as DisplayText writes it.
        painter.drawText(gauge.rect().adjusted(1, 1, -1, -1), Qt::AlignCenter, "187.125");
    }
    int textPixels = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // XOR with white inverts a pixel's colour channels and XOR with black keeps them; the
            // alpha byte is forced opaque because XOR of two opaque pixels clears it.
            const QRgb expected = (plain.pixel(x, y) ^ text.pixel(x, y)) | 0xFF000000u;
            textPixels += text.pixel(x, y) != qRgb(0, 0, 0);
            if (withText.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    // Guards against an empty mask, which would let every pixel match the plain picture.
    QVERIFY(textPixels > 0);
}

void TestControls::ledImageChoice()
{
    QWidget box;
    auto* lamp = new CLed_image(&box);
    lamp->resize(15, 15);
    // A new lamp is off.
    QCOMPARE(lamp->State(), false);
    QCOMPARE(lamp->ImageIndex(), -1); // no list, nothing drawn
    QCOMPARE(lamp->DrawRect(), QRect());

    // The new list is expected to be named "LedImageList1" and to hold three images.
    auto* list = NewLedImageList(&box, LedConvention::SetIsGood);
    QCOMPARE(list->objectName(), QString("LedImageList1"));
    QCOMPARE(list->Count(), 3);
    lamp->Set_image_list(list);
    // Attaching a list picks image 0 for the off state; switching on picks image 1.
    QCOMPARE(lamp->ImageIndex(), 0);
    lamp->Set_state(true);
    QCOMPARE(lamp->ImageIndex(), 1);

    // What is drawn is the chosen image at full size.
    const auto centre = [&](int index) { return list->Image(index).pixel(7, 7); };
    // grab paints the lamp; 7,7 is the centre of the 15 by 15 lamp.
    QCOMPARE(lamp->grab().toImage().pixel(7, 7), centre(1));
    QCOMPARE(qGreen(centre(1)) > qRed(centre(1)), true); // set is good: green

    // Disabled, by itself or with its box: image 2 whatever the state.
    lamp->setEnabled(false);
    QCOMPARE(lamp->ImageIndex(), 2);
    lamp->Set_state(false);
    QCOMPARE(lamp->ImageIndex(), 2);
    QCOMPARE(lamp->grab().toImage().pixel(7, 7), centre(2));
    lamp->setEnabled(true);
    // Disabling the parent box also selects image 2, through Qt's inherited enabled state;
    // re-enabling returns to the off image 0.
    box.setEnabled(false);
    QCOMPARE(lamp->ImageIndex(), 2);
    box.setEnabled(true);
    QCOMPARE(lamp->ImageIndex(), 0);

    // The fault convention swaps the colours of 0 and 1.
    auto* faults = NewLedImageList(&box, LedConvention::SetIsFault);
    lamp->Set_image_list(faults);
    // The lamp is off, so it shows image 0 of the fault list, whose colour equals image 1 of the
    // good list.
    QCOMPARE(lamp->grab().toImage().pixel(7, 7), faults->Image(0).pixel(7, 7));
    QCOMPARE(faults->Image(0).pixel(7, 7), centre(1));
    QCOMPARE(faults->Image(1).pixel(7, 7), centre(0));

    // The list is not the lamp's: when it goes, the lamp goes blank.
    delete faults;
    QCOMPARE(lamp->ImageList(), nullptr);
    QCOMPARE(lamp->ImageIndex(), -1);
    // The grab after the list is gone exercises painting with no list.
    lamp->grab();
}

// Rows of image side, lamp size and expected side of the drawn square. Images that fit (16 in 17,
// 14 in 15) are drawn at their size; 16 in 16 and 16 in 10 give 8, 16 in 5 gives 5, and a 1-pixel
// image in 10 gives 10. The smaller lamp side decides, so 30 by 17 gives 16.
void TestControls::ledDrawRect_data()
{
    QTest::addColumn<int>("image");
    QTest::addColumn<QSize>("lamp");
    QTest::addColumn<int>("side");
    QTest::newRow("16 in 17") << 16 << QSize(17, 17) << 16;
    QTest::newRow("16 in 16") << 16 << QSize(16, 16) << 8;
    QTest::newRow("16 in 10") << 16 << QSize(10, 10) << 8;
    QTest::newRow("16 in 5") << 16 << QSize(5, 5) << 5;
    QTest::newRow("16 in 30 by 17") << 16 << QSize(30, 17) << 16;
    QTest::newRow("14 in 15") << 14 << QSize(15, 15) << 14;
    QTest::newRow("1 in 10") << 1 << QSize(10, 10) << 10;
}

void TestControls::ledDrawRect()
{
    QFETCH(int, image);
    QFETCH(QSize, lamp);
    QFETCH(int, side);
    CLed_image led;
    // The list is declared after the lamp and so is destroyed first; ledImageChoice shows the lamp
    // clears its list when the list goes.
    TImageList list;
    // Three images of the row's size; their pixels are left unset since only the size matters.
    for (int i = 0; i < 3; ++i)
        list.Add(QImage(image, image, QImage::Format_RGB32));
    led.Set_image_list(&list);
    led.resize(lamp);
    QCOMPARE(led.DrawRect(), QRect(0, 0, side, side));
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order, each
// framed by init.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
