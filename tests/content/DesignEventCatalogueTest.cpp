// The catalogue of design events against what sends them: every event the game's code and its
// shipped content can send is in the catalogue, and every catalogue line has a sender.
#include "app/DesignEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the catalogue in both directions by scanning text and JSON, without running the game.
// sentByCode searches the C++ sources with regular expressions, sentByContent walks the content
// files, and both give Sent records pairing an example name with its origin. The first test looks
// those names up with DesignEvents::find, gathers the patterns that come back and expects the
// whole catalogue among them. The second pins down the matching rules those lookups rest on.
const std::filesystem::path kSource = TIPTOE_SOURCE_DIR;

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One event a sender can send, as an example name, and where it was found.
struct Sent {
    std::string name;
    std::string where;
};

// The argument of each LogDesignEvent call in the game's sources, turned into an example name.
// A name made in a way this does not know is reported, so no new sender slips past.
std::vector<Sent> sentByCode(std::vector<std::string>& unknown) {
    std::vector<Sent> sent;
    // Any first argument (the world, however reached); the declaration names its parameters.
    const std::regex call(R"(LogDesignEvent\(\s*([^,;]+),\s*([^;]*)\);)");
    // Only one plain literal passes: an inner quote or backslash rules the argument out, so a name
    // joined from pieces, such as "A" + x + "B", lands in unknown.
    const std::regex literal(R"re(^"([^"\\]*)"$)re");
    // Captures the last word of the event. An argument toolEvent(id, "Placed") gives Placed, and
    // the sample numbers turn it into Level1:Tool1:Placed, which fits
    // Level{level}:Tool{id}:Placed.
    const std::regex toolEvent(R"re(^toolEvent\([^,]+,\s*"([^"\\]*)"\)$)re");
    for (const char* dir : {"core", "ai", "player", "app", "world", "menu", "survival"}) {
        if (!std::filesystem::is_directory(kSource / dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / dir)) {
            const auto& file = entry.path();
            if (file.extension() != ".cpp" && file.extension() != ".h") continue;
            const std::string text = read(file);
            const std::string where = std::filesystem::relative(file, kSource).string();
            for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
                // A declaration matches the call pattern too, with its World& parameter as first
                // argument; without this skip it would be reported as unknown.
                if (std::string((*it)[1]).find("World&") != std::string::npos) continue;
                const std::string arg = (*it)[2];
                std::smatch m;
                if (std::regex_match(arg, m, literal))
                    sent.push_back({m[1], where});
                else if (std::regex_match(arg, m, toolEvent))
                    sent.push_back({"Level1:Tool1:" + std::string(m[1]), where});
                else if (arg == "eventName()" && where == "app/LogEvent.cpp")
                    continue;  // its names come from the content, read below
                else
                    unknown.push_back(where + ": LogDesignEvent(world, " + arg + ")");
            }
        }
    }
    return sent;
}

void findLogEvents(const nlohmann::json& j, int level, const std::string& where,
                   std::vector<Sent>& sent) {
    // The walk goes on into an object's values even when it is a LogEvent, so nested ones are
    // found. Level 4, ObjectId 7 and EventMsg Fell give Level4:Tool7:Fell; a missing ObjectId
    // counts as 0, and a missing EventMsg leaves the name ending in a colon.
    if (j.is_object()) {
        if (j.value("type", "") == "LogEvent")
            sent.push_back({"Level" + std::to_string(level) + ":Tool" +
                                std::to_string(j.value("ObjectId", 0)) + ":" +
                                j.value("EventMsg", ""),
                            where});
        for (const auto& item : j.items())
            findLogEvents(item.value(), level, where, sent);
    } else if (j.is_array()) {
        for (const auto& item : j)
            findLogEvents(item, level, where, sent);
    }
}

// The events of every LogEvent in the shipped levels and scenes.
std::vector<Sent> sentByContent() {
    std::vector<Sent> sent;
    const std::regex levelFile(R"(level(\d+)\.json)");
    for (const char* dir : {"levels", "scenes", "prefabs"}) {
        for (const auto& entry : std::filesystem::directory_iterator(kSource / "content" / dir)) {
            if (entry.path().extension() != ".json") continue;
            std::smatch m;
            const std::string name = entry.path().filename().string();
            // The whole file name has to match: level12.json gives 12, and a name of another form
            // counts as level 1.
            const int level = std::regex_match(name, m, levelFile) ? std::stoi(m[1]) : 1;
            findLogEvents(nlohmann::json::parse(read(entry.path())), level,
                          std::string("content/") + dir + "/" + name, sent);
        }
    }
    return sent;
}

}  // namespace

TEST(DesignEventCatalogue, EveryEventSentIsListedAndEveryListedEventIsSent) {
    std::vector<std::string> unknown;
    std::vector<Sent> sent = sentByCode(unknown);
    EXPECT_TRUE(unknown.empty()) << "senders whose event cannot be told:\n"
                                 << ::testing::PrintToString(unknown);
    const std::vector<Sent> content = sentByContent();
    EXPECT_FALSE(content.empty()) << "the shipped levels use LogEvent";
    // Done before the two lists are merged, while the sender is still known to be LogEvent. It
    // catches a message the catalogue gives to another sender: a LogEvent sending
    // Level3:Tool2:Collected would resolve to Interactable.onInteraction and fail.
    for (const Sent& s : content) {
        const DesignEvent* e = DesignEvents::find(s.name);
        ASSERT_TRUE(e) << s.where << ": " << s.name;
        EXPECT_EQ(e->sender, "LogEvent")
            << s.where << ": " << s.name << " reads as the event of " << e->sender;
    }
    sent.insert(sent.end(), content.begin(), content.end());

    std::set<std::string_view> used;
    for (const Sent& s : sent) {
        const DesignEvent* e = DesignEvents::find(s.name);
        EXPECT_TRUE(e) << s.where << " sends \"" << s.name << "\", which is not in the catalogue";
        // A pattern counts as used only when a lookup returns it, so one that fits a name but
        // loses to another entry is still reported below.
        if (e) used.insert(e->pattern);
    }
    for (const DesignEvent& e : DesignEvents::catalogue())
        EXPECT_TRUE(used.count(e.pattern)) << "nothing sends \"" << e.pattern << "\"";
}

TEST(DesignEventCatalogue, PatternsTakeNumbersWithoutLeadingZerosAndAnyLastWord) {
    struct Case {
        const char* pattern;
        const char* name;
        bool fits;
    };
    // A number needs a digit and no leading zero, so Level: and Level03 fail, yet Tool-1 shows
    // that a minus sign is accepted. {msg} may be empty, and fixed text must match to its end.
    const Case cases[] = {
        {"Level{level}:Tool{id}:Placed", "Level3:Tool2:Placed", true},
        {"Level{level}:Tool{id}:Placed", "Level12:Tool10:Placed", true},
        {"Level{level}:Tool{id}:Placed", "Level03:Tool2:Placed", false},
        {"Level{level}:Tool{id}:Placed", "Level:Tool2:Placed", false},
        {"Level{level}:Tool{id}:Placed", "Level3:Tool2:Placed:", false},
        {"Level{level}:Tool{id}:{msg}", "Level2:Tool1:", true},
        {"Level{level}:Tool{id}:{msg}", "Level4:Tool7:Fell", true},
        {"Level{level}:Tool{id}:{msg}", "Level4:Tool-1:Fell", true},
        {"Level1:Tutorial:Placing:End", "Level1:Tutorial:Placing:End", true},
        {"Level1:Tutorial:Placing:End", "Level1:Tutorial:Placing:En", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesignEvents::matches(c.pattern, c.name), c.fits) << c.pattern << " / " << c.name;
    // The {msg} form fits any last word, so Collected checks that the narrower entry wins, and
    // Fell that other words go to LogEvent.
    EXPECT_EQ(DesignEvents::find("Level3:Tool2:Collected")->sender, "Interactable.onInteraction");
    EXPECT_EQ(DesignEvents::find("Level3:Tool2:Fell")->sender, "LogEvent");
    EXPECT_EQ(DesignEvents::find("Level:1:Start"), nullptr);
}
