// Any bytes as a scene file and as a template file (a level, a prefab): the loader reports a
// problem or builds trees, and never crashes, hangs or runs out of memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SceneLoader loader(fuzzWorld());
    (void)loader.buildSceneFromText(text, "fuzz.json");
    (void)loader.buildObjectFromText(text, "fuzz.json");
    return 0;
}
