/*
 * Lays out the three tabs of the installation dialog and ties each edit and radio group to a field
 * of Message 20 or 22 through kRows. Controls are found by object name, so each edit name made by
 * MakeVector and each name given to MakeRadio equals a .control string in kRows. ApplyRowRanges
 * and then Bind run once at the end of the constructor, after every named control exists.
 * ApplySettings builds both messages from the controls, rewrites the distance tag code and sends
 * 20, then 22.
 */
#include "form_installation.h"

#include "dialog_parts.h"
#include "float_edit.h"
#include "item_path.h"
#include "radio_group.h"
#include "window_catalogue.h"

#include <QGroupBox>
#include <QTabWidget>

namespace {

// "ZEL Distance" is 1, "DMI Distance" 2; any other code shows as DMI.
constexpr CodePosition kDistanceTags[] = {{2, 1}, {1, 0}, {0, 1}, {3, 1}};

// Message 20's rows come first: Apply sends 20, then 22.
// clang-format off
constexpr MessageRow kRows[] = {
    {.control = "timeTag1", .message = 20, .path = "Time Types", .kind = BoundKind::Choice, .mask = 0x0F},
    {.control = "timeTag2", .message = 20, .path = "Time Types", .kind = BoundKind::Choice, .mask = 0xF0},
    {.control = "distanceTag", .message = 20, .path = "Distance Tag Type", .kind = BoundKind::Choice, .codes = kDistanceTags},
    {.control = "autoStart", .message = 20, .path = "autoStart Enable/Disable", .kind = BoundKind::Choice},
    {.control = "multipath", .message = 20, .path = "Multipath", .kind = BoundKind::Choice},
    {.control = "ref2ImuLeverArmX", .message = 20, .path = "Ref to IMU Lever Arm/X Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "ref2ImuLeverArmY", .message = 20, .path = "Ref to IMU Lever Arm/Y Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "ref2ImuLeverArmZ", .message = 20, .path = "Ref to IMU Lever Arm/Z Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "ref2PriGpsLeverArmX", .message = 20, .path = "Ref to Pri GPS Lever Arm/X Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "ref2PriGpsLeverArmY", .message = 20, .path = "Ref to Pri GPS Lever Arm/Y Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "ref2PriGpsLeverArmZ", .message = 20, .path = "Ref to Pri GPS Lever Arm/Z Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refAuxGpsLeverArmX", .message = 20, .path = "Ref to Aux1 GPS Lever Arm/X Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refAuxGpsLeverArmY", .message = 20, .path = "Ref to Aux1 GPS Lever Arm/Y Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refAuxGpsLeverArmZ", .message = 20, .path = "Ref to Aux1 GPS Lever Arm/Z Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refAux2GpsLeverArmX", .message = 20, .path = "Ref to Aux2 GPS Lever Arm/X Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refAux2GpsLeverArmY", .message = 20, .path = "Ref to Aux2 GPS Lever Arm/Y Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refAux2GpsLeverArmZ", .message = 20, .path = "Ref to Aux2 GPS Lever Arm/Z Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "imu2RefMountAngleX", .message = 20, .path = "IMU to Ref Mounting Angle/X Component", .picture = "0.000", .ranged = true, .min = -180, .max = 180},
    {.control = "imu2RefMountAngleY", .message = 20, .path = "IMU to Ref Mounting Angle/Y Component", .picture = "0.000", .ranged = true, .min = -180, .max = 180},
    {.control = "imu2RefMountAngleZ", .message = 20, .path = "IMU to Ref Mounting Angle/Z Component", .picture = "0.000", .ranged = true, .min = -180, .max = 180},
    {.control = "refHeaveLeverArmX", .message = 20, .path = "Vessel to Ref Mounting Angle/X Component", .picture = "0.000", .ranged = true, .min = -180, .max = 180},
    {.control = "refHeaveLeverArmY", .message = 20, .path = "Vessel to Ref Mounting Angle/Y Component", .picture = "0.000", .ranged = true, .min = -180, .max = 180},
    {.control = "refHeaveLeverArmZ", .message = 20, .path = "Vessel to Ref Mounting Angle/Z Component", .picture = "0.000", .ranged = true, .min = -180, .max = 180},
    {.control = "refSensor2LeverArmX", .message = 22, .path = "Ref to DMI Lever Arm/X Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refSensor2LeverArmY", .message = 22, .path = "Ref to DMI Lever Arm/Y Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "refSensor2LeverArmZ", .message = 22, .path = "Ref to DMI Lever Arm/Z Component", .picture = "0.000", .ranged = true, .min = -10000, .max = 10000},
    {.control = "DmiScaleFactor", .message = 22, .path = "DMI Scale Factor", .picture = "0.000", .ranged = true, .min = -1000000, .max = 1000000},
};
// clang-format on

// A group box of three edits X, Y, Z named prefix + letter.
void MakeVector(QWidget* page, const QString& caption, const char* prefix, const QString& unit,
                const QRect& geometry)
{
    // The box is parented to the tab page and placed at the caller's geometry; the three columns
    // are laid out inside it.
    auto* box = new QGroupBox(caption, page);
    box->setGeometry(geometry);
    // Each letter is used twice: in the label text and as the last character of the edit's object
    // name.
    const char letters[] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i) {
        // The columns start at x = 10, 96 and 182. The last edit ends at 182 + 78 = 260, which
        // fits inside a 274-wide box.
        const int x = 10 + 86 * i;
        // The label reads like "X (m)" or "Z (deg)" and sits above its edit.
        MakeLabel(box, QStringLiteral("%1 (%2)").arg(QLatin1Char(letters[i])).arg(unit),
                  QRect(x, 22, 80, 20));
        // The name is prefix plus letter, for example "ref2ImuLeverArm" + 'X' =
        // "ref2ImuLeverArmX". That must match the kRows row for this edit, so a prefix changed
        // here must also change in kRows.
        MakeFloatEdit(box, (QByteArray(prefix) + letters[i]).constData(), QRect(x, 44, 78, 24));
    }
}

// Builds a captioned radio group whose object name is the kRows control it binds to. Initial is
// the item shown until ZEL's values are filled in.
TRadioGroup* MakeRadio(QWidget* page, const char* name, const QString& caption,
                       const QStringList& items, int initial, const QRect& geometry)
{
    auto* group = new TRadioGroup(caption, items, page);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(geometry);
    group->SetItemIndex(initial);
    return group;
}

} // namespace

