#pragma once
#include <string>

#include "engine/services/Notification.h"

/// Puts a notification on the screen now (the desktop's notification service).
class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    /// False with `error` set when it could not be shown.
    virtual bool show(const engine::Notification& notification, std::string& error) = 0;
};
