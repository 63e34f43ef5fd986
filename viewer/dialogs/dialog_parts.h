#pragma once

#include "message_binding.h"

#include <QRect>
#include <QString>

#include <span>

class QLabel;
class QWidget;
class TFloatEdit;
class TIntEdit;
class TSpinFloatEdit;

// Small builders for the dialogs' design layouts: each control gets its
// objectName (the name its binding row uses) and its design geometry.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry,
                  const char* name = nullptr);
TFloatEdit* MakeFloatEdit(QWidget* parent, const char* name, const QRect& geometry,
                          const QString& text = QStringLiteral("0"));
TIntEdit* MakeIntEdit(QWidget* parent, const char* name, const QRect& geometry,
                      const QString& text = QStringLiteral("0"));
TSpinFloatEdit* MakeSpinEdit(QWidget* parent, const char* name, const QRect& geometry,
                             double increment, const QString& text);

// Gives the numeric edits of the window the ranges of their rows, so that
// a field checks on leaving the same range that Apply checks.
void ApplyRowRanges(QWidget& window, std::span<const MessageRow> rows);
