#include "float_gauge.h"

#include "numeric_text.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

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

// Source-invert: every pixel of the source flips the bits of the picture.
void XorInto(QImage& picture, const QImage& source)
{
    // The sizes are read once: the loop runs for every pixel of every paint.
    const int width = std::min(picture.width(), source.width());
    const int height = std::min(picture.height(), source.height());
    for (int y = 0; y < height; ++y) {
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = (to[x] ^ from[x]) | 0xFF000000u;
    }
}

QImage BlackBitmap(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

std::string NumberText(double value)
{
    return GeneralFloatText(value).toStdString();
}

} // namespace

TFloatGauge::TFloatGauge(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
}

void TFloatGauge::SetKind(TCGaugeKind kind)
{
    if (kind != _kind) {
        _kind = kind;
        update();
    }
}

void TFloatGauge::SetShowText(bool show)
{
    if (show != _showText) {
        _showText = show;
        update();
    }
}

void TFloatGauge::SetBorderStyle(ZelControls::TBorderStyle style)
{
    if (style != _borderStyle) {
        _borderStyle = style;
        update();
    }
}

void TFloatGauge::SetForeColor(const QColor& color)
{
    if (color != _foreColor) {
        _foreColor = color;
        update();
    }
}

void TFloatGauge::SetBackColor(const QColor& color)
{
    if (color != _backColor) {
        _backColor = color;
        update();
    }
}

QColor TFloatGauge::Color() const
{
    return palette().color(QPalette::Window);
}

void TFloatGauge::SetColor(const QColor& color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::Window, color);
    setPalette(changed);
    update();
}

void TFloatGauge::SetMinValue(double value)
{
    if (value == _minValue)
        return;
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
    const double clamped = std::clamp(value, _minValue, _maxValue);
    if (clamped != _position) {
        _position = clamped;
        update();
    }
}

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
    QString text = QString::number(_position, 'f', 3);
    text.replace(QLatin1Char('.'), LocaleDecimalSeparator());
    return text;
}

QRect TFloatGauge::PaintRect() const
{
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
        const int w = paintRect.width() + 1;
        const int fill = std::min(SolveForX(percent, w), w);
        if (fill > 0)
            painter.fillRect(QRect(paintRect.left(), paintRect.top(), fill, paintRect.height()),
                             _foreColor);
    } else {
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
    painter.drawChord(box, 0, 180 * 16);
    const int baseLine = paintRect.top() + paintRect.height() - 1;
    painter.drawLine(QPointF(paintRect.left(), baseLine + 0.5),
                     QPointF(paintRect.left() + paintRect.width(), baseLine + 0.5));
    const int percent = GetPercentDone();
    if (percent >= 1) {
        const double angle = std::numbers::pi * percent / 100.0;
        const int mx = width() / 2;
        const QPoint tip(ToIntFloor(mx * (1.0 - std::cos(angle))),
                         ToIntFloor(baseLine * (1.0 - std::sin(angle))));
        // Through the pixel centres, so a smoothed one-pixel line stays sharp.
        const QPointF centre(0.5, 0.5);
        painter.drawLine(QPointF(width() / 2, baseLine) + centre, QPointF(tip) + centre);
    }
}

void TFloatGauge::PaintAsText(QImage& image, const QRect& paintRect) const
{
    QPainter painter(&image);
    QFont textFont = font();
    // Plain pixels, so the inversion leaves no coloured fringes.
    textFont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(textFont);
    painter.setPen(Qt::white);
    painter.drawText(paintRect, Qt::AlignCenter, DisplayText());
}

QImage TFloatGauge::Picture() const
{
    if (width() <= 0 || height() <= 0)
        return {};
    QImage picture = BlackBitmap(size());
    PaintBackground(picture);
    const QRect paintRect = PaintRect();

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

    if (_showText) {
        QImage text = BlackBitmap(size());
        PaintAsText(text, paintRect);
        XorInto(picture, text);
    }
    return picture;
}

void TFloatGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}
