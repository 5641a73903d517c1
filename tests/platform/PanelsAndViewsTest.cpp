// Tab views, colour wells with the colour panel, the open
// panel's scripted answers and scroll views.

#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/ColorWell.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/ScrollView.h"
#include "platform/appkit/TabView.h"
#include "platform/appkit/UserDefaultsController.h"
#include "platform/appkit/ValueTransformer.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;

namespace {

class PanelsAndViewsTest : public test::ControlFixture {};

// Records each selection it is told about and vetoes the page named in refuse. While refuse is
// empty, none of the pages used here is turned down.
struct TabDelegate : ns::TabViewDelegate {
    std::vector<std::string> heard;
    std::string refuse;
    bool tabView_shouldSelectTabViewItem(ns::TabView&, ns::TabViewItem& item) override {
        return item.identifier() != refuse;
    }
    void tabView_didSelectTabViewItem(ns::TabView&, ns::TabViewItem& item) override {
        heard.push_back(item.identifier());
    }
};

} // namespace

TEST_F(PanelsAndViewsTest, TabsShowOnePageAtATimeAndAClickOnATabSelectsIt) {
    auto tabs = add(std::make_shared<ns::TabView>(), {10, 10, 500, 300});
    std::vector<std::shared_ptr<ns::View>> pages;
    for (const char* id : {"1", "Screenrecording", "2"}) {
        pages.push_back(std::make_shared<ns::View>());
        // Identifier and title differ on purpose: "2" is titled "Page 2". Selection by code goes
        // by identifier, while the clicks below find their tab by title.
        tabs->addTabViewItem(ns::TabViewItem::make(id, std::string("Page ") + id, pages.back()));
    }
    TabDelegate delegate;
    // Set after the pages are added, so the automatic selection of the first page is not among
    // those heard.
    tabs->setDelegate(&delegate);
    ASSERT_EQ(tabs->selectedTabViewItem()->identifier(), "1");
    // Only the selected page is in the view tree; the others have no superview until they are
    // shown.
    EXPECT_EQ(pages[0]->superview(), tabs.get());
    EXPECT_EQ(pages[1]->superview(), nullptr);

    EXPECT_TRUE(tabs->selectTabViewItemWithIdentifier("2"));
    EXPECT_EQ(pages[0]->superview(), nullptr);
    EXPECT_EQ(pages[2]->frame(), tabs->contentRect());
    // An unknown identifier returns false and leaves page "2" selected.
    EXPECT_FALSE(tabs->selectTabViewItemWithIdentifier("nope"));

    const auto tab = *tabs->pressPointForTitle("Page Screenrecording");
    clickAt(*tabs, tab);
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "Screenrecording");
    // The veto also holds for a click: the tab is hit, but the page shown does not change.
    delegate.refuse = "1";
    clickAt(*tabs, *tabs->pressPointForTitle("Page 1"));
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "Screenrecording");
    // Selecting the page shown says nothing new.
    tabs->selectTabViewItemWithIdentifier("Screenrecording");
    // One entry for the selection by identifier and one for the click. The refused click and the
    // repeated selection add nothing.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"2", "Screenrecording"}));

    // Removing the page shown shows the first one left.
    tabs->removeTabViewItem(*tabs->selectedTabViewItem());
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), "1");
    EXPECT_EQ(tabs->indexOfTabViewItemWithIdentifier("Screenrecording"), -1);
}

TEST_F(PanelsAndViewsTest, AColourWellTakesThePanelsPickAndStoresItAsAnArchive) {
    ActionCounter counter;
    auto fill = add(std::make_shared<ns::ColorWell>(), {20, 20, 44, 23});
    auto border = add(std::make_shared<ns::ColorWell>(), {80, 20, 44, 23});
    fill->setAction(counter.action());
    // Starts red so that the binding has something to replace: with no stored colour the well must
    // turn white, not keep what it had.
    fill->setColor(ns::ColorObject::calibratedRGB(1, 0, 0, 1));
    fill->bind("value", ns::UserDefaultsController::shared(), "values.previewWindowBackgroundColor",
               ns::BindingOptions::transformedBy(std::string(ns::kKeyedUnarchiveFromDataTransformerName)));
    EXPECT_EQ(fill->color(), ns::ColorObject::whiteColor()) << "no stored colour: nil shows white";

    int panelChanges = 0;
    ns::NotificationCenter::defaultCenter().addObserver(ns::kColorPanelColorDidChangeNotification, nullptr,
                                                        [&](const ns::Notification&) { ++panelChanges; });
    // The click makes this well the active one and brings up the shared panel, whose picks then go
    // to it.
    click(*fill);
    auto& panel = ns::ColorPanel::sharedColorPanel();
    EXPECT_TRUE(fill->isActive());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.activeColorWell(), fill.get());

    panel.setShowsAlpha(true);
    const auto blue = ns::ColorObject::calibratedRGB(0.2, 0.4, 0.8, 0.5);
    panel.userPickedColor(blue);
    EXPECT_EQ(fill->color(), blue);
    EXPECT_EQ(counter.count, 1);
    // The binding also works backwards: the pick is written to the defaults as archived data,
    // through the transformer named in the options.
    const auto stored = ns::UserDefaults::standard().dataForKey("previewWindowBackgroundColor");
    ASSERT_TRUE(stored);
    const auto back = ns::ColorObject::unarchivedColor(*stored);
    ASSERT_TRUE(back);
    // Compared with a tolerance, so a component archived in single precision also passes; for 0.8
    // that differs by about 1.2e-8.
    EXPECT_NEAR(back->blueComponent(), 0.8, 1e-6);
    EXPECT_NEAR(back->alphaComponent(), 0.5, 1e-6);

    // The other well takes over; the first no longer hears the panel.
    click(*border);
    EXPECT_FALSE(fill->isActive());
    panel.userPickedColor(ns::ColorObject::blackColor());
    EXPECT_EQ(fill->color(), blue);
    EXPECT_EQ(border->color(), ns::ColorObject::blackColor());
    // A lower bound, since the panel may announce changes besides the two picks made here.
    EXPECT_GE(panelChanges, 3);
}

