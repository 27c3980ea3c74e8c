#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Description.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

/// The storyboard's page viewer: a strip of full-width story pictures that scrolls a page at a
/// time, a row of indicator buttons (the one of the page in view white), swipes (DragScrollRect)
/// and an optional slide show. `Button` shows only while the last page is in view.
class Paging : public engine::Component {
public:
    /// The animated scroll waits MoveTime / 10000 seconds between steps of 100 units.
    float MoveTime = 100;
    /// Random colours instead of the pictures.
    bool isTesting = false;
    bool Auto_Play = false;
    bool Auto_Replay = false;
    /// Seconds each page stays in the slide show.
    float AutoPlayDelay = 3;
    int Pages = 0;
    std::vector<std::shared_ptr<const engine::Sprite>> StoryImages;
    /// The whole storyboard, destroyed by OnCancelBtn.
    engine::SceneObject* story = nullptr;
    engine::SceneObject* Button = nullptr;
    /// Its width is one page's.
    engine::RectTransform* PageWith = nullptr;
    engine::RectTransform* Scroll_Rect = nullptr;
    engine::RectTransform* Button_Rect = nullptr;
    engine::SceneObject* DummyImage = nullptr;
    engine::SceneObject* DummyToggleButton = nullptr;

    void start() override;

    void JumpToNextPage();
    void JumpToPreviousPage();
    void JumpToFirstPage();
    void StartAgain();
    void ResetAll();
    void OnCancelBtn();
    void SetButtons(std::string name);
    void OnScroll(engine::Vec2 value);

    int currentPage() const { return CurrentPage; }
    /// The page in view, from where the strip stands.
    int pageInView() const;
    const std::vector<engine::Image*>& pages() const { return ImagePage; }
    const std::vector<engine::Button*>& indicators() const { return Buttons; }

    static void describe(engine::Description<Paging>& d);

private:
    engine::Routine scrollToPage(float position);
    engine::Routine AutoPlay();
    void buildPages();
    void setStripWidth();
    void placePage();
    float pageWidth() const;
    float stripX() const;
    void setStripX(float x);
    void stopScrollMotion();
    void colourIndicators(const engine::Button* white);

    std::vector<engine::Image*> ImagePage;
    std::vector<engine::Button*> Buttons;
    float Start_Scroll_RectPosition = 0;
    int CurrentPage = 0;
    float saveDelay = 0;
    float p = 0;
};
