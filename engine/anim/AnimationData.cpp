/*
 * Turns JSON text into a checked AnimationData and samples its keys by time. parse() reads
 * parameters, then clips, then states, then the transitions, because later parts name earlier ones
 * and store the index found. Child paths of tracks and bones share one list, paths_, with one
 * entry per path. A wrong value throws BadData from the reader that meets it; parse() catches it,
 * puts the source in front and returns null, so a caller gets a complete object or none.
 */
#include "engine/anim/AnimationData.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedFile.h"
#include "engine/core/LoadStages.h"
#include "engine/data/Asset.h"
#include "engine/data/JsonText.h"
#include "engine/data/TextQuote.h"
#include "engine/render/Model.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown and caught inside parse() only: the first bad value ends the read with its location.
struct BadData {
    // The place and the problem, without the source, which parse() adds when it catches this.
    std::string message;
};

// Never returns, so need() and rotation() can end on it without a value. An empty `where` stands
// for the top of the document and drops the colon as well.
[[noreturn]] void fail(const std::string& where, const std::string& problem) {
    throw BadData{where.empty() ? problem : where + ": " + problem};
}

// Builds the place of a member for messages: "clips[2]" and "length" give "clips[2].length", while
// an empty `where` gives "length" with no leading dot.
std::string at(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

// Builds the place of an array element, counted from 0: "clips" and 2 give "clips[2]".
std::string at(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string inQuotes(std::string_view s) {
    return "'" + TextQuote::of(s) + "'";
}

// Unknown keys are errors so that a misspelt key does not silently fall back to a default.
void expectObject(const json& j, const std::string& where,
                  std::initializer_list<const char*> keys) {
    // The type is checked before the keys are looked at. Without this, find() on a non-object
    // would find nothing, and the message would speak of a missing key instead of the wrong type.
    if (!j.is_object()) fail(where, std::string("expected an object, got ") + j.type_name());
    for (auto it = j.begin(); it != j.end(); ++it) {
        const bool known =
            std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
        if (!known) fail(where, "unknown key " + inQuotes(it.key()));
    }
}

// Null means the key is absent. A key written with the JSON value null still gives a pointer, so
// it goes on to the type checks and fails there instead of counting as left out.
const json* find(const json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// The reference points into `j`, so it is good only while the document that parse() holds is
// alive.
const json& need(const json& j, const char* key, const std::string& where) {
    if (const json* v = find(j, key)) return *v;
    fail(where, "missing " + inQuotes(key));
}

// Lets an optional list be walked without a null check: an absent key reads as an empty array,
// while a key holding anything but an array is an error.
const json& arrayOrEmpty(const json& j, const char* key, const std::string& where) {
    // Static because a reference to it is returned and has to outlive the call.
    static const json kEmpty = json::array();
    const json* v = find(j, key);
    if (!v) return kEmpty;
    if (!v->is_array())
        fail(at(where, key), std::string("expected an array, got ") + v->type_name());
    return *v;
}

float number(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where, std::string("expected a number, got ") + j.type_name());
    const float f = j.get<float>();
    // Tested after the narrowing to float: 1e39 is a finite double but too large for a float, and
    // becomes infinity only in that step.
    if (!std::isfinite(f)) fail(where, "expected a finite number");
    return f;
}

int integer(const json& j, const std::string& where) {
    // A number written with a decimal point is refused even when it is whole: 2 passes, 2.0 does
    // not, since the JSON library holds it as floating point.
    if (!j.is_number_integer()) fail(where, "expected an integer, got " + JsonText::excerpt(j));
    return j.get<int>();
}

bool boolean(const json& j, const std::string& where) {
    if (!j.is_boolean()) fail(where, std::string("expected true or false, got ") + j.type_name());
    return j.get<bool>();
}

std::string text(const json& j, const std::string& where) {
    if (!j.is_string()) fail(where, std::string("expected a string, got ") + j.type_name());
    return j.get<std::string>();
}

std::string name(const json& j, const std::string& where) {
    std::string n = text(need(j, "name", where), at(where, "name"));
    if (n.empty()) fail(at(where, "name"), "a name must not be empty");
    return n;
}

// Serves parameters, clips, states and bones alike, since each has a `name`; -1 means no match. An
// index found here stays right while parse() runs, because it only ever appends to these lists.
template <class T>
int indexOf(const std::vector<T>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// Appends the path only when it is new, so clips that move the same child share an index and
// comparing two indices is enough to compare two paths. Starting from an empty list, "Arm", "Leg",
// "Arm" give 0, 1, 0.
int pathIndex(std::vector<std::string>& paths, const std::string& path) {
    auto it = std::find(paths.begin(), paths.end(), path);
    if (it != paths.end()) return static_cast<int>(it - paths.begin());
    paths.push_back(path);
    return static_cast<int>(paths.size() - 1);
}

// Accepts any count, even none; vec3() and rotation() check the count they need.
std::vector<float> numbers(const json& j, const std::string& where) {
    if (!j.is_array()) fail(where, "expected an array of numbers, got " + JsonText::excerpt(j));
    std::vector<float> out;
    for (size_t i = 0; i < j.size(); ++i)
        out.push_back(number(j[i], at(where, i)));
    return out;
}

Vec3 vec3(const json& j, const std::string& where) {
    const std::vector<float> n = numbers(j, where);
    if (n.size() != 3) fail(where, "expected [x, y, z], got " + JsonText::excerpt(j));
    return {n[0], n[1], n[2]};
}

// Three numbers are Euler degrees, four a quaternion written [x, y, z, w].
Quat rotation(const json& j, const std::string& where) {
    const std::vector<float> n = numbers(j, where);
    if (n.size() == 3) return quatFromEuler({n[0], n[1], n[2]});
    if (n.size() == 4) {
        // The constructor takes w first while the file writes it last: [0, 0, 0, 1] becomes
        // Quat(1, 0, 0, 0), the identity.
        const Quat q(n[3], n[0], n[1], n[2]);
        // normalize() divides by the length, so a length near zero has to be refused first. Other
        // lengths are accepted and scaled: [0, 0, 0, 2] comes out as [0, 0, 0, 1].
        if (glm::length(q) < 1e-6f) fail(where, "a quaternion must not be zero");
        return glm::normalize(q);
    }
    fail(where, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " +
                    JsonText::excerpt(j));
}

// Reads the time of a key or an event. Both ends of the clip are allowed: with a length of 2, the
// times 0 and 2 pass and 2.5 fails. The clip's length must therefore be settled before its keys
// and events are read.
float clipTime(const json& j, const std::string& where, float length) {
    const float t = number(need(j, "time", where), at(where, "time"));
    if (t < 0 || t > length)
        fail(at(where, "time"), "time " + JsonText::excerpt(j["time"]) +
                                    " is outside the clip (0 to " + std::to_string(length) + ")");
    return t;
}

// One loop for position, rotation and scale: `readValue` is vec3 or rotation. The result has at
// least one key and strictly increasing times. sample() needs both, since it reads the first and
// last key at once and divides by the gap between neighbours.
template <class V, class ReadValue>
std::vector<AnimationData::Key<V>> keysAt(const json& j, const std::string& where, float length,
                                          ReadValue readValue) {
    if (!j.is_array() || j.empty()) fail(where, "expected a non-empty array of keys");
    std::vector<AnimationData::Key<V>> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string kw = at(where, i);
        expectObject(j[i], kw, {"time", "value"});
        AnimationData::Key<V> k;
        k.time = clipTime(j[i], kw, length);
        // Equal times fail too: after a key at 0.5 the next may be at 0.6 but not at 0.5 again,
        // which would make the gap that around() divides by zero.
        if (!out.empty() && k.time <= out.back().time)
            fail(at(kw, "time"), "key times must increase");
        k.value = readValue(need(j[i], "value", kw), at(kw, "value"));
        out.push_back(k);
    }
    return out;
}

// Keys are most of a clip: they are read first with no place named (its short texts never
// allocate), and only a fault pays for its place, read again to name it.
template <class V, class ReadValue>
std::vector<AnimationData::Key<V>> keys(const json& j, const std::string& where, float length,
                                        ReadValue readValue) {
    try {
        return keysAt<V>(j, std::string(), length, readValue);
    } catch (const BadData&) {
        // The same checks run on the same input, so this read fails at the same key; its BadData
        // carries the full place and travels on to parse().
        return keysAt<V>(j, where, length, readValue);
    }
}

std::vector<AnimationData::Parameter> readParameters(const json& root) {
    std::vector<AnimationData::Parameter> out;
    const json& list = arrayOrEmpty(root, "parameters", "");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string w = at(std::string("parameters"), i);
        const json& p = list[i];
        expectObject(p, w, {"name", "type", "default"});
        AnimationData::Parameter param;
        param.name = name(p, w);
        // Compared with the parameters read so far, so of two equal names the second is the one
        // reported.
        if (indexOf(out, param.name) >= 0)
            fail(at(w, "name"), "parameter " + inQuotes(param.name) + " is declared twice");
        const std::string type = text(need(p, "type", w), at(w, "type"));
        const json* def = find(p, "default");
        const std::string dw = at(w, "default");
        if (type == "int") {
            param.type = AnimationData::ParamType::Int;
            if (def) param.initial.i = integer(*def, dw);
        } else if (type == "bool") {
            param.type = AnimationData::ParamType::Bool;
            // A bool is kept in the integer slot as 0 or 1, the same form readCondition() gives
            // the value a bool is compared with.
            if (def) param.initial.i = boolean(*def, dw) ? 1 : 0;
        } else if (type == "float") {
            param.type = AnimationData::ParamType::Float;
            if (def) param.initial.f = number(*def, dw);
        } else if (type == "trigger") {
            param.type = AnimationData::ParamType::Trigger;
            if (def) fail(dw, "a trigger has no default (it starts unset)");
        } else {
            fail(at(w, "type"),
                 "unknown type " + inQuotes(type) + " (int, bool, float or trigger)");
        }
        out.push_back(std::move(param));
    }
    return out;
}

AnimationData::ClipEvent readEvent(const json& e, const std::string& w, float length) {
    expectObject(e, w, {"time", "op", "int", "float", "string"});
    AnimationData::ClipEvent ev;
    ev.time = clipTime(e, w, length);
    ev.op = text(need(e, "op", w), at(w, "op"));
    if (ev.op.empty()) fail(at(w, "op"), "an operation name must not be empty");
    // Counts the argument keys instead of stopping at the first, so that an event with both 'int'
    // and 'string' is refused below. With none of them, ev.arg keeps its default.
    int args = 0;
    if (const json* v = find(e, "int")) {
        ev.arg = integer(*v, at(w, "int"));
        ++args;
    }
    if (const json* v = find(e, "float")) {
        ev.arg = number(*v, at(w, "float"));
        ++args;
    }
    if (const json* v = find(e, "string")) {
        ev.arg = text(*v, at(w, "string"));
        ++args;
    }
    if (args > 1) fail(w, "an event takes at most one of 'int', 'float' and 'string'");
    return ev;
}

// Copies a model's keys into the key type used here. A channel without keys stays an empty vector,
// which is also how a track written in the file shows that it lacks a channel.
template <class V>
std::vector<AnimationData::Key<V>> modelKeys(const std::vector<Model::Key<V>>& keys) {
    std::vector<AnimationData::Key<V>> out;
    out.reserve(keys.size());
    for (const auto& k : keys)
        out.push_back({k.time, k.value});
    return out;
}

// The tracks of a model's animation, each on the child path of its node below `root` (the node
// the animator's object stands for).
void importClip(const json& c, const std::string& w, AnimationData::Clip& clip,
                std::vector<std::string>& paths, AssetCache* cache, bool lengthGiven) {
    const std::string file = text(need(c, "model", w), at(w, "model"));
    // Only clips that name a 'model' need the cache. Without one, the rest of the format can still
    // be read.
    if (!cache) fail(at(w, "model"), "a clip from a model needs the content folder to load it");
    std::string error;
    const std::shared_ptr<const Model> model = cache->load<Model>(file, error);
    if (!model) fail(at(w, "model"), error);
    const std::string animName = text(need(c, "animation", w), at(w, "animation"));
    const int a = model->findAnimation(animName);
    if (a < 0) {
        // The message lists the animations the model does have, so a misspelt name can be put
        // right from the error alone.
        std::string names;
        for (const auto& anim : model->animations())
            names += (names.empty() ? "" : ", ") + inQuotes(anim.name);
        fail(at(w, "animation"), file + " has no animation " + inQuotes(animName) + " (it has " +
                                     (names.empty() ? std::string("none") : names) + ")");
    }
    // Track paths are worked out below this node: the model's first root, unless 'root' names
    // another node. The choice changes each path, so it must be the node the animator's object
    // stands for.
    int root = model->roots().empty() ? -1 : model->roots().front();
    if (const json* r = find(c, "root")) {
        const std::string node = text(*r, at(w, "root"));
        root = model->findNode(node);
        if (root < 0) fail(at(w, "root"), file + " has no node " + inQuotes(node));
    }
    const Model::Animation& anim = model->animations()[static_cast<size_t>(a)];
    for (const Model::NodeTrack& t : anim.tracks) {
        std::string path;
        const std::string& nodeName = model->nodes()[static_cast<size_t>(t.node)].name;
        // A false result ends the whole clip with an error, so an animation that moves even one
        // node outside `root` is not imported in part.
        if (!model->pathBelow(root, t.node, path))
            fail(at(w, "animation"),
                 "animation " + inQuotes(animName) + " of " + file + " moves node " +
                     inQuotes(nodeName) + ", which is not " +
                     inQuotes(model->nodes()[static_cast<size_t>(root)].name) +
                     " or below it (name the node the animator stands for as 'root')");
        AnimationData::Track track;
        track.path = pathIndex(paths, path);
        // Paths are compared by index, which is enough because pathIndex() never lists the same
        // path twice.
        for (const auto& other : clip.tracks)
            if (other.path == track.path)
                fail(w, "path " + inQuotes(path) + " has two tracks in this clip");
        track.position = modelKeys(t.translation);
        track.rotation = modelKeys(t.rotation);
        track.scale = modelKeys(t.scale);
        // Only imported tracks set the step flags, one per channel; tracks written out in the file
        // leave them at their defaults.
        track.positionStep = t.translationStep;
        track.rotationStep = t.rotationStep;
        track.scaleStep = t.scaleStep;
        clip.tracks.push_back(std::move(track));
    }
    // Without a 'length' key the clip takes the animation's own length. With one, the length
    // already read stays, even if it differs from the animation's.
    if (!lengthGiven) clip.length = anim.length;
}

AnimationData::Clip readClip(const json& c, const std::string& w, std::vector<std::string>& paths,
                             AssetCache* cache) {
    expectObject(c, w,
                 {"name", "length", "loop", "tracks", "events", "model", "animation", "root"});
    AnimationData::Clip clip;
    clip.name = name(c, w);
    const bool fromModel = find(c, "model") != nullptr;
    // Caught here because expectObject() allows both keys on any clip, while only importClip()
    // reads them; without 'model' they would be passed over in silence.
    if (!fromModel && (find(c, "animation") || find(c, "root")))
        fail(w, "'animation' and 'root' go with 'model'");
    // Only a clip from a model may leave out 'length', as the model brings one. For any other clip
    // this is true whether or not the key is there, so need() reports a missing one.
    const bool lengthGiven = !fromModel || find(c, "length");
    if (lengthGiven) {
        clip.length = number(need(c, "length", w), at(w, "length"));
        if (clip.length <= 0) fail(at(w, "length"), "a clip's length must be above 0");
    }
    // Has to run before the tracks and events below, because it may set clip.length, which their
    // times are checked against.
    if (fromModel) importClip(c, w, clip, paths, cache, lengthGiven);
    if (const json* loop = find(c, "loop")) clip.loop = boolean(*loop, at(w, "loop"));

    // Tracks written in the file come after the model's and are checked against them too, so they
    // can add paths to an imported clip but not replace one.
    const json& tracks = arrayOrEmpty(c, "tracks", w);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string tw = at(at(w, "tracks"), i);
        const json& t = tracks[i];
        expectObject(t, tw, {"path", "position", "rotation", "scale"});
        AnimationData::Track track;
        const std::string path = text(need(t, "path", tw), at(tw, "path"));
        track.path = pathIndex(paths, path);
        for (const auto& other : clip.tracks)
            if (other.path == track.path)
                fail(at(tw, "path"), "path " + inQuotes(path) + " has two tracks in this clip");
        if (const json* k = find(t, "position"))
            track.position = keys<Vec3>(*k, at(tw, "position"), clip.length, vec3);
        if (const json* k = find(t, "rotation"))
            track.rotation = keys<Quat>(*k, at(tw, "rotation"), clip.length, rotation);
        if (const json* k = find(t, "scale"))
            track.scale = keys<Vec3>(*k, at(tw, "scale"), clip.length, vec3);
        // keys() refuses an empty array, so three empty channels mean that none of the three keys
        // was written.
        if (track.position.empty() && track.rotation.empty() && track.scale.empty())
            fail(tw, "a track needs 'position', 'rotation' or 'scale' keys");
        clip.tracks.push_back(std::move(track));
    }

    const json& events = arrayOrEmpty(c, "events", w);
    for (size_t i = 0; i < events.size(); ++i)
        clip.events.push_back(readEvent(events[i], at(at(w, "events"), i), clip.length));
    // Events may be written in any order. The stable sort keeps the written order among equal
    // times: b at 1.0, a at 0.5 and c at 1.0 become a, b, c.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return clip;
}

