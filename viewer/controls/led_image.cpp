/*
 * Builds the three lamp images and draws a status lamp from them. NewLedImageList adds images in
 * the order CLed_image picks them by index: false, true, then disabled. The lamp widget chooses
 * that index from its state and enabled flag, fits a square to its own size in steps of half the
 * image, and paints the image scaled into it. The list is held through a QPointer and is not
 * owned, so a deleted list gives index -1 and a blank lamp.
 */
#include "led_image.h"

#include <QEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

// A shaded ellipse one pixel inside the square, with its highlight centre moved up and left by a
// sixth of the side.
QImage LampImage(int side, const QColor& colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192)); // silver, as the windows' background
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF lamp(1.0, 1.0, side - 2.0, side - 2.0);
    QRadialGradient shine(lamp.center() - QPointF(side / 6.0, side / 6.0), side / 1.6);
    shine.setColorAt(0.0, colour.lighter(170));
    shine.setColorAt(0.5, colour);
    shine.setColorAt(1.0, colour.darker(130));
    painter.setBrush(shine);
    painter.setPen(QPen(colour.darker(200), 1.0));
    painter.drawEllipse(lamp.adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

} // namespace

TImageList* NewLedImageList(QObject* owner, LedConvention convention, int side)
{
    const QColor red(220, 0, 0);
    const QColor green(0, 190, 0);
    const QColor grey(128, 128, 128);
    auto* list = new TImageList(owner);
    list->setObjectName(QStringLiteral("LedImageList1"));
    const bool setIsGood = convention == LedConvention::SetIsGood;
    // Order matters: ImageIndex takes 0 for a false state, 1 for true and 2 for disabled.
    list->Add(LampImage(side, setIsGood ? red : green));
    list->Add(LampImage(side, setIsGood ? green : red));
    list->Add(LampImage(side, grey));
    return list;
}

CLed_image::CLed_image(QWidget* parent) : QWidget(parent) {}

void CLed_image::Set_state(bool state)
{
    if (state != _state) {
        _state = state;
        update();
    }
}

void CLed_image::Set_image_list(TImageList* list)
{
    _imageList = list;
    updateGeometry();
    update();
}

int CLed_image::ImageIndex() const
{
    if (!_imageList)
        return -1;
    // Disabled wins over the state.
    const int index = !isEnabled() ? 2 : (_state ? 1 : 0);
    // A list with fewer images than the index needs gives -1, and nothing is drawn.
    return index < _imageList->Count() ? index : -1;
}

QRect CLed_image::DrawRect() const
{
    const int index = ImageIndex();
    if (index < 0)
        return {};
    const QImage image = _imageList->Image(index);
    const int hh = image.height() / 2;
    const int hw = image.width() / 2;
    // Whole multiples of half the image, one pixel short of the client size,
    // so a lamp one pixel larger than its image shows it at full size.
    int h = height();
    int w = width();
    // Example with a 14-pixel image (hh 7): height 15 gives 14/7*7 = 14, height 30 gives 29/7*7 =
    // 28, and height 7 is not above hh so it stays 7.
    if (hh > 0 && h > hh)
        h = (h - 1) / hh * hh;
    if (hw > 0 && w > hw)
        w = (w - 1) / hw * hw;
    const int side = std::min(h, w);
    return side > 0 ? QRect(0, 0, side, side) : QRect();
}

QSize CLed_image::sizeHint() const
{
    // One pixel larger than the image, so DrawRect's (15 - 1) rounding for a 14-pixel image gives
    // the full 14.
    if (_imageList && _imageList->Count() > 0)
        return _imageList->Image(0).size() + QSize(1, 1);
    return {15, 15};
}

void CLed_image::paintEvent(QPaintEvent*)
{
    const QRect target = DrawRect();
    if (target.isEmpty())
        return;
    // A non-empty DrawRect means the list is present and the index is valid here.
    _bitmap = _imageList->Image(ImageIndex());
    QPainter painter(this);
    painter.drawImage(target, _bitmap);
}

void CLed_image::changeEvent(QEvent* event)
{
    // Enabling or disabling switches to or from image 2, so the lamp must repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}
