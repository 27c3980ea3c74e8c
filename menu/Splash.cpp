/*
 * Clears the store if `deletePref` asks for it, sends the "Splash" design event and requests the
 * main menu. A failed erase is only logged, so the menu is loaded either way.
 */
#include "menu/Splash.h"

#include "core/Constant.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"

void Splash::start() {
    if (deletePref && !world().store().deleteAll())
        world().log().warning("Splash: the stored progress could not be erased: " +
                              world().store().lastError());
    Constant::LogDesignEvent(world(), "Splash");
    world().system<engine::SceneManager>().loadScene(Constant::SCENE::MAIN_MENU);
}

void Splash::describe(engine::Description<Splash>& d) {
    d.field("deletePref", &Splash::deletePref);
}
