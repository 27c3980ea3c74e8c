#pragma once
#include <memory>
#include <string>

#include "frontend/platform/NotificationPresenter.h"

/// Shows notifications through the desktop's notification service on the session bus
/// (libnotify). Only built when libnotify is; connect() then says why there is none.
class LibnotifyPresenter : public NotificationPresenter {
public:
    /// The presenter, or null with `why` set when this build has no libnotify, there is no
    /// session bus, or no notification service answers on it.
    static std::unique_ptr<LibnotifyPresenter> connect(std::string& why);
    ~LibnotifyPresenter() override;
    LibnotifyPresenter(const LibnotifyPresenter&) = delete;
    LibnotifyPresenter& operator=(const LibnotifyPresenter&) = delete;

    bool show(const engine::Notification& notification, std::string& error) override;

private:
    LibnotifyPresenter() = default;
};
