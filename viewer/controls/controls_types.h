#pragma once

#include <QObject>

namespace ZelControls {
Q_NAMESPACE

// Border of a control: none, or a single line around it.
enum TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

} // namespace ZelControls
