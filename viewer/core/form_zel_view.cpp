/*
 * Remembers each window's placement in its settings group and scales its absolutely placed
 * controls with the window. The first show restores the saved placement, clamped to the screen,
 * and closing stores it again. The first resize after ShowSized takes the current size as the
 * reference, grows the window on a screen larger than the 1024×768 design screen, and records each
 * scaled control's geometry and font. Every later resize scales those records by the current size
 * over the reference, except the parts that the Keep calls have marked.
 */
#include "form_zel_view.h"

#include "settings.h"

#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace {

// Integer multiply-then-divide, as all of the scaling computes.
int Scale(int value, int numerator, int denominator)
{
    // A zero denominator leaves the value unchanged. The product is taken in 64 bits so it cannot
    // overflow an int, and the quotient truncates: Scale(644, 1280, 1024) is 805.
    if (denominator == 0)
        return value;
    return static_cast<int>(static_cast<long long>(value) * numerator / denominator);
}

bool IsScaledControl(const QWidget* widget)
{
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || widget->isWindow())
        return false;
    const QWidget* parent = widget->parentWidget();
    // A parent with a layout positions its children itself, so those children are not scaled.
    return parent && !parent->layout();
}

bool ReadValue(const WindowSettings& settings, const char* key, int& value)
{
    if (!settings.contains(QLatin1String(key)))
        return false;
    bool ok = false;
    value = settings.value(QLatin1String(key)).toInt(&ok);
    return ok;
}

} // namespace

TFormZelView::TFormZelView(ViewerContext& context, QWidget* owner) : TFormZelBase(context, owner)
{
    SetDesignClientSize(kDesignClientWidth, kDesignClientHeight);
}

TFormZelView::~TFormZelView() = default;

int TFormZelView::FontSize(const QFont& font)
{
    // A font set in pixels reports a point size of -1, so the pixel size is checked first.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSize();
}

void TFormZelView::SetFontSize(QFont& font, int size)
{
    if (size <= 0)
        return;
    if (font.pixelSize() > 0)
        font.setPixelSize(size);
    else
        font.setPointSize(size);
}

QSize TFormZelView::ScreenSize() const
{
    const QScreen* s = screen();
    // With no screen, the design screen is assumed, which leaves the window at its design scale.
    return s ? s->geometry().size() : QSize(_designScreenWidth, _designScreenHeight);
}

void TFormZelView::ShowView()
{
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    ShowSized();
}

void TFormZelView::FormShow()
{
    TFormZelBase::FormShow();
    // Placement is restored only on the first show; later shows keep the window where it was.
    if (_placed)
        return;
    RestorePlacement();
    _placed = true;
}

void TFormZelView::FormClose()
{
    TFormZelBase::FormClose();
    // A window that was never shown never restored its placement, so it stores nothing and any
    // saved values stay as they are.
    if (_placed)
        StorePlacement();
}

void TFormZelView::RestorePlacement()
{
    const WindowSettings settings(objectName());
    int left = 0, top = 0, height = 0, width = 0;
    // A missing value keeps the design placement.
    if (!ReadValue(settings, "Left", left) || !ReadValue(settings, "Top", top) ||
        !ReadValue(settings, "Height", height) || !ReadValue(settings, "Width", width))
        return;

    const QSize screenSize = ScreenSize();
    const int sw = screenSize.width();
    const int sh = screenSize.height();
    // Example on a 1280-wide screen: left 900 with width 500 runs past the edge and becomes 0;
    // left 1250 with width 20 fits, but it becomes 1230 so that 50 pixels stay on screen.
    const auto clamp = [](int position, int extent, int screen) {
        if (position < 0 || position + extent > screen)
            return 0;
        if (position > screen - 50)
            return screen - 50;
        return position;
    };
    int newLeft = clamp(left, width, sw);
    int newTop = clamp(top, height, sh);
    int newHeight = std::max(height, 50);
    int newWidth = std::max(width, 50);
    // On a screen narrower than 650 or lower than 490, the window fills that whole dimension,
    // starting from the edge.
    if (sw < 650) {
        newLeft = 0;
        newWidth = sw;
    }
    if (sh < 490) {
        newTop = 0;
        newHeight = sh;
    }
    move(newLeft, newTop);
    resize(newWidth, newHeight);
}

void TFormZelView::StorePlacement()
{
    // Settings errors are not the operator's concern here.
    WindowSettings settings(objectName());
    settings.setValue(QStringLiteral("Left"), pos().x());
    settings.setValue(QStringLiteral("Top"), pos().y());
    settings.setValue(QStringLiteral("Height"), height());
    settings.setValue(QStringLiteral("Width"), width());
}

TFormZelView::ControlGeometry* TFormZelView::Recorded(QWidget* control)
{
    for (ControlGeometry& g : _geometry)
        if (g.control == control)
            return &g;
    return nullptr;
}

void TFormZelView::KeepFontSize(QWidget* control)
{
    if (ControlGeometry* g = Recorded(control))
        g->fontSize = 0;
}

void TFormZelView::KeepSize(QWidget* control)
{
    if (ControlGeometry* g = Recorded(control)) {
        g->width = 0;
        g->height = 0;
        g->fontSize = 0;
    }
}

