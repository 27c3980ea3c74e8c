/*
 * Shows notifications through libnotify, or, when TIPTOE_HAVE_LIBNOTIFY is not defined, compiles
 * versions of the same methods that just report failure. connect() is the way to get a presenter:
 * it checks for a session bus, starts the library and makes sure a service answers before creating
 * one. The destructor shuts the library down again, and that state belongs to the whole process,
 * not to one presenter.
 */
#include "frontend/platform/LibnotifyPresenter.h"

#include <cstdlib>

#ifdef TIPTOE_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

#ifdef TIPTOE_HAVE_LIBNOTIFY

namespace {

// The freedesktop icon names closest to the small icons a phone's service offers.
const char* iconName(engine::NotificationIcon icon) {
    // There is no default case, so a value without its own icon reaches the general one after the
    // switch.
    switch (icon) {
        case engine::NotificationIcon::Bell:
            return "appointment-soon";
        case engine::NotificationIcon::Clock:
            return "alarm-symbolic";
        case engine::NotificationIcon::Event:
            return "x-office-calendar";
        case engine::NotificationIcon::Heart:
            return "emblem-favorite";
        case engine::NotificationIcon::Message:
            return "mail-unread";
        case engine::NotificationIcon::Star:
            return "starred";
    }
    return "dialog-information";
}

}  // namespace

std::unique_ptr<LibnotifyPresenter> LibnotifyPresenter::connect(std::string& why) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set but empty counts as no bus.
    if (!bus || !*bus) {
        why = "no session bus";
        return nullptr;
    }
    if (!notify_is_initted() && !notify_init("Tiptoe")) {
        why = "libnotify could not start";
        return nullptr;
    }
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocol = nullptr;
    // Starting the library does not prove that a service is running, so it is asked for its
    // details. Only the fact of an answer matters; the strings belong to the caller and are freed
    // unread.
    if (!notify_get_server_info(&name, &vendor, &version, &protocol)) {
        notify_uninit();
        why = "no notification service on the session bus";
        return nullptr;
    }
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(protocol);
    // std::make_unique cannot reach the private constructor.
    return std::unique_ptr<LibnotifyPresenter>(new LibnotifyPresenter());
}

LibnotifyPresenter::~LibnotifyPresenter() {
    if (notify_is_initted()) notify_uninit();
}

bool LibnotifyPresenter::show(const engine::Notification& n, std::string& error) {
    NotifyNotification* shown =
        notify_notification_new(n.title.c_str(), n.text.c_str(), iconName(n.smallIcon));
    if (!shown) {
        error = "libnotify made no notification";
        return false;
    }
    notify_notification_set_app_name(shown, "Tiptoe");
    GError* failure = nullptr;
    const bool ok = notify_notification_show(shown, &failure);
    // The message is copied into error before the GError that owns it is freed.
    if (!ok) error = failure && failure->message ? failure->message : "not shown";
    if (failure) g_error_free(failure);
    // This drops only the local object; the desktop's service keeps the notification on screen.
    g_object_unref(G_OBJECT(shown));
    return ok;
}

#else

std::unique_ptr<LibnotifyPresenter> LibnotifyPresenter::connect(std::string& why) {
    why = "this build has no libnotify (install libnotify-dev and rebuild)";
    return nullptr;
}

LibnotifyPresenter::~LibnotifyPresenter() = default;

bool LibnotifyPresenter::show(const engine::Notification&, std::string& error) {
    error = "no libnotify";
    return false;
}

#endif
