// Any bytes as a scene file and as a template file (a level, a prefab): the loader reports a
// problem or builds trees, and never crashes, hangs or runs out of memory.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/data/JsonText.h"
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::SceneLoader loader(fuzzWorld());
    // Parsed once for both readings: the loader parses text as JsonText::parse does, and a
    // text that is not JSON fails the same way as a scene and as a template.
    nlohmann::json doc;
    if (engine::JsonText::parse(text, doc)) {
        (void)loader.buildSceneFromText(text, "fuzz.json");
        return 0;
    }
    (void)loader.buildSceneFromJson(doc, "fuzz.json");
    (void)loader.buildObjectFromJson(doc, "fuzz.json");
    return 0;
}