// Controls are created before the binding at the end, which needs all of them to exist.
TFormInstallation::TFormInstallation(ViewerContext& context, QWidget* owner)
    : TFormZelSettings(context, owner)
{
    NameWindow(*this, kFormInstallation);
    SetDesignClientSize(600, 380);
    // Tabs are added in order: lever arms at index 0, sensor mounting at 1, tags at 2. SelectPage
    // uses these indices.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 584, 322);

    const QString meters = QStringLiteral("m");
    const QString degrees = QStringLiteral("deg");
    auto* levers = new QWidget;
    levers->setObjectName(QStringLiteral("TabSheet1"));
    // In a Qt tab caption "&&" shows as a single "&"; a lone "&" would become a shortcut marker.
    PageControl1->addTab(levers, tr("Lever Arms && Mounting Angles"));
    MakeVector(levers, tr("Ref. to IMU Lever Arm"), "ref2ImuLeverArm", meters,
               QRect(8, 8, 274, 80));
    MakeVector(levers, tr("Ref. to Primary GNSS Lever Arm"), "ref2PriGpsLeverArm", meters,
               QRect(294, 8, 274, 80));
    MakeVector(levers, tr("IMU Frame w.r.t. Ref. Frame"), "imu2RefMountAngle", degrees,
               QRect(8, 96, 274, 80));
    // This box's edits use the prefix "refHeaveLeverArm". Their kRows rows bind them to "Vessel to
    // Ref Mounting Angle" in degrees, limited to -180..180.
    MakeVector(levers, tr("Ref. Frame w.r.t. Vehicle Frame"), "refHeaveLeverArm", degrees,
               QRect(294, 96, 274, 80));
    MakeLabel(levers, tr("Notes:"), QRect(12, 190, 200, 20));
    MakeLabel(levers, tr("1. Ref. = Reference"), QRect(24, 212, 250, 20));
    MakeLabel(levers, tr("2. w.r.t. = With Respect To"), QRect(24, 234, 250, 20));

    auto* sensors = new QWidget;
    sensors->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(sensors, tr("Sensor Mounting"));
    MakeVector(sensors, tr("Ref. to Aux. 1 GNSS Lever Arm"), "refAuxGpsLeverArm", meters,
               QRect(8, 8, 274, 80));
    MakeVector(sensors, tr("Ref. to Aux. 2 GNSS Lever Arm"), "refAux2GpsLeverArm", meters,
               QRect(294, 8, 274, 80));
    // The DMI lever arm and the scale factor edit below are the only controls bound to Message 22.
    // Everything else on the form binds to Message 20.
    MakeVector(sensors, tr("Ref. to DMI Lever Arm"), "refSensor2LeverArm", meters,
               QRect(8, 96, 274, 80));
    auto* scale = new QGroupBox(tr("Scale Factor Correction"), sensors);
    scale->setGeometry(294, 96, 274, 80);
    MakeLabel(scale, tr("Scale Factor (pulse/meter)"), QRect(10, 22, 250, 20));
    MakeFloatEdit(scale, "DmiScaleFactor", QRect(10, 44, 160, 24));

    auto* tags = new QWidget;
    tags->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(tags, tr("Tags, Multipath && AutoStart"));
    // timeTag1 and timeTag2 share the one "Time Types" item. Their rows mask it with 0x0F and
    // 0xF0, so each radio group carries one four-bit half of the same value.
    timeTag1 =
        MakeRadio(tags, "timeTag1", tr("Time Tag 1"),
                  {tr("ZEL Time"), tr("GPS Time"), tr("UTC Time")}, 1, QRect(8, 8, 180, 110));
    timeTag2 = MakeRadio(tags, "timeTag2", tr("Time Tag 2"),
                         {tr("ZEL Time"), tr("GPS Time"), tr("UTC Time"), tr("User Time")}, 0,
                         QRect(196, 8, 180, 134));
    // Through the distance tag code table, ZEL's code 1 selects item 0 and codes 0, 2 and 3 select
    // item 1.
    distanceTag = MakeRadio(tags, "distanceTag", tr("Distance Tag"),
                            {tr("ZEL Distance"), tr("DMI Distance")}, 1, QRect(384, 8, 180, 86));
    autoStart = MakeRadio(tags, "autoStart", tr("AutoStart"), {tr("Disabled"), tr("Enabled")}, 0,
                          QRect(8, 150, 180, 86));
    // ZEL's multipath setting is not offered; its value goes back unchanged.
    multipath = MakeRadio(tags, "multipath", tr("Multipath"), {tr("Low"), tr("Medium"), tr("High")},
                          0, QRect(196, 150, 180, 110));
    multipath->hide();
    multipath->setEnabled(false);

    // The ranged rows carry limits: -10000..10000 for lever arms, -180..180 for angles, and
    // -1000000..1000000 for the scale factor.
    ApplyRowRanges(*this, kRows);
    Bind(kRows);
}

// Switches to the tab at that index; the index is passed straight to the tab widget.
void TFormInstallation::SelectPage(int index)
{
    PageControl1->setCurrentIndex(index);
}

bool TFormInstallation::ApplySettings()
{
    // Both message numbers are checked together, so a refusal for either one sends neither.
    const unsigned short numbers[] = {20, 22};
    if (!CanApply(numbers))
        return false;
    std::unique_ptr<CMessage_base> tags = Binding()->Build(20);
    std::unique_ptr<CMessage_base> dmi = Binding()->Build(22);
    // If either message fails to build, nothing is sent, not even the one that did build.
    if (!tags || !dmi)
        return false;
    // A distance tag ZEL has no name for shows as DMI and goes as DMI.
    CItem* distance = FindItem(tags->Message_data, "Distance Tag Type");
    // Example: ZEL reported 3, which shows as DMI, so the built value is rewritten to 2. Only 1
    // keeps the ZEL distance tag.
    if (distance->GetInteger() != 1)
        distance->SetInteger(2);
    Send(*tags);
    Send(*dmi);
    // True only after both messages have been sent.
    return true;
}
