/*
 * Turns the text of a bot script into a list of commands, one line at a time. The first word of a
 * line picks the branch, and that branch decides which fields of the command the remaining words
 * fill. Key and animation state names are checked against their enums here, while button, object
 * and scene names are kept as plain text. The first bad line ends the parse, and the commands read
 * before it are dropped with it.
 */
#include "tools/bot/BotScript.h"

#include <sstream>

#include "ai/Enemy_States.h"
#include "engine/data/EnumNames.h"
#include "engine/data/TextQuote.h"
#include "engine/ui/Key.h"

std::optional<BotScript> BotScript::parse(std::string_view text, std::string& error) {
    BotScript script;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A '#' cuts the line wherever it stands, even inside the text of a say.
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::string verb;
        // Lines left empty are skipped after being counted, so the number in an error still
        // matches the script.
        if (!(words >> verb)) continue;
        Command c;
        c.kind = Kind::Wait;
        c.line = lineNo;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        };
        if (verb == "wait") {
            if (!(words >> c.seconds) || c.seconds < 0)
                return fail("wait takes a number of seconds");
        } else if (verb == "walk" || verb == "run") {
            c.kind = verb == "walk" ? Kind::Walk : Kind::Run;
            if (!(words >> c.x >> c.z)) return fail(verb + " takes the x and z of a point");
        } else if (verb == "tap") {
            c.kind = Kind::Tap;
            if (!(words >> c.text)) return fail("tap takes the name of a button");
        } else if (verb == "look") {
            c.kind = Kind::Look;
            // The drag reuses the fields of a walk's point: x is across, z is up. Zero seconds is
            // refused here, though wait accepts it.
            if (!(words >> c.x >> c.z >> c.seconds) || c.seconds <= 0)
                return fail("look takes the drag in pixels across and up, and seconds");
        } else if (verb == "swipe") {
            c.kind = Kind::Swipe;
            if (!(words >> c.text >> c.x >> c.z >> c.seconds) || c.seconds <= 0)
                return fail(
                    "swipe takes the name of an object, the drag in pixels across and "
                    "up, and seconds");
        } else if (verb == "until-scene") {
            c.kind = Kind::UntilScene;
            if (!(words >> c.text)) return fail("until-scene takes the name of a scene");
        } else if (verb == "key") {
            c.kind = Kind::Key;
            if (!(words >> c.text)) return fail("key takes the name of a key");
            engine::Key key{};
            if (!engine::enumFromName(c.text, key) || key == engine::Key::Count)
                return fail("no key named '" + engine::TextQuote::of(c.text) + "'");
        } else if (verb == "pose") {
            c.kind = Kind::Pose;
        } else if (verb == "react") {
            c.kind = Kind::React;
            Enemy_States state;
            if (!(words >> c.text) || !engine::enumFromName(c.text, state))
                return fail("react takes the name of one of the neighbour's animation states");
        } else if (verb == "say") {
            c.kind = Kind::Say;
            // Takes the rest of the line with its inner spaces; a bare say is accepted and leaves
            // the text empty.
            std::getline(words >> std::ws, c.text);
        } else {
            return fail("unknown command '" + engine::TextQuote::of(verb) + "'");
        }
        std::string extra;
        // A leftover word also exposes a badly written number: "wait 2s" reads 2 as the seconds
        // and leaves "s".
        if (c.kind != Kind::Say && (words >> extra))
            return fail("unexpected '" + engine::TextQuote::of(extra) + "'");
        script.commands_.push_back(std::move(c));
    }
    return script;
}
