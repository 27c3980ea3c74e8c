#pragma once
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
    };

    struct SCENE {
        static inline const std::string MAIN_MENU = "Menu";
        static inline const std::string GAME_PLAY = "GamePlay";
    };

    /// Writes "event Is:: <eventName>" to the world's log, unless this is the store build.
    static void LogDesignEvent(engine::World& world, const std::string& eventName);
};
