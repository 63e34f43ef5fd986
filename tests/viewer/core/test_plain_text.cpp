// A value label draws its one-line texts from the font's glyphs instead of
// through the text engine: what it draws must be what a QLabel draws.
#include "label_grid.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

struct LabelCase {
    const char* text;
    Qt::Alignment alignment;
    QFrame::Shape frame;
    bool bold;
};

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
        QLabel reference;
        TValueLabel value(nullptr);
        EXPECT_TRUE(Drawn(value, c) == Drawn(reference, c)) << c.text;
    }
}

} // namespace
