// The shipped levels and scenes with a list of edits the input spells out: values set to odd
// numbers, strings, other types or other parts of the file; keys renamed, members dropped,
// elements duplicated, subtrees wrapped or copied elsewhere. Each input builds a document the
// size of the shipped ones that is still what a JSON file can hold, so the fuzzer spends its
// time in the loader and the components' readers and validators rather than in the JSON parser.
//
// The edits go into one parsed copy of each file, kept between inputs, and are undone after the
// build: copying, printing and parsing a whole level for every input cost several times what
// building it does.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/JsonText.h"
#include "engine/data/SceneLoader.h"
#include "fuzz/FuzzWorld.h"

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

struct Shipped {
    std::string label;
    bool scene = false;          // a scene file, or a template (a level)
    json doc;                    // edited by an input, and restored after it
    json pristine;               // as read, to check the restoring now and then
    std::vector<Pointer> nodes;  // every value in the file, root first
    int depth = 0;               // of nested arrays and objects
};

int collect(const json& j, const Pointer& at, Shipped& file, std::set<std::string>& keys,
            std::set<std::string>& strings) {
    file.nodes.push_back(at);
    int below = 0;
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            keys.insert(key);
            below = std::max(below, collect(value, at / key, file, keys, strings));
        }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            below = std::max(below, collect(j[i], at / i, file, keys, strings));
    } else if (j.is_string()) {
        strings.insert(j.get<std::string>());
    }
    return j.is_structured() ? below + 1 : 0;
}

struct Content {
    std::vector<Shipped> files;
    std::vector<std::string> keys;     // every key of the shipped files
    std::vector<std::string> strings;  // every string value: names, paths, types, texts
};

Content& content() {
    static Content c = [] {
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
            Shipped f{path, scene, json::parse(text.str()), {}, {}, 0};
            f.pristine = f.doc;
            f.depth = collect(f.doc, Pointer(), f, keys, strings);
            out.files.push_back(std::move(f));
        }
        out.keys.assign(keys.begin(), keys.end());
        out.strings.assign(strings.begin(), strings.end());
        return out;
    }();
    return c;
}

/// Values and nodes within a file's reach, counted against a cap, and the edits' undoing.
class Editor {
public:
    Editor(FuzzedDataProvider& in, const Content& c, Shipped& file)
        : in_(in), c_(c), file_(file), depthBound_(file.depth) {}

    ~Editor() {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
            (*it)(file_.doc);
    }

    /// Applies one edit at a node of the file; none when an earlier edit took the node away.
    void edit() {
        const Pointer& at = pick();
        const int op = in_.ConsumeIntegralInRange(0, 5);
        json& doc = file_.doc;
        if (!doc.contains(at)) return;
        json& node = doc.at(at);
        json* parent = at.empty() ? nullptr : &doc.at(at.parent_pointer());
        switch (op) {
            case 0:  // a new value
                if (json value; anyValue(value)) {
                    undo_.push_back([at, old = std::move(node)](json& d) mutable {
                        d.at(at) = std::move(old);
                    });
                    node = std::move(value);
                }
                break;
            case 1:  // drop it
                if (parent && parent->is_object()) {
                    const std::string key = at.back();
                    undo_.push_back([up = at.parent_pointer(), key, old = std::move(node)](
                                        json& d) mutable { d.at(up)[key] = std::move(old); });
                    parent->erase(key);
                } else if (parent && parent->is_array() && !parent->empty()) {
                    const size_t i = std::min(parent->size() - 1, std::stoul(at.back()));
                    undo_.push_back([up = at.parent_pointer(), i,
                                     old = std::move((*parent)[i])](json& d) mutable {
                        json& array = d.at(up);
                        array.insert(array.begin() + static_cast<std::ptrdiff_t>(i),
                                     std::move(old));
                    });
                    parent->erase(i);
                }
                break;
            case 2:  // rename it to another key the content uses
                if (parent && parent->is_object()) {
                    const std::string from = at.back();
                    const std::string to = pickKey();
                    json value = std::move(node);
                    parent->erase(from);
                    const bool had = parent->contains(to);
                    json replaced = had ? std::move((*parent)[to]) : json();
                    (*parent)[to] = std::move(value);
                    undo_.push_back([up = at.parent_pointer(), from, to, had,
                                     replaced = std::move(replaced)](json& d) mutable {
                        json& object = d.at(up);
                        json moved = std::move(object[to]);
                        if (had)
                            object[to] = std::move(replaced);
                        else
                            object.erase(to);
                        object[from] = std::move(moved);
                    });
                }
                break;
            case 3:  // once more in its array
                if (parent && parent->is_array() && takeCopy(node)) {
                    parent->push_back(node);
                    undo_.push_back([up = at.parent_pointer()](json& d) {
                        json& array = d.at(up);
                        array.erase(array.size() - 1);
                    });
                }
                break;
            case 4: {  // one level deeper
                const bool inArray = in_.ConsumeBool();
                json inner = std::move(node);
                node = inArray ? json::array() : json::object();
                if (inArray)
                    node.push_back(std::move(inner));
                else
                    node["objects"] = std::move(inner);
                ++depthBound_;
                undo_.push_back([at, inArray](json& d) {
                    json& wrapped = d.at(at);
                    json inner = std::move(inArray ? wrapped[0] : wrapped["objects"]);
                    wrapped = std::move(inner);
                });
                break;
            }
            default:  // an added member
                if (node.is_object()) {
                    const std::string key = pickKey();
                    json value;
                    if (!anyValue(value)) break;
                    const bool had = node.contains(key);
                    json replaced = had ? std::move(node[key]) : json();
                    node[key] = std::move(value);
                    undo_.push_back(
                        [at, key, had, replaced = std::move(replaced)](json& d) mutable {
                            json& object = d.at(at);
                            if (had)
                                object[key] = std::move(replaced);
                            else
                                object.erase(key);
                        });
                } else if (node.is_array()) {
                    json value;
                    if (!anyValue(value)) break;
                    node.push_back(std::move(value));
                    undo_.push_back([at](json& d) {
                        json& array = d.at(at);
                        array.erase(array.size() - 1);
                    });
                }
                break;
        }
    }

