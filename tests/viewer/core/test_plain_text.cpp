// A value label draws its one-line texts from the font's glyphs instead of
// through the text engine: what it draws must be what a QLabel draws.
#include "label_grid.h"
#include "test_support.h"

#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// One drawing case: the text, its alignment, the frame around it and whether the font is bold.
struct LabelCase {
    const char* text;
    Qt::Alignment alignment;
    QFrame::Shape frame;
    bool bold;
};

// Both widgets get the same text, alignment, frame, sunken shadow, font and a fixed 160×22 size,
// so their grabbed images can be compared pixel for pixel.
QImage Drawn(QLabel& label, const LabelCase& c)
{
    label.setText(QString::fromUtf8(c.text));
    label.setAlignment(c.alignment);
    label.setFrameShape(c.frame);
    label.setFrameShadow(QFrame::Sunken);
    QFont font = label.font();
    font.setBold(c.bold);
    label.setFont(font);
    label.resize(160, 22);
    return label.grab().toImage();
}

// The cases mix alignments, frames, bold text, trailing spaces, non-ASCII text and letter pairs
// that kerning moves.
TEST(ValueLabel, DrawsTheTextsAQLabelDraws)
{
    // clang-format off
    const LabelCase cases[] = {
        {"-123.456", Qt::AlignRight | Qt::AlignVCenter, QFrame::NoFrame, true},
        {"45\xC2\xB0 12' 33.45\" N", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, false},
        {"Fine Align  ", Qt::AlignHCenter | Qt::AlignVCenter, QFrame::Panel, false},
        {"Fine Align", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, false}, // kerned
        {"12  ", Qt::AlignHCenter | Qt::AlignVCenter, QFrame::NoFrame, false},
        {"AV 7  ", Qt::AlignRight | Qt::AlignVCenter, QFrame::NoFrame, false},
        {"Two Tarts WAVY 1.1", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, true},
        {"0.000 m (DMI)", Qt::AlignLeft | Qt::AlignVCenter, QFrame::Panel, true},
        {"N/A", Qt::AlignRight | Qt::AlignBottom, QFrame::Box, false},
        {"W", Qt::AlignLeft | Qt::AlignTop, QFrame::NoFrame, false},
        // Texts the glyph path leaves to the text engine.
        {"\xE4\xB8\xAD 12", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, false},
        {"two\nlines", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, false},
        {"<b>bold</b>", Qt::AlignLeft | Qt::AlignVCenter, QFrame::NoFrame, false},
        {"", Qt::AlignLeft, QFrame::Panel, false},
    };
    // clang-format on
    for (const LabelCase& c : cases) {
        // Fresh widgets for each case, so nothing set for one case carries into the next.
        QLabel reference;
        TValueLabel value(nullptr);
        EXPECT_TRUE(Drawn(value, c) == Drawn(reference, c)) << c.text;
    }
}

// Counts the layout requests that reach it.
class CountingBox : public QGroupBox
{
public:
    int layoutRequests = 0;

protected:
    bool event(QEvent* event) override
    {
        // Counts LayoutRequest events and still passes every event on, so the box behaves as
        // before.
        if (event->type() == QEvent::LayoutRequest)
            ++layoutRequests;
        return QGroupBox::event(event);
    }
};

TEST(ValueLabel, ANewTextAsksOnlyABoxWithALayoutToLayOutAgain)
{
    QWidget window;
    auto* placed = new CountingBox; // labels placed by their geometry
    placed->setParent(&window);
    auto* laidOut = new CountingBox;
    laidOut->setParent(&window);
    auto* layout = new QVBoxLayout(laidOut);
    auto* free = new TValueLabel(placed);
    free->setGeometry(10, 10, 100, 20);
    auto* managed = new TValueLabel(laidOut);
    layout->addWidget(managed);
    window.show();
    DrainEvents();
    // Counters are zeroed after the first show and drain, so the layout requests of start-up do
    // not count. The free label sits at a fixed geometry in a box without a layout, so a new text
    // there should ask nothing of its parent; the label in the layout should.
    placed->layoutRequests = laidOut->layoutRequests = 0;
    free->setText(QStringLiteral("12.345"));
    managed->setText(QStringLiteral("a much longer text than before"));
    DrainEvents();
    EXPECT_EQ(placed->layoutRequests, 0);
    // The check asks for at least one, since Qt may merge several posted layout requests into one.
    EXPECT_GE(laidOut->layoutRequests, 1);
}

} // namespace