// Turns a condition into a parameter index, a comparison and a value. The parameter is looked up
// first because its type decides the rest: which comparisons are allowed, how the value is read,
// and that a trigger takes neither.
AnimationData::Condition readCondition(const json& j, const std::string& w,
                                       const std::vector<AnimationData::Parameter>& params) {
    using PT = AnimationData::ParamType;
    using C = AnimationData::Compare;
    expectObject(j, w, {"param", "op", "value"});
    AnimationData::Condition cond;
    const std::string pname = text(need(j, "param", w), at(w, "param"));
    cond.param = indexOf(params, pname);
    if (cond.param < 0) fail(at(w, "param"), "unknown parameter " + inQuotes(pname));
    const PT type = params[static_cast<size_t>(cond.param)].type;
    const json* op = find(j, "op");
    const json* value = find(j, "value");
    if (type == PT::Trigger) {
        if (op || value) fail(w, "trigger " + inQuotes(pname) + " takes no 'op' or 'value'");
        cond.compare = C::Set;
        return cond;
    }
    // Only a bool may leave out 'op', which then means 'equals'. For an int or a float the empty
    // name matches no entry in the tables, which leads to the "missing 'op'" message.
    const std::string opName =
        op ? text(*op, at(w, "op")) : std::string(type == PT::Bool ? "equals" : "");
    struct Allowed {
        const char* name;
        C compare;
    };
    static const Allowed kInt[] = {{"equals", C::Equals},
                                   {"notEquals", C::NotEquals},
                                   {"greater", C::Greater},
                                   {"less", C::Less}};
    // Floats can only be compared by greater and less; 'equals' on a float parameter ends in the
    // error below.
    static const Allowed kFloat[] = {{"greater", C::Greater}, {"less", C::Less}};
    static const Allowed kBool[] = {{"equals", C::Equals}, {"notEquals", C::NotEquals}};
    // `first` and `last` must pick the same table for each type, since both the search and the
    // list in the message run from one to the other.
    const Allowed* first = type == PT::Int     ? std::begin(kInt)
                           : type == PT::Float ? std::begin(kFloat)
                                               : std::begin(kBool);
    const Allowed* last = type == PT::Int     ? std::end(kInt)
                          : type == PT::Float ? std::end(kFloat)
                                              : std::end(kBool);
    const Allowed* hit =
        std::find_if(first, last, [&](const Allowed& a) { return opName == a.name; });
    if (hit == last) {
        std::string list;
        for (const Allowed* a = first; a != last; ++a)
            list += (list.empty() ? "" : ", ") + std::string(a->name);
        const char* typeName = type == PT::Int ? "int" : type == PT::Float ? "float" : "bool";
        // A wrong 'op' is reported at its own key, a missing one at the condition, as there is no
        // key to point to.
        fail(op ? at(w, "op") : w, (op ? "op " + inQuotes(opName) : std::string("missing 'op'")) +
                                       " for " + typeName + " parameter " + inQuotes(pname) + " (" +
                                       list + ")");
    }
    cond.compare = hit->compare;
    if (!value) fail(w, "missing 'value'");
    const std::string vw = at(w, "value");
    // Uses the same slot as the parameter's initial value: `i` for int and bool, `f` for float.
    if (type == PT::Int)
        cond.value.i = integer(*value, vw);
    else if (type == PT::Float)
        cond.value.f = number(*value, vw);
    else
        cond.value.i = boolean(*value, vw) ? 1 : 0;
    return cond;
}

