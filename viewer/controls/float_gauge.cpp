/*
 * Draws a progress gauge (horizontal or vertical bar, pie, needle, or text only) for a double
 * position between a minimum and a maximum. Recompose paints the chosen kind onto a black overlay
 * and XORs it into a black picture. The result is cached in _drawing together with the whole
 * percent it shows. Drawing rebuilds it only when _drawingStale is set, the size changed or the
 * percent moved. The position text is never cached: PaintAsText XORs it in white over the drawing
 * on each paint that touches the text band. The look setters mark the drawing stale, while the
 * range and position setters rely on the percent check.
 */
#include "float_gauge.h"

#include "numeric_text.h"
#include "plain_text.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Floors to an int and saturates: NaN gives 0, and anything at or past the int limits gives that
// limit. For example 2.9 gives 2 and -0.5 gives -1.
int ToIntFloor(double value)
{
    if (std::isnan(value))
        return 0;
    const double floored = std::floor(value);
    if (floored >= double(INT_MAX))
        return INT_MAX;
    if (floored <= double(INT_MIN))
        return INT_MIN;
    return int(floored);
}

// Source-invert: every pixel of the source flips the bits of the picture,
// the source's top left corner at `at`.
void XorInto(QImage& picture, const QImage& source, const QPoint& at = {})
{
    // The sizes are read once: the loop runs for every pixel of every paint.
    const int left = std::max(0, at.x());
    // The loop covers only the overlap of the source, placed at `at`, with the picture, so a
    // source reaching past an edge is cut off instead of overrunning a scan line.
    const int top = std::max(0, at.y());
    const int right = std::min(picture.width(), at.x() + source.width());
    const int bottom = std::min(picture.height(), at.y() + source.height());
    for (int y = top; y < bottom; ++y) {
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - at.y()));
        // Alpha is forced opaque after the XOR. Recompose passes an all-black picture and a source
        // of the same size, so the result is exactly the source's colours.
        for (int x = left; x < right; ++x)
            to[x] = (to[x] ^ from[x - at.x()]) | 0xFF000000u;
    }
}

QImage BlackBitmap(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Used only to build the exception messages of the range setters.
std::string NumberText(double value)
{
    return GeneralFloatText(value).toStdString();
}

} // namespace

TFloatGauge::TFloatGauge(QWidget* parent) : QWidget(parent)
{
    // paintEvent copies every dirty pixel from the drawing, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
}

void TFloatGauge::SetKind(TCGaugeKind kind)
{
    if (kind != _kind) {
        _kind = kind;
        _drawingStale = true;
        update();
    }
}

void TFloatGauge::SetShowText(bool show)
{
    // The text is not part of the cached drawing, so only a repaint is needed.
    if (show != _showText) {
        _showText = show;
        update();
    }
}

void TFloatGauge::SetBorderStyle(ZelControls::TBorderStyle style)
{
    if (style != _borderStyle) {
        _borderStyle = style;
        _drawingStale = true;
        update();
    }
}

void TFloatGauge::SetForeColor(const QColor& color)
{
    if (color != _foreColor) {
        _foreColor = color;
        _drawingStale = true;
        update();
    }
}

void TFloatGauge::SetBackColor(const QColor& color)
{
    if (color != _backColor) {
        _backColor = color;
        _drawingStale = true;
        update();
    }
}

QColor TFloatGauge::Color() const
{
    return palette().color(QPalette::Window);
}

// The colour lives in the palette's Window role. It fills the corners around the pie and the
// needle, so the drawing is rebuilt.
void TFloatGauge::SetColor(const QColor& color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::Window, color);
    setPalette(changed);
    _drawingStale = true;
    update();
}

void TFloatGauge::SetMinValue(double value)
{
    if (value == _minValue)
        return;
    // A NaN or a minimum above the maximum throws std::out_of_range and leaves the gauge
    // unchanged. A higher minimum pulls the position up to it. A changed percent then makes
    // Drawing rebuild.
    if (std::isnan(value) || value > _maxValue)
        throw std::out_of_range("Gauge minimum " + NumberText(value) + " is above the maximum " +
                                NumberText(_maxValue));
    _minValue = value;
    if (_position < value)
        _position = value;
    update();
}

void TFloatGauge::SetMaxValue(double value)
{
    if (value == 0.0)
        return;
    // Throws just as SetMinValue does, and pulls the position down to a lower maximum.
    if (std::isnan(value) || value < _minValue)
        throw std::out_of_range("Gauge maximum " + NumberText(value) + " is below the minimum " +
                                NumberText(_minValue));
    _maxValue = value;
    if (_position > value)
        _position = value;
    update();
}

