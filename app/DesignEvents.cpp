/*
 * Holds the table of known design events and matches concrete event names against its patterns.
 * find() walks the table from the top and asks matches() about each line; matches() consumes
 * pattern and name together from the left and leaves the placeholder numbers to number(). The
 * table is constant and the only data involved, so there is no order of calls to keep. The order
 * of its lines does matter, since the first fit wins.
 */
#include "app/DesignEvents.h"

#include <array>

namespace {

// The tool events with a fixed last word before the free one of LogEvent, so find() names the
// sender that owns the word.
constexpr std::array kCatalogue = {
    DesignEvent{"Splash", "Splash (start)", "the splash scene starts"},
    DesignEvent{"MainMenu", "MainMenu (start)", "the menu scene starts"},
    DesignEvent{"MainMenu:PLayButton", "MainMenu.OnPlayButtonPressed", "Play is pressed"},
    DesignEvent{"MainMenu:Episode 1", "EpisodeManager.ShowEasyEpisodes",
                "the easy episode is chosen"},
    DesignEvent{"MainMenu:Episode 2", "EpisodeManager.ShowHardEpisodes",
                "the hard episode's button is pressed, also while it is locked"},
    DesignEvent{"Level1:Tutorial:MoveForward:Start",
                "MoveForwardTutorial (trigger enter on \"ShowForwardTutorial\")",
                "the player reaches the start of the walk lesson"},
    DesignEvent{"Level1:Tutorial:MoveForward:End",
                "MoveForwardTutorial (trigger enter on \"HideForwardTutorial\")",
                "the player finishes the walk lesson"},
    DesignEvent{"Level1:Tutorial:SwipeOnScreen:Start",
                "MoveForwardTutorial (trigger enter on \"HideForwardTutorial\")",
                "right after the walk lesson ends, the swipe step begins"},
    DesignEvent{"Level1:Tutorial:SwipeOnScreen:End", "RotateTutorial (became visible)",
                "the swipe step's target comes into view"},
    DesignEvent{"Level1:Tutorial:Collection:Start", "ToolCollectionTutorial (enabled)",
                "the collect lesson begins"},
    DesignEvent{"Level1:Tutorial:Collection:End", "ToolCollectionTutorial.onInteraction",
                "the lesson's tool is collected"},
    DesignEvent{"Level1:Tutorial:Placing:Start", "ToolPlacerTutorial (first trigger enter)",
                "the place lesson begins"},
    DesignEvent{"Level1:Tutorial:Placing:End", "ToolPlacerTutorial.onInteraction",
                "the lesson's tool is placed"},
    DesignEvent{"Level2:Tutorial:OpenDoor:Start", "DoorManual.ShowDoorTutorialByHud",
                "the door tutorial is shown"},
    DesignEvent{"Level2:Tutorial:OpenDoor:End", "DoorManual.OpenDoorByPlayer",
                "the player opens a door while the door tutorial is pending"},
    DesignEvent{"Level{level}:Tool{id}:Collected", "Interactable.onInteraction",
                "a logged tool is collected (first, third, fifth... time on that component)"},
    DesignEvent{"Level{level}:Tool{id}:Placed", "ToolPlacer.EnableMObject",
                "a logged tool is placed"},
    DesignEvent{"Level{level}:Tool{id}:{msg}", "LogEvent",
                "its object comes on (OnActive) or goes off (not OnActive)"},
};

// Matches a run of decimal digits without leading zeros, an optional minus first; the length
// taken, or 0.
size_t number(std::string_view s) {
    // A leading minus is stepped over here, and `digits` remembers where the digits must begin.
    // "-12:Tool" gives 3, while a lone "-" gives 0 because no digit follows.
    size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits) return 0;
    // A zero may only stand alone: "0" gives 1, but "07" gives 0 and so fits no placeholder.
    if (s[digits] == '0' && i - digits > 1) return 0;
    return i;
}

}  // namespace

// The span views a constant array with static storage, so it and the pointers from find() stay
// valid for the whole run.
std::span<const DesignEvent> DesignEvents::catalogue() {
    return kCatalogue;
}

// "Level2:Tool5:Placed" fits both the Placed line and the later {msg} line; the earlier one is
// returned.
const DesignEvent* DesignEvents::find(std::string_view name) {
    for (const DesignEvent& e : kCatalogue)
        if (matches(e.pattern, name)) return &e;
    return nullptr;
}

bool DesignEvents::matches(std::string_view pattern, std::string_view name) {
    while (!pattern.empty()) {
        // {msg} accepts whatever is left of the name without looking at it. The size test, 5 being
        // the length of "{msg}", rejects a pattern that goes on after it.
        if (pattern.starts_with("{msg}")) return pattern.size() == 5;  // only ever last
        if (pattern.starts_with("{level}") || pattern.starts_with("{id}")) {
            const size_t n = number(name);
            if (n == 0) return false;
            // The whole run of digits is taken with no backtracking, so a pattern needs a
            // non-digit after a number; the catalogue uses a colon.
            name.remove_prefix(n);
            pattern.remove_prefix(pattern.find('}') + 1);
            continue;
        }
        if (name.empty() || name[0] != pattern[0]) return false;
        name.remove_prefix(1);
        pattern.remove_prefix(1);
    }
    // The pattern is used up here, so leftover text means no fit: "MainMenu" does not match
    // "MainMenu:Episode 1".
    return name.empty();
}
