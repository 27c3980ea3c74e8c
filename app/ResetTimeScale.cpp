/*
 * Registers no fields or operations, so the component carries no data.
 */
#include "app/ResetTimeScale.h"

void ResetTimeScale::describe(engine::Description<ResetTimeScale>&) {}
