#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A scripted player's plan: one command a line, '#' starts a comment.
///   wait S          stand still for S seconds
///   walk X Z        walk to the point (x, z) with a finger on the movement joystick; a walk
///                   (or run) the game stops by holding the player still, as a lesson does,
///                   ends there with a note, and the script goes on
///   run X Z         the same while holding the sprint button; a sprint runs straight where
///                   the camera looks, whatever the stick says, so aim the view first
///   tap NAME        tap the on-screen button whose object is named NAME
///   key NAME        press and let go of the key NAME (Escape, Back, E, H, ...), as the window
///                   hands a key press to the game
///   look DX DY S    drag a finger on the look area by (DX, DY) pixels over S seconds
///   swipe NAME DX DY S  the same on the object named NAME, from its centre (a swipe on the
///                   storyboard's pages)
///   until-scene NAME  wait until the game has switched to the scene NAME; background builds
///                   take real time, so the bot gives the builder a millisecond each frame
///   pose            print where the player's eye (the main camera) is and its heading, and
///                   where the neighbour stands
///   say TEXT        print TEXT with the time
///   react STATE     for a capture: the neighbour stops where he is, stops looking out for the
///                   player, turns to face him and plays the animation state STATE (an
///                   Enemy_States name, such as PickGiftBox)
class BotScript {
public:
    enum class Kind { Wait, Walk, Run, Tap, Say, Look, Swipe, UntilScene, Pose, Key, React };
    struct Command {
        Kind kind;
        float x = 0, z = 0, seconds = 0;
        std::string text;
        int line = 0;
    };

    /// Parses a script; on a bad line returns nothing and sets `error` ("line N: ...").
    static std::optional<BotScript> parse(std::string_view text, std::string& error);
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};
