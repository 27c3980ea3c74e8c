// Any bytes as a material file (JSON text, then the material's fields).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/data/JsonText.h"
#include "engine/render/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (engine::JsonText::parse(std::string_view(reinterpret_cast<const char*>(data), size), doc))
        return 0;
    std::string error;
    (void)engine::Material::fromJson(doc, "fuzz.json", error);
    return 0;
}
