#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Draws a one-line plain text in a rectangle, placed as QPainter::drawText
// places it (alignment, baseline, the font's hinted advances), from the
// font's glyphs for each character without the text engine. A value that
// changes every frame was mostly paid in shaping and line layout, which
// digits, signs and short status texts do not need. Returns false, drawing
// nothing, for a text that needs the text engine (more than one line, a
// character the font has no glyph for, a mark that combines, a script
// written right to left); the caller then draws it the usual way.
bool DrawPlainText(QPainter& painter, const QRectF& rect, int alignment, const QString& text,
                   const QFont& font, const QColor& colour);
