#include "app/AppComponents.h"

#include "app/DisableSounds.h"
#include "app/EnvironmentSoundChange.h"
#include "app/PlayDialogue.h"
#include "app/RandomSounds.h"
#include "app/SoundChange.h"
#include "app/SoundManager.h"
#include "engine/data/Registry.h"

void registerAppComponents(engine::Registry& registry) {
    registry.add<SoundManager>("SoundManager");
    registry.add<RandomSounds>("RandomSounds");
    registry.add<EnvironmentSoundChange>("EnvironmentSoundChange");
    registry.add<SoundChange>("SoundChange");
    registry.add<PlayDialogue>("PlayDialogue");
    registry.add<DisableSounds>("DisableSounds");
}
