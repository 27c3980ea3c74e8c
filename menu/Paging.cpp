/*
 * Builds a strip of pages and a row of indicator dots by cloning two template objects, then shows
 * a page by moving the strip left by whole page widths. CurrentPage is the page asked for, while
 * pageInView works back from where the strip stands; OnScroll uses the latter to colour the dots
 * and show the last-page button. Jumps, dots and the slide show all end in placePage, which snaps
 * the strip to CurrentPage. The routines are started and stopped by their registered names.
 */
#include "menu/Paging.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Cloner.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace {
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

// Gives 0 when no view is set, so code that divides by it must check first.
float Paging::pageWidth() const {
    return PageWith ? PageWith->size().x : 0;
}

float Paging::stripX() const {
    return Scroll_Rect ? Scroll_Rect->anchoredPosition.x : 0;
}

void Paging::setStripX(float x) {
    if (Scroll_Rect) Scroll_Rect->setAnchoredPosition(engine::Vec2(x, 0));
}

void Paging::setStripWidth() {
    if (!Scroll_Rect) return;
    // Five pages of 800 units make a strip 4000 wide; the height is kept.
    Scroll_Rect->setSize(
        engine::Vec2(static_cast<float>(Pages) * pageWidth(), Scroll_Rect->size().y));
}

void Paging::start() {
    CurrentPage = 0;
    // AutoPlay counts AutoPlayDelay down to zero, so the configured value is kept here to restore
    // it.
    saveDelay = AutoPlayDelay;
    ImagePage.clear();
    Buttons.clear();
    setStripWidth();
    buildPages();
    // Read after the pages are built: the page in view is measured as the distance from this
    // resting position.
    Start_Scroll_RectPosition = stripX();
    OnScroll({});
    if (Auto_Play) startRoutine("AutoPlay", {});
}

void Paging::buildPages() {
    for (int i = 0; i < Pages; ++i) {
        if (DummyImage && Scroll_Rect) {
            engine::SceneObject& page =
                engine::Cloner::instantiate(world(), *DummyImage, &Scroll_Rect->object());
            page.setName("Page" + std::to_string(i + 1));
            page.transform().setLocalScale(engine::Vec3(1));
            // A page is as wide as the view, whatever the screen's shape.
            if (auto* rt = page.getComponent<engine::RectTransform>(); rt && PageWith)
                rt->setSize(PageWith->size());
            page.setActive(true);
            if (auto* image = page.getComponent<engine::Image>()) {
                if (isTesting) {
                    auto& r = world().random();
                    image->setColor(
                        {r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), r.range(0.0f, 1.0f), 1});
                } else if (i < static_cast<int>(StoryImages.size())) {
                    // A page beyond the end of StoryImages keeps the template's own picture.
                    image->setSprite(StoryImages[static_cast<size_t>(i)]);
                }
                ImagePage.push_back(image);
            }
        }
        if (DummyToggleButton && Button_Rect) {
            engine::SceneObject& dot =
                engine::Cloner::instantiate(world(), *DummyToggleButton, &Button_Rect->object());
            // Dots are named in reverse: with five pages the first one made is "5" and the last
            // "1". SetButtons reads the page from this name, and OnScroll mirrors its index to
            // match.
            dot.setName(std::to_string(Pages - i));
            dot.transform().setLocalScale(engine::Vec3(1));
            dot.setActive(true);
            if (auto* button = dot.getComponent<engine::Button>()) Buttons.push_back(button);
        }
    }
    for (engine::RectTransform* row : {Scroll_Rect, Button_Rect})
        if (row)
            if (auto* layout = row->object().getComponent<engine::HorizontalLayoutGroup>()) {
                // Lays both rows out now, with all the clones in place, before the caller reads
                // any position.
                layout->setEnabled(false);
                layout->setEnabled(true);
                layout->layout();
            }
}

void Paging::placePage() {
    // Page index 2 at a width of 800 puts the strip at -1600.
    setStripX(-static_cast<float>(CurrentPage) * pageWidth());
}

int Paging::pageInView() const {
    const float w = pageWidth();
    // The small addition absorbs a strip resting just short of a page: 1599.5 units at a width of
    // 800 is 1.9994, which becomes 2.0004 and floors to 2. Half way between pages still counts as
    // the earlier one.
    return w > 0 ? static_cast<int>(
                       std::floor(std::abs(stripX() - Start_Scroll_RectPosition) / w + 0.001f))
                 : 0;
}

void Paging::colourIndicators(const engine::Button* white) {
    for (engine::Button* b : Buttons)
        if (auto* image = b->object().getComponent<engine::Image>())
            image->setColor(b == white ? engine::Color::white() : kGrey);
}

void Paging::OnScroll(engine::Vec2 /*value*/) {
    const float w = pageWidth();
    p = w > 0 ? std::abs(stripX() - Start_Scroll_RectPosition) / w : 0;
    const int whole = pageInView();
    if (Button) Button->setActive(whole == Pages - 1);
    // Undoes the reversed dot order: with five pages, page 0 belongs to the dot at index 4. An
    // index outside the list passes null, which turns the dots grey.
    const int at = Pages - 1 - whole;
    colourIndicators(at >= 0 && at < static_cast<int>(Buttons.size())
                         ? Buttons[static_cast<size_t>(at)]
                         : nullptr);
}

