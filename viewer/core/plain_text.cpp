#include "plain_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <vector>

namespace {

// What a font gives the characters of Latin-1, found once per font: the
// labels of a window share a handful of fonts, so this stays small.
struct FontGlyphs {
    QRawFont raw;
    qreal ascent = 0;
    qreal descent = 0;
    std::array<quint32, 256> glyph{};
    std::array<bool, 256> known{};
};

FontGlyphs& GlyphsOf(const QFont& font)
{
    struct Cached {
        QFont font;
        FontGlyphs glyphs;
    };
    static std::vector<Cached> cache;
    for (Cached& entry : cache)
        if (entry.font == font)
            return entry.glyphs;
    if (cache.size() >= 32)
        cache.erase(cache.begin()); // fonts of windows long closed
    Cached& entry = cache.emplace_back();
    entry.font = font;
    entry.glyphs.raw = QRawFont::fromFont(font);
    const QFontMetricsF metrics(font);
    entry.glyphs.ascent = metrics.ascent();
    entry.glyphs.descent = metrics.descent();
    return entry.glyphs;
}

// The glyph and advance of a Latin-1 character; false when the font has
// none (the text engine would fall back to another font).
bool Glyph(FontGlyphs& glyphs, char16_t c, quint32& glyph)
{
    if (!glyphs.known[c]) {
        const QChar ch(c);
        int count = 1;
        if (!glyphs.raw.glyphIndexesForChars(&ch, 1, &glyphs.glyph[c], &count) || count != 1)
            glyphs.glyph[c] = 0;
        glyphs.known[c] = true;
    }
    glyph = glyphs.glyph[c];
    return glyph != 0;
}

bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD;
}

} // namespace

bool DrawPlainText(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                   const QFont& font, const QColor& colour)
{
    if (text.isEmpty())
        return true;
    FontGlyphs& glyphs = GlyphsOf(font);
    if (!glyphs.raw.isValid())
        return false;

    QList<quint32> indexes(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0xFF || IsControl(c) || !Glyph(glyphs, c, indexes[i]))
            return false;
    }
    // Pairs such as "Fi" or "Av" move closer by the font's kerning, as the
    // text engine moves them.
    QList<QPointF> positions(text.size());
    glyphs.raw.advancesForGlyphIndexes(indexes.constData(), positions.data(),
                                       static_cast<int>(indexes.size()), QRawFont::KernedAdvances);
    qreal width = 0;
    for (QPointF& position : positions) {
        const qreal advance = position.x();
        position = QPointF(width, 0);
        width += advance;
    }

    qreal left = rect.left();
    if (alignment & Qt::AlignRight)
        left = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - width) / 2;
    const qreal height = glyphs.ascent + glyphs.descent;
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;

    QGlyphRun run;
    run.setRawFont(glyphs.raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    const QPen saved = painter.pen();
    painter.setPen(colour);
    painter.drawGlyphRun(QPointF(left, top + glyphs.ascent), run);
    painter.setPen(saved);
    return true;
}