void TFloatGauge::SetPosition(double value)
{
    // A position that is no number keeps the last one on display.
    if (std::isnan(value))
        return;
    // Out-of-range positions are pinned to the nearest bound rather than refused.
    const double clamped = std::clamp(value, _minValue, _maxValue);
    if (clamped == _position)
        return;
    // The percent, the text and its band are taken before the change, so the comparison afterwards
    // can pick the smallest repaint. In 0..1000, moving from 500.0 to 500.4 keeps 50 %, so only
    // the text band is repainted, from "500.000" to "500.400".
    const int percent = GetPercentDone();
    const QString text = _showText ? DisplayText() : QString();
    const QRect textRect = _showText ? TextRect() : QRect();
    _position = clamped;
    // A speed moves a little every frame: the drawing only when it moved by
    // a whole percent (a pixel or so), else only the text's pixels.
    if (GetPercentDone() != percent)
        update();
    else if (_showText && DisplayText() != text)
        update(textRect.united(TextRect()));
}

// Truncating division is stepped down for negative remainders, so the result is a true floor. 29 ×
// 100 gives 29, and -1 × 50 = -50 gives -1, not 0.
int TFloatGauge::SolveForX(int percent, int size)
{
    // percent * 0.01 * size, rounded down, in whole numbers so that 29 % of
    // 100 is 29 and not 28.
    const long long product = static_cast<long long>(percent) * size;
    long long quotient = product / 100;
    if (product % 100 != 0 && product < 0)
        --quotient;
    return int(std::clamp<long long>(quotient, INT_MIN, INT_MAX));
}

// Returns part as a floored percent of whole; a zero whole, as when the minimum equals the
// maximum, gives 0. For example 2.5 of 10 gives 25.
int TFloatGauge::SolveForY(double part, double whole)
{
    if (whole == 0.0)
        return 0;
    return ToIntFloor(part * 100.0 / whole);
}

int TFloatGauge::GetPercentDone() const
{
    return SolveForY(_position - _minValue, _maxValue - _minValue);
}

QString TFloatGauge::DisplayText() const
{
    // Always three decimals, with the locale's separator put in place of the point: 12.5 becomes
    // "12.500" or "12,500".
    QString text = QString::number(_position, 'f', 3);
    text.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    return text;
}

QRect TFloatGauge::PaintRect() const
{
    // With a single border, a one-pixel frame is left around the paint area. No kind paints there,
    // so the frame stays black in the picture.
    return _borderStyle == ZelControls::bsSingle ? rect().adjusted(1, 1, -1, -1) : rect();
}

void TFloatGauge::PaintBackground(QImage& picture) const
{
    picture.fill(Qt::black);
}

void TFloatGauge::PaintAsNothing(QImage& image, const QRect& paintRect) const
{
    QPainter painter(&image);
    painter.fillRect(paintRect, _backColor);
}

void TFloatGauge::PaintAsBar(QImage& image, const QRect& paintRect) const
{
    QPainter painter(&image);
    painter.setClipRect(paintRect);
    painter.fillRect(paintRect, _backColor);
    const int percent = GetPercentDone();
    if (_kind == gkHorizontalBar) {
        // For example, a paint area 98 wide gives w = 99, and 50 % fills 49 pixels from the left.
        const int w = paintRect.width() + 1;
        const int fill = std::min(SolveForX(percent, w), w);
        if (fill > 0)
            painter.fillRect(QRect(paintRect.left(), paintRect.top(), fill, paintRect.height()),
                             _foreColor);
    } else {
        // The bar grows upward from the bottom, and the fill is capped one below h. A height of
        // 100 without a border gives h = 101, and 50 % fills 50 rows.
        const int h = paintRect.height() + 1;
        int fill = SolveForX(percent, h);
        if (fill >= h)
            fill = h - 1;
        if (fill > 0)
            painter.fillRect(QRect(paintRect.left(), h - fill, paintRect.width(), fill),
                             _foreColor);
    }
}

