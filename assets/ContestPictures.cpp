#include "assets/ContestPictures.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the registration functions in the global namespace, so it is used outside any
// namespace. Every window that shows pictures calls this; the resources are registered once.
void contestPicturesInit() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(window_pictures);
        Q_INIT_RESOURCE(contest_icons);
        return true;
    }();
    Q_UNUSED(registered);
}
