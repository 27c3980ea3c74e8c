/*
 * Keeps the content root and turns content paths into file paths; one mutex guards both the root
 * and the cached assets.
 */
#include "engine/data/Asset.h"

#include "engine/data/TextQuote.h"

namespace engine {

void AssetCache::setRoot(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
}

std::filesystem::path AssetCache::root() const {
    std::lock_guard lock(mutex_);
    return root_;
}

std::filesystem::path AssetCache::resolve(const std::string& path, std::string& error) const {
    const std::filesystem::path rel(path);
    if (path.empty() || rel.is_absolute()) {
        error = "asset path '" + TextQuote::of(path) + "' must be relative to the content folder";
        return {};
    }
    // Whole parts are compared, so "a/../b" is refused although it stays inside, while "a..b"
    // passes.
    for (const auto& part : rel)
        if (part == "..") {
            error = "asset path '" + TextQuote::of(path) + "' leaves the content folder";
            return {};
        }
    // root() locks the non-recursive mutex_ itself, so callers must not hold it here.
    return root() / rel;
}

void AssetCache::clear() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

}  // namespace engine
