// The storyboard pager: its indicators, paging by buttons, by swipes and as a slide show, and
// the last page's button.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "menu/ButtonAction.h"
#include "menu/DragScrollRect.h"
#include "menu/Paging.h"
#include "support/GameWorld.h"

using namespace engine;

namespace {

// The swipes start at 200, the middle of this width, so moving 150 either way ends at 50 or 350
// and stays on the screen.
constexpr float kScreenWidth = 400;

// A four-page storyboard laid out as the shipped one.
struct PagerRig {
    GameWorld world;
    SceneObject& canvas = world.createObject("Canvas");
    SceneObject& story = canvas.createChild("StoryBoard");
    SceneObject& view = story.createChild("Viewport");
    SceneObject& strip = view.createChild("Strip");
    SceneObject& dots = story.createChild("Indicators");
    SceneObject& templates = story.createChild("Templates");
    SceneObject& pageTemplate = templates.createChild("Page");
    SceneObject& dotTemplate = templates.createChild("Dot");
    SceneObject& done = story.createChild("Done");
    Paging* paging = nullptr;

    explicit PagerRig(bool autoPlay = false) {
        canvas.addComponent<Canvas>();
        world.system<UiSystem>().setScreenSize({kScreenWidth, 300});
        story.addComponent<RectTransform>().setAnchors({0, 0}, {1, 1});
        // Stretched anchors with a zero size delta make the rectangle exactly as large as its
        // parent. The viewport below is set up the same way, so a page is as wide as the canvas.
        story.getComponent<RectTransform>()->setSizeDelta({0, 0});
        auto& viewRect = view.addComponent<RectTransform>();
        viewRect.setAnchors({0, 0}, {1, 1});
        viewRect.setSizeDelta({0, 0});
        view.addComponent<Image>();  // what a finger on the pages hits
        auto& stripRect = strip.addComponent<RectTransform>();
        // Anchor and pivot both sit on the left edge, so a strip position of 0 shows the first
        // page and minus n page widths shows page n, counted from 0.
        stripRect.setAnchors({0, 0.5f}, {0, 0.5f});
        stripRect.setPivot({0, 0.5f});
        stripRect.setSizeDelta({kPage, 300});
        strip.addComponent<HorizontalLayoutGroup>();
        auto& dotsRect = dots.addComponent<RectTransform>();
        dotsRect.setSizeDelta({200, 40});
        dots.addComponent<HorizontalLayoutGroup>();
        pageTemplate.addComponent<RectTransform>().setSizeDelta({100, 100});
        pageTemplate.addComponent<Image>();
        // The templates are kept inactive so that they do not appear as an extra page or dot of
        // their own.
        pageTemplate.setActive(false);
        dotTemplate.addComponent<RectTransform>().setSizeDelta({30, 30});
        dotTemplate.addComponent<Image>();
        dotTemplate.addComponent<Button>();
        dotTemplate.addComponent<ButtonAction>();
        dotTemplate.setActive(false);
        done.setActive(false);
        auto& scroll = view.addComponent<ScrollView>();
        scroll.vertical = false;
        // Without inertia the strip does not glide on after the finger lifts, so its resting
        // position can be compared exactly.
        scroll.inertia = false;
        scroll.setContent(&stripRect);
        paging = &story.addComponent<Paging>();
        paging->Pages = 4;
        for (int i = 0; i < 4; ++i)
            paging->StoryImages.push_back(Sprite::make(10 + i, 10));
        paging->PageWith = &viewRect;
        paging->Scroll_Rect = &stripRect;
        paging->Button_Rect = &dotsRect;
        paging->DummyImage = &pageTemplate;
        paging->DummyToggleButton = &dotTemplate;
        paging->Button = &done;
        paging->story = &story;
        paging->Auto_Play = autoPlay;
        paging->AutoPlayDelay = 2;
        paging->MoveTime = 100;
        view.addComponent<DragScrollRect>()._paing = paging;
        world.step();
        // The canvas scales its units to the screen: one page is the view's width in them.
        EXPECT_GT(viewRect.size().x, 0);
        kPage = viewRect.size().x;
    }
    float kPage = 0;
    float stripX() const { return strip.getComponent<RectTransform>()->anchoredPosition.x; }
    // A dot that does not exist counts as not white. Only the green channel is read, which is
    // enough to tell the current dot from the others.
    bool white(const std::string& dot) const {
        const SceneObject* o = world.find(dot);
        return o && o->getComponent<Image>()->color.g == 1;
    }
    // Plays a whole drag, one touch event per frame so that each is handled on its own. For dx =
    // -150 the finger goes from 200 through 162.5, 125 and 87.5 to 50 and lifts there.
    void swipe(float dx) {
        Input& input = Input::of(world);
        input.touchDown(5, {200, 250});  // above the indicators
        world.step();
        for (int i = 1; i <= 4; ++i) {
            input.touchMove(5, {200 + dx * static_cast<float>(i) / 4, 250});
            world.step();
        }
        input.touchUp(5, {200 + dx, 250});
        world.step();
        // The scroll callback is called by hand, so the pager takes in the strip's new position
        // before the test reads it.
        paging->OnScroll({});
    }
};

}  // namespace

