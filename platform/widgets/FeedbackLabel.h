#pragma once

#include <QLabel>

namespace platform {

// A label that receives the hotkey presses: every press of a key registered for it raises `feedback`
// with the key's id and a second integer, on the user-interface thread. A window holds it as a unit of
// its table; the hotkey services deliver to it.
class FeedbackLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    void raiseFeedback(int first, int second);

signals:
    void feedback(int first, int second);
};

} // namespace platform