// `from` is the state that owns the transition, or null for one listed under 'anyState'. Only an
// owned transition may have an 'exitTime', because that is judged against the clip of `from`. The
// states and clips must all be in their lists by now, as names are resolved to indices here.
AnimationData::Transition readTransition(const json& j, const std::string& w,
                                         const std::vector<AnimationData::State>& states,
                                         const std::vector<AnimationData::Clip>& clips,
                                         const std::vector<AnimationData::Parameter>& params,
                                         const AnimationData::State* from) {
    if (from)
        expectObject(j, w, {"to", "conditions", "exitTime"});
    else
        expectObject(j, w, {"to", "conditions"});
    AnimationData::Transition t;
    const std::string to = text(need(j, "to", w), at(w, "to"));
    t.target = indexOf(states, to);
    if (t.target < 0) fail(at(w, "to"), "unknown state " + inQuotes(to));
    const json& conds = arrayOrEmpty(j, "conditions", w);
    for (size_t i = 0; i < conds.size(); ++i)
        t.conditions.push_back(readCondition(conds[i], at(at(w, "conditions"), i), params));
    if (const json* e = find(j, "exitTime")) {
        t.exitTime = number(*e, at(w, "exitTime"));
        if (t.exitTime < 0) fail(at(w, "exitTime"), "an exit time must not be negative");
        // `from` cannot be null here: without it, expectObject() has already refused the
        // 'exitTime' key.
        const AnimationData::Clip& clip = clips[static_cast<size_t>(from->clip)];
        // An exit time counts in lengths of the clip, not in seconds. For a clip that does not
        // loop, 1 passes and 1.5 fails; a looping clip may have either.
        if (!clip.loop && t.exitTime > 1)
            fail(at(w, "exitTime"), "exit time " + JsonText::excerpt(*e) +
                                        " is never reached: clip " + inQuotes(clip.name) +
                                        " does not loop");
    }
    // A negative exit time stands for none given. A written one was checked above to be 0 or more,
    // so an exit time of 0 with no conditions is still accepted.
    if (t.conditions.empty() && t.exitTime < 0)
        fail(w, "a transition needs a condition or an exit time");
    return t;
}

}  // namespace

