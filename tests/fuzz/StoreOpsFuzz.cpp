// Drives an in-memory store with a sequence of operations read from the input (sets, reads and
// deletes of every type, nested transactions committed or abandoned, fresh stores, moves) and
// checks every answer against a plain map that follows the store's documented rules.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value>;

[[noreturn]] void fail(const char* what, const std::string& key) {
    std::fprintf(stderr, "store and model disagree: %s (key of %zu bytes)\n", what, key.size());
    std::abort();
}

bool sameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // keeps -0 apart from +0
}

// The store's rules, kept in plain maps: `committed` is what a fresh read outside any
// transaction sees; `working` what reads see while a transaction is open.
class Model {
public:
    void begin() {
        if (depth_++ == 0) {
            working_ = committed_;
            failed_ = false;
        }
    }
    // Commit of the innermost scope: what it returns.
    bool commit() {
        if (--depth_ > 0) return !failed_;
        if (failed_) return false;
        committed_ = working_;
        return true;
    }
    // The innermost scope left without commit: everything in the transaction is undone.
    void abandon() {
        failed_ = true;
        --depth_;
    }
    void set(const std::string& key, Value value) { entries()[key] = std::move(value); }
    void erase(const std::string& key) { entries().erase(key); }
    void clear() { entries().clear(); }
    void reset() {
        committed_.clear();
        working_.clear();
        depth_ = 0;
        failed_ = false;
    }
    const Entries& view() const { return depth_ > 0 ? working_ : committed_; }
    int depth() const { return depth_; }

private:
    Entries& entries() { return depth_ > 0 ? working_ : committed_; }
    Entries committed_;
    Entries working_;
    int depth_ = 0;
    bool failed_ = false;
};

// A few short keys collide often; now and then any bytes at all (NUL, bad UTF-8, empty).
std::string pickKey(FuzzedDataProvider& in) {
    const auto choice = in.ConsumeIntegral<std::uint8_t>();
    if (choice < 224) return std::string(1, static_cast<char>('a' + choice % 6));
    return in.ConsumeRandomLengthString(12);
}

void checkKey(const KeyValueStore& store, const Model& model, const std::string& key) {
    const auto& entries = model.view();
    const auto found = entries.find(key);
    if (store.hasKey(key) != (found != entries.end())) fail("hasKey", key);
    constexpr int kIntDefault = -123456;
    constexpr float kFloatDefault = -0.5f;
    const std::string stringDefault = "\x01none";
    const int i = store.getInt(key, kIntDefault);
    const float f = store.getFloat(key, kFloatDefault);
    const std::string s = store.getString(key, stringDefault);
    const Value* value = found == entries.end() ? nullptr : &found->second;
    const int* wantInt = value ? std::get_if<int>(value) : nullptr;
    const float* wantFloat = value ? std::get_if<float>(value) : nullptr;
    const std::string* wantString = value ? std::get_if<std::string>(value) : nullptr;
    if (i != (wantInt ? *wantInt : kIntDefault)) fail("getInt", key);
    if (!sameFloat(f, wantFloat ? *wantFloat : kFloatDefault)) fail("getFloat", key);
    if (s != (wantString ? *wantString : stringDefault)) fail("getString", key);
}

// Reused between inputs (emptied first): opening a store costs more than most inputs.
KeyValueStore& sharedStore() {
    static KeyValueStore store = KeyValueStore::openInMemory();
    return store;
}

}  // namespace

// SQLite's page cache and per-connection lookaside in fixed memory: under the sanitizers its
// many small allocations otherwise cost more than the store's own work. A slot holds a page and
// SQLite's header for it (a few hundred bytes; a slot too small sends every page to malloc).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    constexpr int kSlot = 4096 + 512;
    constexpr int kSlots = 128;
    static std::uint64_t pages[kSlots * kSlot / sizeof(std::uint64_t)];
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, pages, kSlot, kSlots);
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 512, 256);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    KeyValueStore& store = sharedStore();
    if (!store.deleteAll()) fail("deleteAll at the start", "");
    Model model;
    std::vector<std::unique_ptr<KeyValueStore::Transaction>> scopes;
    std::set<std::string> touched;
    int steps = 0;
    int freshStores = 0;
    while (in.remaining_bytes() > 0 && ++steps <= 256) {
        const auto op = in.ConsumeIntegralInRange<int>(0, 15);
        switch (op) {
            case 0:
            case 1: {
                const std::string key = pickKey(in);
                const int value = in.ConsumeIntegral<int>();
                touched.insert(key);
                if (!store.setInt(key, value)) fail("setInt refused", key);
                model.set(key, value);
                break;
            }
            case 2:
            case 3: {
                const std::string key = pickKey(in);
                std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
                float value;
                std::memcpy(&value, &bits, sizeof value);
                touched.insert(key);
                if (!store.setFloat(key, value)) fail("setFloat refused", key);
                model.set(key, value);
                break;
            }
            case 4:
            case 5: {
                const std::string key = pickKey(in);
                const std::string value = in.ConsumeRandomLengthString(64);
                touched.insert(key);
                if (!store.setString(key, value)) fail("setString refused", key);
                model.set(key, value);
                break;
            }
            case 6: {
                const std::string key = pickKey(in);
                touched.insert(key);
                if (!store.deleteKey(key)) fail("deleteKey refused", key);
                model.erase(key);
                break;
            }
            case 7:
                if (!store.deleteAll()) fail("deleteAll refused", "");
                model.clear();
                break;
            case 8:
            case 9:
                checkKey(store, model, pickKey(in));
                break;
            case 10:
                if (scopes.size() < 4) {
                    scopes.push_back(std::make_unique<KeyValueStore::Transaction>(store));
                    model.begin();
                }
                break;
            case 11:
            case 12:
                if (!scopes.empty()) {
                    const bool got = scopes.back()->commit();
                    if (got != model.commit()) fail("commit", "");
                    // Only the first call counts.
                    if (scopes.back()->commit()) fail("a second commit", "");
                    scopes.pop_back();
                }
                break;
            case 13:
                if (!scopes.empty()) {
                    scopes.pop_back();
                    model.abandon();
                }
                break;
            case 14:
                // A move hands everything over; the moved-from store answers defaults.
                if (scopes.empty()) {
                    KeyValueStore moved(std::move(store));
                    if (store.setInt("x", 1) || store.hasKey("x") || store.getInt("a", 7) != 7)
                        fail("a moved-from store still works", "x");
                    store = std::move(moved);
                }
                break;
            case 15:
                // A fresh store costs a hundred times any other step, and a third one in the
                // same input tests nothing the first two did not.
                if (scopes.empty() && ++freshStores <= 2) {
                    store = KeyValueStore::openInMemory();
                    model.reset();
                }
                break;
        }
        if (model.depth() != static_cast<int>(scopes.size())) fail("depth", "");
    }
    // Inside the open scopes, then (once they are left) outside.
    if (!scopes.empty()) {
        for (const auto& key : touched)
            checkKey(store, model, key);
    }
    while (!scopes.empty()) {
        scopes.pop_back();
        model.abandon();
    }
    for (const auto& key : touched)
        checkKey(store, model, key);
    return 0;
}
