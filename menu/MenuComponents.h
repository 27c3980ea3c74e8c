#pragma once

namespace engine {
class Registry;
}

/// The splash, the menu, its episodes and the storyboard pager.
void registerMenuComponents(engine::Registry& registry);