void Paging::SetButtons(std::string name) {
    // A running scroll would go on moving the strip away from the chosen page.
    stopRoutine("scrollToPage");
    const engine::Button* named = nullptr;
    for (engine::Button* b : Buttons)
        if (b->object().name() == name) named = b;
    colourIndicators(named);
    int number = 0;
    try {
        // std::stoi throws for a name that is no number or is too large. The dots are already
        // coloured by then, but the page stays as it was. The name "3" selects page index 2.
        number = std::stoi(name);
    } catch (const std::exception&) {
        world().log().warning("Paging: the indicator " + name + " names no page");
        return;
    }
    if (number < 1 || number > Pages) return;
    CurrentPage = number - 1;
    placePage();
}

void Paging::stopScrollMotion() {
    if (!PageWith) return;
    // Any motion left over from a swipe would carry the strip off the page just placed.
    if (auto* scroll = PageWith->object().getComponent<engine::ScrollView>())
        scroll->stopMovement();
}

void Paging::JumpToNextPage() {
    // Stepping on from the last page wraps to 0. CurrentPage can already equal Pages after a
    // finished slide show, and that also leads to 0.
    if (CurrentPage < Pages) ++CurrentPage;
    if (CurrentPage == Pages) CurrentPage = 0;
    // Refills the countdown, so a running slide show gives the new page its full time.
    AutoPlayDelay = saveDelay;
    placePage();
    stopScrollMotion();
}

void Paging::JumpToPreviousPage() {
    // Unlike the next-page step, this stops at page 0 and does not wrap.
    CurrentPage = CurrentPage > 0 ? CurrentPage - 1 : 0;
    AutoPlayDelay = saveDelay;
    placePage();
    stopScrollMotion();
}

void Paging::JumpToFirstPage() {
    placePage();
    if (Auto_Replay) startRoutine("AutoPlay", {});
}

void Paging::StartAgain() {
    Auto_Play = true;
    startRoutine("AutoPlay", {});
}

void Paging::ResetAll() {
    // The lists hold plain pointers into the clones destroyed below, so they are emptied before
    // being refilled.
    ImagePage.clear();
    Buttons.clear();
    for (engine::RectTransform* row : {Scroll_Rect, Button_Rect})
        if (row)
            for (const auto& child : row->object().children())
                world().destroy(*child);
    stopRoutine("scrollToPage");
    stopRoutine("AutoPlay");
    CurrentPage = 0;
    setStripWidth();
    buildPages();
    // Back to 0 before the resting position is read again, or the old scroll offset would count as
    // page 0.
    setStripX(0);
    Start_Scroll_RectPosition = stripX();
    OnScroll({});
    if (Auto_Play) startRoutine("AutoPlay", {});
}

void Paging::OnCancelBtn() {
    if (story) world().destroy(*story);
}

engine::Routine Paging::scrollToPage(float position) {
    // Only moves left, in steps of 100. From 0 to -850 it stops at -900 and placePage then snaps
    // to the exact spot; a target to the right skips the loop and is reached by that snap alone.
    while (stripX() > position + 1) {
        co_await wait(MoveTime / 10000);
        setStripX(stripX() - 100);
    }
    OnScroll({});
    placePage();
}

engine::Routine Paging::AutoPlay() {
    while (CurrentPage < Pages) {
        startRoutine("scrollToPage", -static_cast<float>(CurrentPage) * pageWidth());
        // Counts in whole seconds, so a delay of 2.5 also takes three waits.
        while (AutoPlayDelay > 0) {
            co_await wait(1);
            AutoPlayDelay -= 1;
        }
        AutoPlayDelay = saveDelay;
        if (CurrentPage < Pages) ++CurrentPage;
        // Cleared on reaching the last page, which the loop still shows for its full delay; a
        // later ResetAll then starts no slide show.
        if (CurrentPage == Pages - 1) Auto_Play = false;
    }
}

void Paging::describe(engine::Description<Paging>& d) {
    d.field("MoveTime", &Paging::MoveTime)
        .field("isTesting", &Paging::isTesting)
        .field("Auto_Play", &Paging::Auto_Play)
        .field("Auto_Replay", &Paging::Auto_Replay)
        .field("AutoPlayDelay", &Paging::AutoPlayDelay)
        .field("Pages", &Paging::Pages)
        .field("StoryImages", &Paging::StoryImages)
        .field("story", &Paging::story)
        .field("Button", &Paging::Button)
        .field("PageWith", &Paging::PageWith)
        .field("Scroll_Rect", &Paging::Scroll_Rect)
        .field("Button_Rect", &Paging::Button_Rect)
        .field("DummyImage", &Paging::DummyImage)
        .field("DummyToggleButton", &Paging::DummyToggleButton)
        .op("JumpToNextPage", &Paging::JumpToNextPage)
        .op("JumpToPreviousPage", &Paging::JumpToPreviousPage)
        .op("JumpToFirstPage", &Paging::JumpToFirstPage)
        .op("StartAgain", &Paging::StartAgain)
        .op("ResetAll", &Paging::ResetAll)
        .op("OnCancelBtn", &Paging::OnCancelBtn)
        .op("SetButtons", &Paging::SetButtons)
        .op("OnScroll", &Paging::OnScroll)
        .routine("scrollToPage", &Paging::scrollToPage)
        .routine("AutoPlay", &Paging::AutoPlay);
}
