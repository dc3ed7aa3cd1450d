#pragma once

#include <QColor>
#include <QString>

namespace platform {

// How a unit draws its text: the designed face (empty: the system's default face for Chinese text), the
// size in points, the weight (400 normal, 700 bold), italic or upright, the colour and the alignment within the unit.
struct TextStyle {
    QString face{};
    int points = 9;
    int weight = 400;
    bool italic = false;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
};

} // namespace platform
