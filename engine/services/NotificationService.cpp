/*
 * Numbers notifications and hands them to the backend. scheduleWithAppIcon() fills in a record and
 * goes through schedule(), which replaces an unusable delay with 0; a caller of schedule()
 * supplies its own id and gets it back.
 */
#include "engine/services/NotificationService.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

int NotificationService::scheduleWithAppIcon(double delaySeconds, std::string title,
                                             std::string text, Color smallIconColor,
                                             NotificationIcon smallIcon) {
    // largeIcon stays empty, which stands for the application's own icon.
    Notification n;
    n.id = nextId_++;
    n.delaySeconds = delaySeconds;
    n.title = std::move(title);
    n.text = std::move(text);
    n.smallIcon = smallIcon;
    n.smallIconColor = smallIconColor;
    return schedule(std::move(n));
}

int NotificationService::schedule(Notification notification) {
    // A notification in the past would fire at once on some devices and never on others.
    if (!(notification.delaySeconds >= 0) || !std::isfinite(notification.delaySeconds)) {
        // NaN arrives here as well, because NaN >= 0 is false, and infinity fails isfinite().
        world_.log().warning("notification '" + notification.title +
                             "' has a negative or invalid delay; it fires now");
        notification.delaySeconds = 0;
    }
    backend_->schedule(notification);
    return notification.id;
}

}  // namespace engine
