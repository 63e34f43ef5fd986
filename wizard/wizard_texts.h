#pragma once

// Texts the wizard programs share, exactly as the operator knows them.
namespace WizardTexts {

// Selection of the ZEL.
inline constexpr char kConnectCaption[] = "Select ZEL";
inline constexpr char kConnect1[] = "Enter ZEL IP address or select it from the list below.";
inline constexpr char kConnect2[] = "Then click Next to continue, or Cancel to exit.";
inline constexpr char kEnterAddress[] = "Enter ZEL Address";
inline constexpr char kButtonNext[] = "Next >";
inline constexpr char kButtonCancel[] = "Cancel";

} // namespace WizardTexts
