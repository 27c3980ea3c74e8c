#pragma once
#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "engine/data/SceneLoader.h"

namespace engine {

/// A background scene load started by SceneManager::loadSceneAsync. Read and set it on the
/// main thread only; the worker thread reports through a private counter.
class SceneLoadOperation {
public:
    /// 0..0.9 while the scene is being built (0 in lockstep), 0.9 while activation is held back, 1
    /// when done.
    float progress() const;
    /// True once the scene is active, or the load failed or was superseded.
    bool isDone() const { return done_; }
    /// While false, a built scene waits; default true. Activation happens at a frame end.
    void setAllowSceneActivation(bool allow) { allow_ = allow; }
    /// Why the load did not activate (empty while pending and after success).
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    bool workerFinished() const;

    std::string name_;
    bool allow_ = true;
    bool done_ = false;
    bool built_ = false;
    /// Started in lockstep: the worker's own count is not read (it depends on timing).
    bool lockstep_ = false;
    std::string error_;
    /// Written by the worker: fraction of the file built.
    std::shared_ptr<std::atomic<float>> buildProgress_ = std::make_shared<std::atomic<float>>(0);
    std::future<SceneLoader::Result> future_;
    SceneLoader::Result result_;
};

}  // namespace engine
