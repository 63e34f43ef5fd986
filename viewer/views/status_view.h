#pragma once

#include "field_binding.h"
#include "form_zel_view.h"
#include "led_image.h"

#include <memory>
#include <span>

class CGroup_base;
class QGroupBox;
class QLabel;
class QTabWidget;

// What one line of a status window's box holds.
enum class StatusKind : unsigned char {
    Value, // caption, then a value label showing `field`
    Lamp,  // caption, then a lamp showing bit `field.bit` of the field
    Grid,  // a table over the box's width, `lines` rows high, bound by `grid`
    Place, // an empty widget named `field.control` over the box's width, `lines`
           // high, that the window fills with what a table cannot say (a chart)
};

// One item of a box: a caption/value pair (or caption/lamp), or a table.
//   {.caption = "Data Rate", .field = {.control = "DataRate", .record = 4,
//    .path = "Data Rate", .format = FieldFormat::Texts, .texts = kRates}},
struct StatusItem {
    const char* caption = nullptr;
    FieldRow field{};
    StatusKind kind = StatusKind::Value;
    GridRow grid{};
    // The value takes a line of its own over the box's width (long texts).
    bool wide = false;
    // Lines of text the item is high: a table's visible rows, a wide text's lines.
    int lines = 1;
};

// A group box with a caption, its items in lines of `pairs` caption/value
// pairs. Boxes stack from the top in the window's columns (`column`), on
// the tab page `tab` when the window has tabs.
struct StatusBox {
    const char* name = nullptr; // objectName of the group box
    const char* caption = nullptr;
    std::span<const StatusItem> items{};
    int pairs = 1;
    int column = 0;
    int tab = 0;
    int valueWidth = 96; // of each value label, in design pixels
};

// A status window as data: its boxes, its tab pages (none: no tab control),
// the colour convention of its lamps, whether ResetData empties it, and the
// groups it reads only by its own rules.
struct StatusLayout {
    std::span<const StatusBox> boxes{};
    std::span<const char* const> tabs{};
    LedConvention lamps = LedConvention::SetIsGood;
    bool clears = true;
    std::span<const unsigned short> otherGroups{};
};

// Base of the status windows that show fields of their groups: a window
// class is its name and a StatusLayout, plus only what a table cannot say.
//
// At creation the layout is built in design coordinates (boxes in columns,
// each sized to its captions and values, the window sized to its boxes;
// TFormZelView scales them) and bound to the fields: the window's groups
// are registered then. GroupReceived keeps a copy of the group just
// received (model per record) and marks the window dirty; PaintFrame puts
// the latest records on screen (view per frame), also while the window was
// hidden once it is shown again. ResetData(0) empties the values, grids and
// lamps of a window whose layout clears.
//
// A window (form_imu_data.cpp is the model):
//   constexpr StatusItem kStatus[] = {{.caption = ..., .field = {...}}, ...};
//   constexpr StatusBox kBoxes[] = {{.name = "GroupBoxStatus", .caption = "IMU",
//                                    .items = kStatus}};
//   constexpr StatusLayout kLayout{.boxes = kBoxes};
//   TFormImuData::TFormImuData(ViewerContext& context, QWidget* owner)
//       : TFormStatusView(context, owner, kFormImuData, kLayout) {}
// registered in view_windows.cpp: registry.Add(kFormImuData, Factory<TFormImuData>()).
class TFormStatusView : public TFormZelView
{
    Q_OBJECT
public:
    TFormStatusView(ViewerContext& context, QWidget* owner, const char* name,
                    const StatusLayout& layout);
    ~TFormStatusView() override;

    int GroupReceived(int) override;
    bool ResetData(int argument) override;

    const StatusLayout& Layout() const { return _layout; }
    QGroupBox* Box(const char* name) const;
    QTabWidget* Tabs() const { return _tabs; }

protected:
    // A group of the window arrived (its kept copy): the window's own rules.
    virtual void RecordReceived(const CGroup_base&) {}
    void PaintFrame() override;

    FieldBinding& Binding() { return *_binding; }

private:
    void Build();

    const StatusLayout& _layout;
    QTabWidget* _tabs = nullptr;
    TImageList* _lampImages = nullptr;
    std::unique_ptr<FieldBinding> _binding;
};