void TFloatGauge::PaintAsPie(QImage& image, const QRect& paintRect) const
{
    QPainter painter(&image);
    painter.setClipRect(paintRect);
    painter.fillRect(paintRect, Color());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(_foreColor);
    painter.setBrush(_backColor);
    const QRectF box = QRectF(paintRect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawEllipse(box);
    const int percent = GetPercentDone();
    if (percent >= 1) {
        // Clockwise from twelve o'clock.
        painter.setBrush(_foreColor);
        // Qt pie angles are in sixteenths of a degree: 90 × 16 is twelve o'clock, and a negative
        // span runs clockwise. 25 % gives -1440, a quarter turn.
        painter.drawPie(box, 90 * 16, -int(std::lround(percent * 3.6 * 16)));
    }
}

void TFloatGauge::PaintAsNeedle(QImage& image, const QRect& paintRect) const
{
    QPainter painter(&image);
    painter.setClipRect(paintRect);
    painter.fillRect(paintRect, Color());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(_foreColor);
    painter.setBrush(_backColor);
    // The upper half of an ellipse standing on the bottom edge.
    const QRectF box(paintRect.left() + 0.5, paintRect.top() + 0.5, paintRect.width() - 1,
                     2.0 * paintRect.height() - 2);
    // The ellipse box is twice the paint height, so its upper half, drawn as a chord from 0° to
    // 180°, fills the area down to the base line.
    painter.drawChord(box, 0, 180 * 16);
    const int baseLine = paintRect.top() + paintRect.height() - 1;
    painter.drawLine(QPointF(paintRect.left(), baseLine + 0.5),
                     QPointF(paintRect.left() + paintRect.width(), baseLine + 0.5));
    const int percent = GetPercentDone();
    if (percent >= 1) {
        // 0 % to 100 % maps to 0 to π. The tip lies at mx × (1 − cos) and baseLine × (1 − sin). At
        // 50 % it points straight up at (mx, 0), and at 100 % it lies flat at (2 × mx, baseLine).
        const double angle = std::numbers::pi * percent / 100.0;
        const int mx = width() / 2;
        const QPoint tip(ToIntFloor(mx * (1.0 - std::cos(angle))),
                         ToIntFloor(baseLine * (1.0 - std::sin(angle))));
        // Through the pixel centres, so a smoothed one-pixel line stays sharp.
        const QPointF centre(0.5, 0.5);
        painter.drawLine(QPointF(width() / 2, baseLine) + centre, QPointF(tip) + centre);
    }
}

QFont TFloatGauge::TextFont() const
{
    QFont textFont = font();
    // Plain pixels, so the inversion leaves no coloured fringes.
    textFont.setStyleStrategy(QFont::NoAntialias);
    return textFont;
}

QRect TFloatGauge::TextRect() const
{
    // The band across the gauge that a line of text centred in it takes,
    // with room for glyphs that reach past their line; kept with the
    // drawing, as it only changes with the size, the font or the border.
    if (_drawingStale || _drawing.size() != size() || _textBand.isNull()) {
        // Rebuilt after Recompose cleared it to a null rect, or when the drawing is stale or
        // resized. Otherwise the cached band is returned.
        const QFontMetrics metrics(TextFont());
        const int margin = 2 + metrics.height() / 2;
        const QRect paintRect = PaintRect();
        const int top = paintRect.top() + (paintRect.height() - metrics.height()) / 2 - margin;
        _textBand = QRect(0, top, width(), metrics.height() + 2 * margin).intersected(rect());
    }
    return _textBand;
}

void TFloatGauge::PaintAsText(QPainter& painter, const QRect& band) const
{
    // White pixels written with XOR flip the drawing's colour bits: the text
    // in inverted colours straight over the drawing, without a bitmap of the
    // text and a pass over every pixel of the band.
    const QString text = DisplayText();
    const QFont font = TextFont();
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    // XOR with white sets every colour bit, so each text pixel inverts the drawing beneath it.
    // When DrawPlainText reports false, QPainter draws the same text under the same clip and
    // raster op.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (!DrawPlainText(painter, PaintRect(), Qt::AlignCenter, text, font, Qt::white)) {
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(PaintRect(), Qt::AlignCenter, text);
    }
    painter.restore();
}

const QImage& TFloatGauge::Drawing() const
{
    // The cache is rebuilt when it was marked stale, the widget changed size, or the whole percent
    // differs from the one it shows.
    if (_drawingStale || _drawing.size() != size() || _drawingPercent != GetPercentDone())
        Recompose();
    return _drawing;
}

void TFloatGauge::Recompose() const
{
    // Cleared so that the next TextRect call measures again with the current font, size and
    // border.
    _textBand = QRect();
    _drawingStale = false;
    _drawingPercent = GetPercentDone();
    QImage picture = BlackBitmap(size());
    PaintBackground(picture);
    const QRect paintRect = PaintRect();

    // Each kind paints only into this overlay, which the XOR below copies onto the black picture.
    QImage overlay = BlackBitmap(size());
    switch (_kind) {
    case gkText:
        PaintAsNothing(overlay, paintRect);
        break;
    case gkHorizontalBar:
    case gkVerticalBar:
        PaintAsBar(overlay, paintRect);
        break;
    case gkPie:
        PaintAsPie(overlay, paintRect);
        break;
    case gkNeedle:
        PaintAsNeedle(overlay, paintRect);
        break;
    }
    XorInto(picture, overlay);
    _drawing = std::move(picture);
}

QImage TFloatGauge::Picture() const
{
    // A widget without area gives an empty image.
    if (width() <= 0 || height() <= 0)
        return {};
    // A copy, so the text drawn onto it never reaches the cached drawing.
    QImage picture = Drawing().copy();
    const QRect band = _showText ? TextRect() : QRect();
    if (!band.isEmpty()) {
        QPainter painter(&picture);
        PaintAsText(painter, band);
    }
    return picture;
}

void TFloatGauge::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Only the dirty part of the cached drawing is copied. The text is then drawn again when its
    // band meets that part.
    painter.drawImage(dirty, Drawing(), dirty);
    // A new text alone repaints the band.
    const QRect band = _showText ? TextRect() : QRect();
    if (!band.isEmpty() && band.intersects(dirty))
        PaintAsText(painter, band);
}

void TFloatGauge::resizeEvent(QResizeEvent* event)
{
    // Marking the drawing stale also drops the cached text band, whose width follows the widget.
    _drawingStale = true;
    QWidget::resizeEvent(event);
}

void TFloatGauge::changeEvent(QEvent* event)
{
    // A new font changes the text band, and a new palette changes Color(), so both rebuild the
    // drawing.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        _drawingStale = true;
    QWidget::changeEvent(event);
}
