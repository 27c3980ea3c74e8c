/*
 * Turns the object a little every frame: rotateAngle 90 at speed 2 over a 0.5 s frame gives 90
 * degrees.
 */
#include "world/Rotate.h"

#include "engine/core/World.h"

void Rotate::update() {
    transform().rotate(rotateAngle * (world().time().deltaTime() * speed));
}

void Rotate::describe(engine::Description<Rotate>& d) {
    d.field("rotateAngle", &Rotate::rotateAngle);
    d.field("speed", &Rotate::speed);
}
