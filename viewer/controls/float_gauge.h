#pragma once

#include "controls_types.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

// A read-only gauge that shows a position between MinValue and MaxValue as
// text, a horizontal or vertical bar, a pie or a needle, with the position
// written over it in inverted colours.
class TFloatGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TCGaugeKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(ZelControls::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double Position READ Position WRITE SetPosition)

public:
    enum TCGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
    Q_ENUM(TCGaugeKind)

    explicit TFloatGauge(QWidget* parent = nullptr);

    TCGaugeKind Kind() const { return _kind; }
    void SetKind(TCGaugeKind kind);
    bool ShowText() const { return _showText; }
    void SetShowText(bool show);
    ZelControls::TBorderStyle BorderStyle() const { return _borderStyle; }
    void SetBorderStyle(ZelControls::TBorderStyle style);
    QColor ForeColor() const { return _foreColor; }
    void SetForeColor(const QColor& color);
    QColor BackColor() const { return _backColor; }
    void SetBackColor(const QColor& color);
    // The background around a pie or a needle.
    QColor Color() const;
    void SetColor(const QColor& color);

    double MinValue() const { return _minValue; }
    // Throws std::out_of_range, changing nothing, for a value above MaxValue.
    void SetMinValue(double value);
    double MaxValue() const { return _maxValue; }
    // Ignores exactly 0; throws std::out_of_range, changing nothing, for a
    // value below MinValue.
    void SetMaxValue(double value);
    double Position() const { return _position; }
    // Clamped to MinValue..MaxValue.
    void SetPosition(double value);

    int GetPercentDone() const;
    static int SolveForX(int percent, int size);
    static int SolveForY(double part, double whole);

    // The text written over the drawing: the position with three decimals.
    QString DisplayText() const;
    // The whole drawing, as it goes to the screen.
    QImage Picture() const;

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The drawing steps; each draws into the bitmap given.
    void PaintBackground(QImage& picture) const;
    void PaintAsNothing(QImage& image, const QRect& paintRect) const;
    void PaintAsBar(QImage& image, const QRect& paintRect) const;
    void PaintAsPie(QImage& image, const QRect& paintRect) const;
    void PaintAsNeedle(QImage& image, const QRect& paintRect) const;
    // The text over what is drawn already, inverting it, inside the band.
    void PaintAsText(QPainter& painter, const QRect& band) const;

private:
    QRect PaintRect() const;
    // The font of the text, plain pixels.
    QFont TextFont() const;
    // Where the text may set pixels: its box, a little wider, on the widget.
    QRect TextRect() const;
    // The drawing without the text; made again only when what it shows
    // changed (a whole percent of the position, the size, a colour, ...).
    const QImage& Drawing() const;
    void Recompose() const;

    TCGaugeKind _kind = gkHorizontalBar;
    bool _showText = true;
    ZelControls::TBorderStyle _borderStyle = ZelControls::bsSingle;
    QColor _foreColor = Qt::black;
    QColor _backColor = Qt::white;
    double _minValue = 0.0;
    double _maxValue = 100.0;
    double _position = 0.0;

    mutable QImage _drawing;
    mutable int _drawingPercent = -1;
    mutable QRect _textBand;
    mutable bool _drawingStale = true;
};
