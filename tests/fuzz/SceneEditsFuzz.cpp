// The shipped levels and scenes with a list of edits the input spells out: values set to odd
// numbers, strings, other types or other parts of the file; keys renamed, members dropped,
// elements duplicated, subtrees wrapped or copied elsewhere. Each input builds a file the size of
// the shipped ones that is still JSON, so the fuzzer spends its time in the loader and the
// components' readers and validators rather than in the JSON parser's first error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

namespace {

using nlohmann::json;

struct Shipped {
    std::string label;
    bool scene = false;  // a scene file, or a template (a level)
    json doc;
    std::vector<json::json_pointer> nodes;  // every value in the file, root first
};

void collect(const json& j, const json::json_pointer& at, Shipped& file,
             std::set<std::string>& keys, std::set<std::string>& strings) {
    file.nodes.push_back(at);
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            keys.insert(key);
            collect(value, at / key, file, keys, strings);
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            collect(j[i], at / i, file, keys, strings);
    } else if (j.is_string()) {
        strings.insert(j.get<std::string>());
    }
}

struct Content {
    std::vector<Shipped> files;
    std::vector<std::string> keys;     // every key of the shipped files
    std::vector<std::string> strings;  // every string value: names, paths, types, texts
};

const Content& content() {
    static const Content c = [] {
        Content out;
        const char* source = std::getenv("TIPTOE_SOURCE_DIR");
        const std::filesystem::path root =
            std::filesystem::path(source ? source : TIPTOE_SOURCE_DIR) / "content";
        std::set<std::string> keys, strings;
        const std::pair<const char*, bool> shipped[] = {
            {"levels/level1.json", false},  {"levels/level2.json", false},
            {"scenes/GamePlay.json", true}, {"scenes/Menu.json", true},
            {"scenes/Splash.json", true},
        };
        for (const auto& [path, scene] : shipped) {
            std::ifstream in(root / path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            Shipped f{path, scene, json::parse(text.str()), {}};
            collect(f.doc, json::json_pointer(), f, keys, strings);
            out.files.push_back(std::move(f));
        }
        out.keys.assign(keys.begin(), keys.end());
        out.strings.assign(strings.begin(), strings.end());
        return out;
    }();
    return c;
}

json oddNumber(FuzzedDataProvider& in) {
    static const double kOdd[] = {0.0,    -0.0,   -1.0,  1e-45,        1e30,
                                  -1e30,  3.4e38, 1e300, 2147483648.0, -2147483649.0,
                                  9.3e18, 0.5,    360.0, 1e5,          1e5 + 1};
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return in.PickValueInArray(kOdd);
        case 1:
            return in.ConsumeIntegral<int64_t>();
        case 2:
            return in.ConsumeIntegral<uint64_t>();
        default:
            return in.ConsumeFloatingPoint<double>();
    }
}

json anyValue(FuzzedDataProvider& in, const Content& c, const json& doc, const Shipped& file) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return oddNumber(in);
        case 1:
            return c.strings[in.ConsumeIntegralInRange<size_t>(0, c.strings.size() - 1)];
        case 2:
            return in.ConsumeRandomLengthString(64);
        case 3:
            return in.ConsumeBool();
        case 4:
            return nullptr;
        case 5:
            return json::array();
        case 6:
            return json::object();
        default: {
            // A copy of another part of the file, if it is still there.
            const auto& from =
                file.nodes[in.ConsumeIntegralInRange<size_t>(0, file.nodes.size() - 1)];
            return doc.contains(from) ? doc.at(from) : json();
        }
    }
}

/// Applies one edit at a node of the file; none when an earlier edit took the node away.
void edit(FuzzedDataProvider& in, const Content& c, const Shipped& file, json& doc, int& copies) {
    const auto& at = file.nodes[in.ConsumeIntegralInRange<size_t>(0, file.nodes.size() - 1)];
    const int op = in.ConsumeIntegralInRange(0, 5);
    if (!doc.contains(at)) return;
    json& node = doc.at(at);
    json* parent = at.empty() ? nullptr : &doc.at(at.parent_pointer());
    switch (op) {
        case 0:  // a new value; subtrees copied count against the size cap
            if (++copies <= 8) node = anyValue(in, c, doc, file);
            break;
        case 1:  // drop it
            if (parent && parent->is_object())
                parent->erase(at.back());
            else if (parent && parent->is_array() && !parent->empty())
                parent->erase(std::min(parent->size() - 1, std::stoul(at.back())));
            break;
        case 2:  // rename it to another key the content uses
            if (parent && parent->is_object()) {
                const std::string key =
                    c.keys[in.ConsumeIntegralInRange<size_t>(0, c.keys.size() - 1)];
                json value = node;
                parent->erase(at.back());
                (*parent)[key] = std::move(value);
            }
            break;
        case 3:  // once more in its array
            if (parent && parent->is_array() && ++copies <= 8) parent->push_back(node);
            break;
        case 4:  // one level deeper
            node = in.ConsumeBool() ? json::array({node}) : json{{"objects", node}};
            break;
        default:  // an added member
            if (node.is_object())
                node[c.keys[in.ConsumeIntegralInRange<size_t>(0, c.keys.size() - 1)]] =
                    anyValue(in, c, doc, file);
            else if (node.is_array())
                node.push_back(anyValue(in, c, doc, file));
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Content& c = content();
    FuzzedDataProvider in(data, size);
    const Shipped& file = c.files[in.ConsumeIntegralInRange<size_t>(0, c.files.size() - 1)];
    json doc = file.doc;
    int copies = 0;
    for (int i = 0; i < 64 && in.remaining_bytes() > 0; ++i)
        edit(in, c, file, doc, copies);
    const std::string text = doc.dump(1, ' ', false, json::error_handler_t::replace);
    // Copies of copies could grow without end; the shipped files are a few hundred kB.
    if (text.size() > 4u << 20) return 0;
    const engine::SceneLoader loader(fuzzWorld());
    if (file.scene)
        (void)loader.buildSceneFromText(text, file.label);
    else
        (void)loader.buildObjectFromText(text, file.label);
    return 0;
}