// Loads without a cache, so a file with a clip that names a 'model' fails here.
std::shared_ptr<AnimationData> AnimationData::loadAsset(const std::filesystem::path& file,
                                                        std::string& error) {
    return load(file, error, nullptr);
}

std::shared_ptr<AnimationData> AnimationData::loadAsset(const std::filesystem::path& file,
                                                        std::string& error, AssetCache& cache) {
    // Lives until load() has returned, so models loaded for the clips fall within this stage too.
    const LoadStages::Scope stage("animation data");
    return load(file, error, &cache);
}

// Both ways of loading meet here. The file's path is passed on as the source that begins each of
// parse()'s messages.
std::shared_ptr<AnimationData> AnimationData::load(const std::filesystem::path& file,
                                                   std::string& error, AssetCache* cache) {
    const auto text = BoundedFile::read(file, BoundedFile::Kind::Animation, error);
    if (!text) return nullptr;
    return parse(*text, file.string(), error, cache);
}

// Fills a new object step by step and hands it out only after the last step. On failure `error`
// describes the first bad value met, and the half-filled object goes away with its shared_ptr.
std::shared_ptr<AnimationData> AnimationData::parse(std::string_view textIn,
                                                    std::string_view source, std::string& error,
                                                    AssetCache* cache) {
    json root;
    // Faults of syntax are placed by line and column; faults of content, found further down, by
    // their path in the document, such as "clips[0].length".
    if (const auto problem = JsonText::parse(textIn, root)) {
        error = std::string(source) + ": parse error at line " + std::to_string(problem->line) +
                ", column " + std::to_string(problem->column) + ": " + problem->message;
        return nullptr;
    }
    auto data = std::make_shared<AnimationData>();
    try {
        expectObject(root, "", {"parameters", "bones", "entry", "anyState", "states", "clips"});
        data->parameters_ = readParameters(root);

        const json& clips = arrayOrEmpty(root, "clips", "");
        for (size_t i = 0; i < clips.size(); ++i) {
            const std::string w = at(std::string("clips"), i);
            Clip clip = readClip(clips[i], w, data->paths_, cache);
            if (indexOf(data->clips_, clip.name) >= 0)
                fail(at(w, "name"), "clip " + inQuotes(clip.name) + " is declared twice");
            data->clips_.push_back(std::move(clip));
        }

        // Names first, so transitions may point at states declared later.
        const json& states = arrayOrEmpty(root, "states", "");
        if (states.empty()) fail("states", "at least one state is needed");
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string w = at(std::string("states"), i);
            const json& s = states[i];
            expectObject(s, w, {"name", "clip", "speed", "interruptible", "transitions"});
            State state;
            state.name = name(s, w);
            if (indexOf(data->states_, state.name) >= 0)
                fail(at(w, "name"), "state " + inQuotes(state.name) + " is declared twice");
            const std::string clip = text(need(s, "clip", w), at(w, "clip"));
            state.clip = indexOf(data->clips_, clip);
            if (state.clip < 0) fail(at(w, "clip"), "unknown clip " + inQuotes(clip));
            if (const json* sp = find(s, "speed")) {
                state.speed = number(*sp, at(w, "speed"));
                if (state.speed < 0) fail(at(w, "speed"), "a speed must not be negative");
            }
            if (const json* i = find(s, "interruptible"))
                state.interruptible = boolean(*i, at(w, "interruptible"));
            data->states_.push_back(std::move(state));
        }
        // A second pass over the same array: states_[i] was made from states[i], so the indices
        // agree. states_ no longer grows, which keeps the address passed as `from` good while the
        // transition lists are filled.
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string w = at(std::string("states"), i);
            const json& list = arrayOrEmpty(states[i], "transitions", w);
            for (size_t k = 0; k < list.size(); ++k)
                data->states_[i].transitions.push_back(
                    readTransition(list[k], at(at(w, "transitions"), k), data->states_,
                                   data->clips_, data->parameters_, &data->states_[i]));
        }

        const json& any = arrayOrEmpty(root, "anyState", "");
        for (size_t k = 0; k < any.size(); ++k)
            data->anyState_.push_back(readTransition(any[k], at(std::string("anyState"), k),
                                                     data->states_, data->clips_, data->parameters_,
                                                     nullptr));

        // Required even when there is only one state; the first state is not taken by default.
        const std::string entry = text(need(root, "entry", ""), "entry");
        data->entry_ = indexOf(data->states_, entry);
        if (data->entry_ < 0) fail("entry", "unknown state " + inQuotes(entry));

        if (const json* bones = find(root, "bones")) {
            if (!bones->is_object())
                fail("bones", std::string("expected an object of bone name to child path, got ") +
                                  bones->type_name());
            // The JSON object keeps its keys sorted, so bones_ ends up in order of name and not in
            // the order written. A bone on a child that some track moves gets that track's path
            // index.
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                const std::string w = "bones." + it.key();
                if (it.key().empty()) fail("bones", "a bone name must not be empty");
                data->bones_.push_back({it.key(), pathIndex(data->paths_, text(it.value(), w))});
            }
        }
    } catch (const BadData& bad) {
        error = std::string(source) + ": " + bad.message;
        return nullptr;
    }
    return data;
}

