/*
 * Turns a plain call into the label's feedback signal, both integers unchanged.
 */
#include "platform/widgets/FeedbackLabel.h"

namespace platform {

void FeedbackLabel::raiseFeedback(int first, int second) {
    emit feedback(first, second);
}

} // namespace platform
