// Sessions of a store on a file, with the file damaged between them as the input says: bytes
// overwritten (the header, page starts, anywhere), the file cut short, a junk write-ahead
// journal put beside it. Whatever the damage, opening must not crash and every warning must name
// the file; an undamaged file must hold exactly what was written; a damaged file is either used,
// or moved aside byte for byte as found (never rewritten), or left untouched.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using Value = std::variant<int, std::string>;
using State = std::map<std::string, Value>;

// Bounds the keys readState looks at, k0 to k3. The writes below draw their digit from 0 to 3 as
// well, so the two ranges must change together.
constexpr int kKeys = 4;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "store file fault: %s\n", what.c_str());
    std::abort();
}

// A file that cannot be opened gives nullopt, not an empty string, so comparing two reads tells a
// missing file from an empty one.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement, so the next read or open
// sees all the bytes.
void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

State readState(const KeyValueStore& store) {
    State state;
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = "k" + std::to_string(k);
        if (!store.hasKey(key)) continue;
        // Two different defaults reveal the type: a stored int 1 answers 1 both times, while a
        // string answers 1 and then 2 and is read as a string instead.
        if (const int i = store.getInt(key, 1); i == store.getInt(key, 2)) {
            state[key] = i;
        } else {
            state[key] = store.getString(key);
        }
    }
    return state;
}

// Where damage goes: SQLite's header, the start of a page, or anywhere.
std::size_t damageOffset(FuzzedDataProvider& in, std::size_t size) {
    const auto at = in.ConsumeIntegral<std::uint32_t>();
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            return at % 100;
        case 1:
            // Hits the first 16 bytes of one of the first eight 4096-byte blocks: 1283 gives block
            // 3, byte 5, so 12293. This can lie past the end; the caller wraps it.
            return (at % 8) * 4096 + (at >> 8) % 16;
        default:
            return size == 0 ? 0 : at % size;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const TempDir dir;
    const fs::path file = dir / "progress.db";
    State model;
    bool modelKnown = true;  // false once damage may have changed what the file holds
    int sessions = 0;
    while (in.remaining_bytes() > 0 && sessions < 6) {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
            case 0:
            case 1: {
                ++sessions;
                // Must be read before the open, which may move or create the file; the checks
                // below compare against these bytes.
                const std::optional<std::string> before = readFile(file);
                std::vector<std::string> warnings;
                // Lives until the end of this case, so the store is destroyed before a later step
                // damages the file.
                KeyValueStore store = KeyValueStore::open(file, &warnings);
                for (const auto& warning : warnings) {
                    if (warning.find(file.string()) == std::string::npos)
                        fail("a warning that does not name the file: " + warning);
                }
                const std::string said = warnings.empty() ? std::string() : warnings.front();
                // Depends on the exact wording of the store's warning; if that changes, a moved
                // file is judged by the wrong branch below.
                const auto moved = said.find("; it was moved to ");
                if (moved != std::string::npos) {
                    // The damaged file is kept as it was found, and the store starts afresh.
                    const std::size_t from = moved + std::string("; it was moved to ").size();
                    // The path runs to the next space, or to the end of the message if there is
                    // none.
                    const fs::path aside = said.substr(from, said.find(' ', from) - from);
                    if (readFile(aside) != before)
                        fail("the damaged file was not kept as found: " + said);
                    if (!readState(store).empty()) fail("a fresh store that is not empty");
                    model.clear();
                    modelKnown = store.persistent();
                } else if (!store.persistent()) {
                    if (warnings.empty()) fail("a store in memory without a warning");
                    // Not used, so not written either.
                    if (readFile(file) != before)
                        fail("a file left in memory was changed: " + said);
                    // The file may still hold anything, so later sessions cannot be compared with
                    // the model.
                    modelKnown = false;
                } else {
                    if (!warnings.empty()) fail("a usable store with a warning: " + said);
                    if (modelKnown && readState(store) != model)
                        fail("an undamaged store lost or changed values");
                }
                // Writes to a store in memory would not reach the file, and the model would then
                // expect values the next session cannot find.
                if (!store.persistent()) break;
                const int writes = in.ConsumeIntegralInRange<int>(0, 3);
                for (int i = 0; i < writes; ++i) {
                    const std::string key = "k" + std::to_string(in.ConsumeIntegralInRange(0, 3));
                    bool ok = false;
                    // Each case changes the model only once the store reports success, so the
                    // model follows what was accepted.
                    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
                        case 0:
                            ok = store.deleteKey(key);
                            if (ok) model.erase(key);
                            break;
                        case 1:
                            ok = store.deleteAll();
                            if (ok) model.clear();
                            // An empty store is known, whatever damage came before.
                            if (ok && !modelKnown) modelKnown = readState(store).empty();
                            break;
                        case 2: {
                            const int value = in.ConsumeIntegral<int>();
                            ok = store.setInt(key, value);
                            if (ok) model[key] = value;
                            break;
                        }
                        default: {
                            // Can exceed 4096 bytes, so one value may need more than a single
                            // page.
                            const std::string value = in.ConsumeRandomLengthString(6000);
                            ok = store.setString(key, value);
                            if (ok) model[key] = value;
                            break;
                        }
                    }
                    // After damage a write may be refused; that merely ends this session's writes.
                    if (!ok && modelKnown)
                        fail("a write to a sound store failed: " + store.lastError());
                    if (!ok) break;
                }
                break;
            }
            case 2:
            case 3: {
                std::string bytes = readFile(file).value_or(std::string());
                if (bytes.empty()) break;
                // Wraps offsets past the end: 12293 in a file of 8192 bytes becomes 4101. The
                // empty check above keeps the modulo from dividing by zero.
                const std::size_t at = damageOffset(in, bytes.size()) % bytes.size();
                const std::string patch = in.ConsumeRandomLengthString(24);
                // Only the replaced range is clipped, the patch goes in whole: 5 bytes at 8190 of
                // 8192 replace 2 and grow the file to 8195.
                bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);
                writeFile(file, bytes);
                modelKnown = false;
                break;
            }
            case 4: {
                std::string bytes = readFile(file).value_or(std::string());
                if (bytes.empty()) break;
                // The remainder is below the old size, so the file always gets shorter, possibly
                // down to nothing.
                bytes.resize(in.ConsumeIntegral<std::uint32_t>() % bytes.size());
                writeFile(file, bytes);
                modelKnown = false;
                break;
            }
            case 5: {
                fs::path wal = file;
                // Appends to the file name itself, giving progress.db-wal, the name under which
                // SQLite looks for the journal; the / operator would name a file inside a folder.
                wal += "-wal";
                writeFile(wal, in.ConsumeRandomLengthString(8192));
                modelKnown = false;
                break;
            }
        }
    }
    return 0;
}
