#pragma once

namespace engine {

class Registry;

/// Registers NavAgent under its type name.
void registerNavComponents(Registry& registry);

}  // namespace engine
