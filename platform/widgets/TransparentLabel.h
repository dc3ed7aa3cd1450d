#pragma once

#include "platform/widgets/TextStyle.h"

#include <QWidget>

class QPainter;

namespace platform {

// A label that paints no background of its own: whatever lies under it shows around its text.
class TransparentLabel : public QWidget {
public:
    using Style = TextStyle;

    TransparentLabel(const Style& style, QWidget* parent);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The size in points the label is asked to draw with. A size of 0 or less draws with the stored size,
    // and one asked for at which a line would not fit the label at the largest that fits.
    int fontSize() const { return points_; }
    void setFontSize(int points);
    QFont drawnFont() const;

    // Kept step: three layout switches that the contest screen writes on its question label. They change
    // nothing in how this label draws; the values written are kept.
    int 版式开关1 = 0;
    int 版式开关2 = 0;
    int 版式开关3 = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLinesAtCharacterHeight(QPainter& painter) const;

    Style style_;
    int points_;
    QString caption_;
};

} // namespace platform