void TFormZelView::KeepBounds(QWidget* control)
{
    if (ControlGeometry* g = Recorded(control)) {
        // Negative left and top make ScaleControls skip setGeometry for this control; a control
        // without a font of its own still follows the window font.
        g->left = -1;
        g->top = -1;
        g->width = 0;
        g->height = 0;
        g->fontSize = 0;
    }
}

void TFormZelView::RecordGeometry()
{
    _geometry.clear();
    const auto children = findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!IsScaledControl(child))
            continue;
        const QRect r = child->geometry();
        // A control recorded at left or top 0 stays at 0, because only positive positions are
        // scaled.
        _geometry.push_back({child, r.x(), r.y(), r.width(), r.height(), FontSize(child->font())});
    }
    _geometryRecorded = true;
}

void TFormZelView::FormResize()
{
    TFormZelBase::FormResize();
    // A resize raised while ScaleControls is running does not start another scaling pass.
    if (_scaling)
        return;
    if (_referenceWidth == 0 && Sized()) {
        // First resize after ShowSized: the design size becomes the
        // reference, and the window grows with screens above the design screen.
        _referenceWidth = width();
        _referenceHeight = height();
        const QSize screenSize = ScreenSize();
        // Example: a 646×369 window on a 1920×1080 screen targets 1211 wide (646·1920/1024) and
        // 518 high (369·1080/768).
        int targetWidth = width();
        if (screenSize.width() > _designScreenWidth)
            targetWidth = Scale(targetWidth, screenSize.width(), _designScreenWidth);
        targetWidth = std::min(targetWidth, screenSize.width());
        int targetHeight = height();
        if (screenSize.height() > _designScreenHeight)
            targetHeight = Scale(targetHeight, screenSize.height(), _designScreenHeight);
        _referenceFontSize = FontSize(font());
        // A target taller than the screen is cut to the screen height, and the reference font
        // shrinks by the same ratio.
        if (targetHeight > screenSize.height()) {
            _referenceFontSize = Scale(_referenceFontSize, screenSize.height(), targetHeight);
            targetHeight = screenSize.height();
        }
        if (!_geometryRecorded)
            RecordGeometry();
        resize(targetWidth, targetHeight);
        // The resize may only be announced later (a hidden window); scale now.
        FormResize();
        return;
    }
    if (_referenceWidth != 0 && _geometryRecorded)
        ScaleControls();
}

void TFormZelView::ScaleControls()
{
    _scaling = true;
    const int w = width(), h = height();
    const int rw = _referenceWidth, rh = _referenceHeight;
    // The smaller of w / rw and h / rh.
    const bool horizontalSmaller = static_cast<long long>(w) * rh <= static_cast<long long>(h) * rw;
    const int sn = horizontalSmaller ? w : h;
    const int sd = horizontalSmaller ? rw : rh;

    for (const ControlGeometry& g : _geometry) {
        QWidget* control = g.control;
        if (!control)
            continue;
        // Only positive recorded values are scaled: 0 stays as it is, and the -1 and 0 set by the
        // Keep calls are left alone.
        const bool scaleLeft = g.left > 0;
        const bool scaleTop = g.top > 0;
        bool scaleWidth = g.width > 0;
        bool scaleHeight = g.height > 0;
        const bool scaleFont = g.fontSize != 0;

        const int newFont = Scale(g.fontSize, sn, sd);
        bool changeFont = scaleFont && FontSize(control->font()) != newFont;
        auto* label = qobject_cast<QLabel*>(control);
        if (scaleFont && !changeFont && label)
            scaleWidth = scaleHeight = false;
        // Controls that take their font from the parent follow the window's.
        const bool ownFont = control->testAttribute(Qt::WA_SetFont);
        const auto applyFont = [&] {
            if (changeFont && ownFont) {
                QFont f = control->font();
                SetFontSize(f, newFont);
                control->setFont(f);
            }
            changeFont = false;
        };

        int left = g.left;
        if (scaleLeft) {
            // A right-aligned label keeps its current width, and its right edge, not its left, is
            // scaled, so the text stays aligned at that edge.
            if (label && (label->alignment() & Qt::AlignRight)) {
                applyFont();
                scaleWidth = scaleHeight = false;
                left = Scale(g.left + g.width, w, rw) - control->width();
            } else {
                left = Scale(g.left, w, rw);
            }
        }
        const int top = scaleTop ? Scale(g.top, h, rh) : g.top;
        const bool fixedWidth = control->minimumWidth() == control->maximumWidth();
        const bool fixedHeight = control->minimumHeight() == control->maximumHeight();
        const int width = scaleWidth && !fixedWidth ? Scale(g.width, w, rw) : control->width();
        const int height = scaleHeight && !fixedHeight ? Scale(g.height, h, rh) : control->height();
        if (g.left >= 0 && g.top >= 0)
            control->setGeometry(left, top, width, height);
        applyFont();
    }

    QFont windowFont = font();
    // The window font is scaled from the reference font by the same factor; children without a
    // font of their own inherit it.
    SetFontSize(windowFont, Scale(_referenceFontSize, sn, sd));
    setFont(windowFont);
    _scaling = false;
}
