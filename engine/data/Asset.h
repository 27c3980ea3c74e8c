#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class Engine;

/// Base of loaded content that is shared, immutable once loaded: clips, sprites, materials,
/// animation data, templates. An asset type T provides
///   static std::shared_ptr<T> loadAsset(const std::filesystem::path& file, std::string& error);
/// which returns null and sets `error` when the file is bad. A type whose loading reads other
/// content (templates) takes the cache as a third argument instead.
class Asset {
public:
    virtual ~Asset() = default;
    /// The content-relative path it was loaded from.
    const std::string& assetPath() const { return path_; }

private:
    friend class AssetCache;
    std::string path_;
};

/// Loads each asset once per (type, path) and shares it. Paths are relative to the content
/// root; absolute paths and paths that climb out of the root with ".." are refused.
/// Thread-safe: background scene loads use it too. Owned by the engine.
class AssetCache {
public:
    explicit AssetCache(Engine& engine) : engine_(engine) {}
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    Engine& engine() const { return engine_; }
    void setRoot(std::filesystem::path root);
    std::filesystem::path root() const;
    /// The file a content path names, or empty (with `error` set) when the path is not allowed.
    std::filesystem::path resolve(const std::string& path, std::string& error) const;

    template <class T>
    std::shared_ptr<const T> load(const std::string& path, std::string& error) {
        const auto key = std::make_pair(std::type_index(typeid(T)), path);
        {
            std::lock_guard lock(mutex_);
            auto it = cache_.find(key);
            if (it != cache_.end()) return std::static_pointer_cast<const T>(it->second);
        }
        const std::filesystem::path file = resolve(path, error);
        if (file.empty()) return nullptr;
        std::shared_ptr<T> made;
        if constexpr (requires { T::loadAsset(file, error, *this); })
            made = T::loadAsset(file, error, *this);
        else
            made = T::loadAsset(file, error);
        if (!made) return nullptr;
        made->path_ = path;
        std::lock_guard lock(mutex_);
        auto [it, inserted] = cache_.emplace(key, made);
        return std::static_pointer_cast<const T>(it->second);
    }
    /// Registers an asset made in code (tests, generated content) under a path.
    template <class T>
    void put(const std::string& path, std::shared_ptr<T> asset) {
        asset->path_ = path;
        std::lock_guard lock(mutex_);
        cache_[std::make_pair(std::type_index(typeid(T)), path)] = std::move(asset);
    }
    void clear();

private:
    Engine& engine_;
    mutable std::mutex mutex_;
    std::filesystem::path root_ = ".";
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace engine
