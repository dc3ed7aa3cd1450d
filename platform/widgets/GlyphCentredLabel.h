#pragma once

#include <QLabel>

namespace platform {

// A standard label of one line whose text stands where its glyphs fit the box: their ink, from the top of
// the tallest stroke to the foot of the lowest, is centred in the label's height. The desktop's Chinese
// faces have a line (ascent and descent) taller than the character height a window was designed for, so a
// line placed by its own box would have its lowest strokes (a comma's tail) cut off at the bottom edge of a
// box made for that character height. Texts that wrap, or hold a line break, are laid out as by QLabel.
class GlyphCentredLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rows the glyphs ink, from the baseline (negative above it), both included.
    struct InkRows {
        bool any = false;
        int top = 0;
        int bottom = 0;
    };
    InkRows inkRows() const;

    // The last measure, with the font and text it was made for.
    mutable bool measured_ = false;
    mutable QFont measuredFont_;
    mutable QString measuredText_;
    mutable InkRows ink_;
};

} // namespace platform