TEST(Paging, BuildsAPageAndAnIndicatorPerPictureAndPagesByIndicator) {
    PagerRig rig;
    ASSERT_EQ(rig.paging->pages().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.paging->pages()[i]->object().name(), "Page" + std::to_string(i + 1));
        EXPECT_EQ(rig.paging->pages()[i]->sprite, rig.paging->StoryImages[i]);
        // Indicators are stored in the reverse order of their names: the first is "4" and the last
        // is "1". The name is the page number counted from 1, so "2" leads to page index 1.
        EXPECT_EQ(rig.paging->indicators()[i]->object().name(), std::to_string(4 - i));
    }
    EXPECT_TRUE(rig.white("1"));
    EXPECT_FALSE(rig.white("2"));

    rig.world.find("2")->getComponent<Button>()->click();
    EXPECT_EQ(rig.paging->currentPage(), 1);
    // No step runs between the click and this check, so the jump by indicator must move the strip
    // at once.
    EXPECT_FLOAT_EQ(rig.stripX(), -rig.kPage);
    EXPECT_TRUE(rig.white("2"));
    EXPECT_FALSE(rig.white("1"));
}

TEST(Paging, NextWrapsPreviousStopsAndTheLastPageShowsItsButton) {
    PagerRig rig;
    struct Step {
        void (Paging::*go)();
        int page;
    };
    // The walk covers both ends: Previous on page 0 stays there, three Nexts reach page 3, a
    // fourth wraps to 0, and Previous again does not wrap back to 3.
    const Step steps[] = {{&Paging::JumpToPreviousPage, 0}, {&Paging::JumpToNextPage, 1},
                          {&Paging::JumpToNextPage, 2},     {&Paging::JumpToNextPage, 3},
                          {&Paging::JumpToNextPage, 0},     {&Paging::JumpToPreviousPage, 0}};
    for (const Step& s : steps) {
        (rig.paging->*s.go)();
        rig.paging->OnScroll({});
        SCOPED_TRACE("page " + std::to_string(s.page));
        EXPECT_EQ(rig.paging->currentPage(), s.page);
        EXPECT_EQ(rig.paging->pageInView(), s.page);
        // The last step pairs also check that the button is hidden again once the pager leaves
        // page 3.
        EXPECT_EQ(rig.done.activeSelf(), s.page == 3);
        EXPECT_TRUE(rig.white(std::to_string(s.page + 1)));
    }
}

TEST(Paging, ASwipeLeftShowsTheNextPageRightThePreviousAndNoneNothing) {
    PagerRig rig;
    // A swipe of 150 covers only 0.375 of the 400 wide screen. Snapping to the nearest page would
    // fall back to the old one, so the direction has to decide. The swipe of 0 is a plain tap and
    // keeps page 1.
    const std::pair<float, int> swipes[] = {{-150, 1}, {-150, 2}, {150, 1}, {0, 1}};
    for (const auto& [dx, page] : swipes) {
        SCOPED_TRACE("swipe " + std::to_string(dx));
        rig.swipe(dx);
        EXPECT_EQ(rig.paging->currentPage(), page);
        EXPECT_FLOAT_EQ(rig.stripX(), -rig.kPage * static_cast<float>(page));
    }
}

TEST(Paging, TheSlideShowShowsEveryPageInTurnAndStops) {
    PagerRig rig(true);
    int last = 0;
    // Three page turns with a delay of 2 fit well within these 720 frames, which are 12 s at 60
    // frames a second. The frames left over show that the show really stops.
    for (int f = 0; f < 60 * 12; ++f) {
        rig.world.step();
        const int inView = rig.paging->pageInView();
        // Besides a skipped page, this also catches a wrap from page 3 back to 0.
        EXPECT_TRUE(inView == last || inView == last + 1) << "pages in order";
        last = inView;
    }
    EXPECT_EQ(last, 3);
    EXPECT_FALSE(rig.paging->Auto_Play) << "the show ends on the last page";
    rig.paging->JumpToNextPage();
    EXPECT_EQ(rig.paging->currentPage(), 0) << "after the show, Next wraps to the first page";
}