// Like the three lookups below, walks the list comparing names and gives -1 when there is no
// match, so test the result before using it as an index.
int AnimationData::findParameter(std::string_view name) const {
    return indexOf(parameters_, name);
}

int AnimationData::findState(std::string_view name) const {
    return indexOf(states_, name);
}

int AnimationData::findClip(std::string_view name) const {
    return indexOf(clips_, name);
}

int AnimationData::findBone(std::string_view name) const {
    return indexOf(bones_, name);
}

namespace {
// The pair of keys around `time` and how far between them it is; `time` lies strictly inside.
template <class K>
std::pair<const K*, float> around(const std::vector<K>& keys, float time) {
    // Finds the first key later than `time`. With keys at 0, 1 and 3 and a time of 1.5 that is the
    // key at 3, so the pair is 1 and 3 and the fraction is 0.5 / 2 = 0.25. As `time` lies strictly
    // inside, there is a key on both sides.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const K& k) { return t < k.time; });
    const K& b = *next;
    const K& a = *(next - 1);
    return {&a, (time - a.time) / (b.time - a.time)};
}
}  // namespace

// `keys` must not be empty. Outside the keys the nearest end value holds, which also leaves
// around() only times strictly between two keys; a single key gives its value at any time. Only
// keys are passed in, so a track's step flags play no part here.
Vec3 AnimationData::sample(const std::vector<Key<Vec3>>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // `a` points into the vector, so a + 1 is the later key of the pair.
    auto [a, u] = around(keys, time);
    return glm::mix(a->value, (a + 1)->value, u);
}

Quat AnimationData::sample(const std::vector<Key<Quat>>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto [a, u] = around(keys, time);
    // Rotations are blended with slerp, which keeps unit length and turns at an even rate the
    // shorter way round; mixing the four components would not.
    return glm::slerp(a->value, (a + 1)->value, u);
}

}  // namespace engine
