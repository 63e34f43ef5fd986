#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

// Windows of the tool are laid out in design coordinates, as they were drawn.
namespace FormGeometry {

template <typename W> W* Place(W* widget, const char* name, int x, int y, int width, int height)
{
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

inline QLabel* Text(QWidget* parent, const char* name, const char* text, int x, int y, int width,
                    int height = 17)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(height > 17);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return Place(label, name, x, y, width, height);
}

} // namespace FormGeometry
