#pragma once

#include <QColor>
#include <QString>

namespace platform {

// How a unit draws its text: the designed face (empty: the system's default face for Chinese text), the
// size in points, the weight (400 normal, 700 bold), italic or upright, the colour and the alignment within the
// unit. `linesAtCharacterHeight`: wrapped lines follow each other at the character height, as the designed faces
// set them, instead of the desktop face's wider line spacing (a label laid out for so many lines keeps them).
// `glyphsCentred`: a standard label's one line stands with its glyphs centred in the label's height, so that a
// box made for the designed character height shows them whole (GlyphCentredLabel).
struct TextStyle {
    QString face{};
    int points = 9;
    int weight = 400;
    bool italic = false;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wordWrap = false;
    bool linesAtCharacterHeight = false;
    bool glyphsCentred = false;
};

} // namespace platform
