// Every engine reader of content files (and of the navigation cache) goes through BoundedFile: a
// FIFO, a device, a folder or a file over its kind's cap is refused at once with a message naming
// the file.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimationData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/runtime/FrameSystems.h"
#include "engine/ui/Sprite.h"
#include "support/HostileFiles.h"

using engine::BoundedFile;

namespace {

// Gives each asset type's static loader the same shape, a path in, a bool and an error out, so all
// of them fit in one table. The loaded asset is dropped at once; only whether there was one
// counts.
template <class Asset>
bool loads(const std::filesystem::path& file, std::string& error) {
    return Asset::loadAsset(file, error) != nullptr;
}

}  // namespace

TEST(HostileFiles, EveryContentReaderRefusesThemAtOnce) {
    HostileFiles files;
    engine::Engine eng(engine::frameSystems());
    engine::World world(eng);
    // The scene loader is given a bare file name below, so the asset root has to be the folder
    // that holds the hostile files.
    world.assets().setRoot(files.dir.path());
    // Copies the error out before the result goes away, on success as well as on failure.
    const auto scene = [&](const std::filesystem::path& file, std::string& error) {
        auto r = engine::SceneLoader(world).buildScene(file.filename().string());
        error = r.error;
        return r.ok();
    };
    const auto navCache = [](const std::filesystem::path& file, std::string& error) {
        // A throwaway target for the read; only the returned bool and the error matter here.
        engine::NavMesh mesh;
        return engine::NavBakeCache::readFile(file, 0, engine::NavBakeSettings(), mesh, error);
    };
    // Pairs each reader with its own size cap, because the caps come from different places: five
    // kinds ask BoundedFile, while models and the navigation cache have their own constants. A new
    // content reader needs a row here to be covered.
    const struct {
        const char* reader;
        size_t cap;
        HostileFiles::Load load;
    } readers[] = {
        {"scene", BoundedFile::limit(BoundedFile::Kind::Scene), scene},
        {"animation", BoundedFile::limit(BoundedFile::Kind::Animation),
         loads<engine::AnimationData>},
        {"material", BoundedFile::limit(BoundedFile::Kind::Material), loads<engine::Material>},
        {"sound", BoundedFile::limit(BoundedFile::Kind::Audio), loads<engine::AudioClip>},
        {"sprite", BoundedFile::limit(BoundedFile::Kind::Image), loads<engine::Sprite>},
        {"model", size_t(engine::Model::kMaxFileBytes), loads<engine::Model>},
        {"navigation cache", engine::NavBakeCache::kMaxFileBytes, navCache},
    };
    for (const auto& r : readers)
        files.expectRefused(r.reader, r.cap, r.load);
}
