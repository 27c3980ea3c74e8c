/*
 * Splits a list of rats between two destinations and starts their running animation, one second
 * after enabling.
 */
#include "ai/RedirectRats.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"

void RedirectRats::onEnable() {
    invoke("SetDestination", 1);
}

void RedirectRats::SetDestination() {
    for (size_t i = 0; i < Rats.size(); ++i) {
        engine::SceneObject* rat = Rats[i];
        // Parity goes by the place in the list, and an empty entry keeps its place: with entry 1
        // null, rats 0 and 2 still both go to Des1.
        engine::SceneObject* to = i % 2 == 0 ? Des1 : Des2;
        if (!rat) continue;
        if (auto* agent = rat->getComponent<engine::NavAgent>(); agent && to)
            agent->setDestination(to->transform().position());
        if (auto* animator = rat->getComponent<engine::Animator>())
            animator->setInteger("State", 1);
    }
}

void RedirectRats::describe(engine::Description<RedirectRats>& d) {
    d.field("Rats", &RedirectRats::Rats)
        .field("Des1", &RedirectRats::Des1)
        .field("Des2", &RedirectRats::Des2)
        .op("SetDestination", &RedirectRats::SetDestination);
}