TEST_F(PanelsAndViewsTest, TheOpenPanelTakesScriptedAnswersAndRefusesWhatItWouldNotOffer) {
    auto panel = ns::OpenPanel::openPanel();
    panel->setAllowedFileTypes({"app"});
    panel->setDirectoryURL("/Applications");
    struct Case {
        std::vector<std::string> answer; // empty: cancel
        bool scripted;
        ns::ModalResponse response;
    };
    // An answer counts only if the panel could have offered it: an allowed extension, an absolute
    // path and a single file. An empty answer is a cancel, and so is a run with no answer
    // scripted, which must return instead of waiting.
    const Case cases[] = {
        {{"/Applications/Safari.app"}, true, ns::ModalResponseOK},
        {{"/Applications/notes.txt"}, true, ns::ModalResponseCancel},
        {{"relative/Thing.app"}, true, ns::ModalResponseCancel},
        {{"/Applications/A.app", "/Applications/B.app"}, true, ns::ModalResponseCancel},
        {{}, true, ns::ModalResponseCancel},
        {{}, false, ns::ModalResponseCancel},
    };
    for (const auto& c : cases) {
        if (c.scripted) desk().user().scriptPanelAnswer(c.answer);
        EXPECT_EQ(panel->runModal(), c.response) << (c.answer.empty() ? "cancel" : c.answer.front());
        // The first case leaves a URL behind, so this also shows that a cancelled run clears the
        // previous choice.
        EXPECT_EQ(panel->URLs().empty(), c.response != ns::ModalResponseOK);
    }
    desk().user().scriptPanelAnswer({"/Applications/Safari.app"});
    panel->runModal();
    EXPECT_EQ(panel->URL(), std::filesystem::path("/Applications/Safari.app"));
    const auto shown = desk().user().shownPanels();
    // Six cases and the run above make 7: refused and unscripted runs count as shown too.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown.front().directory, "/Applications");
}

TEST_F(PanelsAndViewsTest, AScrollViewScrollsItsDocumentWithinItsEdges) {
    auto scroll = add(std::make_shared<ns::ScrollView>(), {20, 20, 300, 200});
    scroll->setHasVerticalScroller(true);
    // 285 is the width left of the 300 beside the vertical scroller, so the document needs no
    // sideways scrolling.
    auto document = std::make_shared<ns::View>(Rect{0, 0, 285, 1000});
    scroll->setDocumentView(document);
    EXPECT_EQ(scroll->documentVisibleRect(), (Rect{0, 0, 285, 200}));

    // Scrolling to (0, the document's height) shows its top.
    ns::scrollPoint(*document, {0, document->frame().height()});
    // The point asked for is y = 1000, but the origin stops at 1000 - 200 = 800, where the top
    // edge of the document meets that of the view.
    EXPECT_EQ(scroll->documentVisibleRect(), (Rect{0, 800, 285, 200}));

    // The wheel turned down shows what lies further down, never past the edges.
    desk().moveMouse(globalCentre(*scroll));
    // The pointer has to be over the view first, as the wheel carries no target. Y grows upwards
    // here, so turning down lowers the origin: 5 units move it from 800 to 750, 10 points each.
    desk().scrollWheel(0, -5);
    EXPECT_EQ(scroll->documentVisibleRect().minY(), 750);
    // At 10 points a unit this would go 5000 points down; it stops at 0, and the opposite turn
    // stops at 800.
    desk().scrollWheel(0, -500);
    EXPECT_EQ(scroll->documentVisibleRect().minY(), 0);
    desk().scrollWheel(0, 500);
    EXPECT_EQ(scroll->documentVisibleRect().minY(), 800);
}
