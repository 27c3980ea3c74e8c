/*
 * Ties the application-side component classes to the strings under which the registry knows them,
 * so that content can name a component by its string. Nothing is kept here: the function only
 * writes into the registry it is handed, and registerGameComponents calls it as one of several
 * such steps.
 */
#include "app/AppComponents.h"

#include "app/DisableSounds.h"
#include "app/EnvironmentSoundChange.h"
#include "app/FootprintsBlinking.h"
#include "app/FootprintsDisable.h"
#include "app/HeartBeatEffect.h"
#include "app/HideLevelComplete.h"
#include "app/KeyBindingRow.h"
#include "app/LevelComplete.h"
#include "app/LevelFail.h"
#include "app/LocalNotification.h"
#include "app/LogEvent.h"
#include "app/PauseKey.h"
#include "app/PauseScreen.h"
#include "app/PlayDialogue.h"
#include "app/RandomSounds.h"
#include "app/ResetTimeScale.h"
#include "app/SettingsPanel.h"
#include "app/SoundChange.h"
#include "app/SoundManager.h"
#include "app/Subtitles.h"
#include "app/TimeSet.h"
#include "engine/data/Registry.h"

// Each line needs the complete class, hence one include per component above. The string is not
// checked against the class: two swapped names would still compile and bind the wrong type, and a
// renamed string no longer fits content that uses the old one.
void registerAppComponents(engine::Registry& registry) {
    registry.add<SoundManager>("SoundManager");
    registry.add<RandomSounds>("RandomSounds");
    registry.add<EnvironmentSoundChange>("EnvironmentSoundChange");
    registry.add<SoundChange>("SoundChange");
    registry.add<PlayDialogue>("PlayDialogue");
    registry.add<DisableSounds>("DisableSounds");
    registry.add<LevelComplete>("LevelComplete");
    registry.add<LevelFail>("LevelFail");
    registry.add<PauseScreen>("PauseScreen");
    registry.add<PauseKey>("PauseKey");
    registry.add<HideLevelComplete>("HideLevelComplete");
    registry.add<TimeSet>("TimeSet");
    registry.add<ResetTimeScale>("ResetTimeScale");
    registry.add<LocalNotification>("LocalNotification");
    registry.add<LogEvent>("LogEvent");
    registry.add<HeartBeatEffect>("HeartBeatEffect");
    registry.add<FootprintsBlinking>("FootprintsBlinking");
    registry.add<FootprintsDisable>("FootprintsDisable");
    registry.add<SettingsPanel>("SettingsPanel");
    registry.add<KeyBindingRow>("KeyBindingRow");
    registry.add<Subtitles>("Subtitles");
}
