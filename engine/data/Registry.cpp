#include "engine/data/Registry.h"

namespace engine {

Registry& Registry::global() {
    static Registry registry;
    return registry;
}

}  // namespace engine
