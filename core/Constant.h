#pragma once
#include <array>
#include <string>

#include "core/SurvivalSteps.h"

namespace engine {
class World;
}

/// State shared across scene loads for the whole run of the game (never saved; resetGameStatics
/// puts it back), the tag and scene names, and the single entry point for design events.
class Constant {
public:
    static inline int CurrLevel = 0;
    static inline int ReplayLevel = 0;
    static inline int HintCount = 0;
    static inline int levelValue = 1;
    static inline bool survivalMode = true;
    static inline SurvivalSteps currStep = SurvivalSteps::GET_SPADE;
    static inline bool LevelWinFailDone = false;
    static inline bool FinishLevel = true;
    /// Build switch: design events are dropped in that build.
    static inline bool isAmazonBuild = false;

    struct TAG {
        static inline const std::string PLAYER = "Player";
        static inline const std::string ENEMY = "Enemy";
        static inline const std::string POOL_HANDLER = "PoolHandler";
        static inline const std::string HUD = "HUD";
        static inline const std::string WAY_POINT = "WayPoint";
        static inline const std::string CineCam = "CineCam";
        static inline const std::string COLLECTABLE = "Collectable";
        static inline const std::string DOOR = "Door";
        static inline const std::string HIDE_COl = "HideCollider";
        static inline const std::string PLAYER_CAM = "PlayerCam";
        static inline const std::string DESTRUCTABLE = "Destructable";
        static inline const std::string HINT = "Hint";
        static inline const std::string MANAGER = "Manager";
        static inline const std::string ENEMY_HAND = "EnemyHand";
        /// The tag the engine's Camera::main() looks for.
        static inline const std::string MAIN_CAMERA = "MainCamera";
        /// The background sound, silenced when the neighbour closes in.
        static inline const std::string BG_SOUND = "BGSound";
        /// A level's own overlay canvas; the pause panel hides its first child.
        static inline const std::string LVL_CANVAS = "LvlCanvas";
        /// The neighbour's body, whose prank events switch his face's skin.
        static inline const std::string ALERT = "Alert";
        /// The second camera's window, switched off by the end cameras.
        static inline const std::string SECONDARY_CAM = "SecondaryCam";
        /// The prank rats, which the rat stopping volumes stop.
        static inline const std::string RAT = "rat";
        /// Level 2's call to his mark by the rats, switched on when his hand finds them in bed.
        static inline const std::string RATS_WAKE = "RatsWake";

        /// Every tag above; content may use no other.
        static inline const std::array ALL = {
            &PLAYER,      &ENEMY,      &POOL_HANDLER, &HUD,        &WAY_POINT,    &CineCam,
            &COLLECTABLE, &DOOR,       &HIDE_COl,     &PLAYER_CAM, &DESTRUCTABLE, &HINT,
            &MANAGER,     &ENEMY_HAND, &MAIN_CAMERA,  &BG_SOUND,   &LVL_CANVAS,   &ALERT,
            &RAT,         &RATS_WAKE,  &SECONDARY_CAM};
    };

    struct SCENE {
        static inline const std::string MAIN_MENU = "Menu";
        static inline const std::string GAME_PLAY = "GamePlay";
        /// The program's first scene; it loads the menu.
        static inline const std::string SPLASH = "Splash";

        /// Every scene name above.
        static inline const std::array ALL = {&MAIN_MENU, &GAME_PLAY, &SPLASH};
    };

    /// Writes "event Is:: <eventName>" to the world's log and hands the event to the world's
    /// analytics service, unless this is the store build, where it leaves no trace. Every name
    /// sent is one of DesignEvents::catalogue().
    static void LogDesignEvent(engine::World& world, const std::string& eventName);
};
