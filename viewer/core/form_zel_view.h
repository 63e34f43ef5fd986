#pragma once

#include "form_zel_base.h"

#include <QPointer>
#include <QSize>

#include <vector>

// Base of the status and data windows and of the main window: the placement
// is remembered per window (settings values Left, Top, Height, Width of the
// window's group) and every control scales with the window.
//
// Controls are laid out in design coordinates (absolute geometry). The
// controls that scale are the named child widgets (objectName set, not a
// Qt-internal "qt_" name) whose parent has no layout; widgets managed by a
// layout keep to it. A window that wants some controls left alone overrides
// FormResize, calls KeepFontSize / KeepSize / KeepBounds for them and then
// TFormZelView::FormResize.
//
// Sizes are client sizes; Left and Top are the frame's position.
class TFormZelView : public TFormZelBase
{
    Q_OBJECT
public:
    static constexpr int kDesignClientWidth = 644;
    static constexpr int kDesignClientHeight = 365;

    explicit TFormZelView(ViewerContext& context, QWidget* owner = nullptr);
    ~TFormZelView() override;

    // Restores a minimised window, then ShowSized.
    void ShowView();

    // The keep operations act on the recorded geometry (nothing before it
    // is recorded).
    void KeepFontSize(QWidget* control);
    void KeepSize(QWidget* control);
    void KeepBounds(QWidget* control);

    bool Placed() const { return _placed; }
    QSize ReferenceSize() const { return {_referenceWidth, _referenceHeight}; }
    int ReferenceFontSize() const { return _referenceFontSize; }

    // Font sizes in the font's own unit (pixels when set so, else points).
    static int FontSize(const QFont& font);
    static void SetFontSize(QFont& font, int size);

protected:
    // The size of the screen the window is on.
    virtual QSize ScreenSize() const;

    void FormShow() override;
    void FormClose() override;
    void FormResize() override;

    void RestorePlacement();
    void StorePlacement();

private:
    struct ControlGeometry {
        QPointer<QWidget> control;
        int left, top, width, height, fontSize;
    };

    void RecordGeometry();
    void ScaleControls();
    ControlGeometry* Recorded(QWidget* control);

    int _designScreenWidth = 1024;
    int _designScreenHeight = 768;
    int _referenceWidth = 0;
    int _referenceHeight = 0;
    int _referenceFontSize = 0;
    bool _placed = false;
    std::vector<ControlGeometry> _geometry;
    bool _geometryRecorded = false;
    bool _scaling = false;
};