    /// Whether the edited document could come from a file the loader parses: none nests
    /// deeper than the parser allows (such text is refused before it is parsed).
    bool readable() const {
        return depthBound_ <= engine::JsonText::kMaxDepth ||
               depthOf(file_.doc) <= engine::JsonText::kMaxDepth;
    }

private:
    const Pointer& pick() {
        return file_.nodes[in_.ConsumeIntegralInRange<size_t>(0, file_.nodes.size() - 1)];
    }
    const std::string& pickKey() {
        return c_.keys[in_.ConsumeIntegralInRange<size_t>(0, c_.keys.size() - 1)];
    }

    static int depthOf(const json& j) {
        if (!j.is_structured()) return 0;
        int below = 0;
        for (const json& v : j)
            below = std::max(below, depthOf(v));
        return below + 1;
    }
    static size_t countNodes(const json& j) {
        size_t n = 1;
        if (j.is_structured())
            for (const json& v : j)
                n += countNodes(v);
        return n;
    }

    /// Copies of copies could grow without end: at most 8 subtrees copied, of at most twice
    /// the file's values in all.
    bool takeCopy(const json& subtree) {
        if (copies_ >= 8) return false;
        const size_t n = countNodes(subtree);
        if (copiedNodes_ + n > 2 * file_.nodes.size()) return false;
        ++copies_;
        copiedNodes_ += n;
        depthBound_ *= 2;  // the copy may land at the deepest place
        return true;
    }

    json oddNumber() {
        static const double kOdd[] = {0.0,    -0.0,   -1.0,  1e-45,        1e30,
                                      -1e30,  3.4e38, 1e300, 2147483648.0, -2147483649.0,
                                      9.3e18, 0.5,    360.0, 1e5,          1e5 + 1};
        switch (in_.ConsumeIntegralInRange(0, 3)) {
            case 0:
                return in_.PickValueInArray(kOdd);
            case 1: {
                // The parser reads a number without a sign as unsigned.
                const auto n = in_.ConsumeIntegral<int64_t>();
                return n < 0 ? json(n) : json(static_cast<uint64_t>(n));
            }
            case 2:
                return in_.ConsumeIntegral<uint64_t>();
            default:
                return in_.ConsumeFloatingPoint<double>();
        }
    }

    /// A value for a node; false when it would copy more than the cap allows.
    bool anyValue(json& out) {
        switch (in_.ConsumeIntegralInRange(0, 7)) {
            case 0:
                out = oddNumber();
                return true;
            case 1:
                out = c_.strings[in_.ConsumeIntegralInRange<size_t>(0, c_.strings.size() - 1)];
                return true;
            case 2: {
                // Any bytes, as the parser would hand them over: bad UTF-8 cannot be in a file.
                const json raw = in_.ConsumeRandomLengthString(64);
                out = json::parse(raw.dump(-1, ' ', false, json::error_handler_t::replace));
                return true;
            }
            case 3:
                out = in_.ConsumeBool();
                return true;
            case 4:
                out = nullptr;
                return true;
            case 5:
                out = json::array();
                return true;
            case 6:
                out = json::object();
                return true;
            default: {
                // A copy of another part of the file, if it is still there.
                const Pointer& from = pick();
                if (!file_.doc.contains(from)) {
                    out = json();
                    return true;
                }
                const json& source = file_.doc.at(from);
                if (!takeCopy(source)) return false;
                out = source;
                return true;
            }
        }
    }

    FuzzedDataProvider& in_;
    const Content& c_;
    Shipped& file_;
    std::vector<std::function<void(json&)>> undo_;  // in the order the edits were made
    int copies_ = 0;
    size_t copiedNodes_ = 0;
    int depthBound_;  // at least the edited document's depth
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Content& c = content();
    FuzzedDataProvider in(data, size);
    Shipped& file = c.files[in.ConsumeIntegralInRange<size_t>(0, c.files.size() - 1)];
    {
        Editor editor(in, c, file);
        for (int i = 0; i < 64 && in.remaining_bytes() > 0; ++i)
            editor.edit();
        if (editor.readable()) {
            const engine::SceneLoader loader(fuzzWorld());
            if (file.scene)
                (void)loader.buildSceneFromJson(file.doc, file.label);
            else
                (void)loader.buildObjectFromJson(file.doc, file.label);
        }
    }
    // An edit left in place would change what every later input starts from.
    static unsigned inputs = 0;
    if (++inputs % 1024 == 1 && file.doc != file.pristine) {
        std::fprintf(stderr, "the edits to %s were not all undone\n", file.label.c_str());
        std::abort();
    }
    return 0;
}
