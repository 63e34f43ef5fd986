#pragma once

#include "wizard/form_geometry.h"

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

// How the loader's windows draw their texts, buttons and icons.
namespace loader::FormStyle {

inline QLabel* Styled(QLabel* label, bool bold, const QColor& color = QColor())
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

// A button that closes the window with the given result.
inline QPushButton* Button(QDialog* window, const char* name, const char* text, int x, int y,
                           int width, int result, bool isDefault)
{
    auto* button = FormGeometry::Place(new QPushButton(QString::fromLatin1(text), window), name, x,
                                       y, width, 26);
    button->setDefault(isDefault);
    button->setAutoDefault(isDefault);
    QObject::connect(button, &QPushButton::clicked, window,
                     [window, result] { window->done(result); });
    return button;
}

// One of the system's icons.
inline QLabel* Icon(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int x, int y)
{
    auto* label = FormGeometry::Place(new QLabel(parent), name, x, y, 32, 32);
    label->setPixmap(parent->style()->standardIcon(icon).pixmap(32, 32));
    return label;
}

// Modal, centred, single border, no border icons.
inline void Fixed(QDialog* window, const char* name, const char* caption, int width, int height)
{
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(QString::fromLatin1(caption));
    window->setFixedSize(width, height);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace loader::FormStyle
