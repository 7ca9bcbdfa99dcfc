/*
 * Checks which registered handlers a message manager offers a message to, and what it returns.
 * Level 0 reaches page handlers, level 1 sheet handlers and level 2 dialog handlers. The tests
 * register recording handlers, dispatch kProbe through the manager and read back what each handler
 * saw.
 */
#include <gtest/gtest.h>

#include "uicomponent/framework/UIMessageManager.h"
#include "tests/kqgui/GuiTestSupport.h"

namespace ui_message_manager_test {

using kqguitest::RecordingHandler;

namespace {

const UINT kProbe = WM_APP + 40;

}  // namespace

TEST(UIMessageManagerTest, HandlersOfTheLevelAreOfferedInOrderUntilOneAnswers) {
    UIMessageManager manager;
    RecordingHandler page, first, second;
    manager.registerPageHandler(&page);
    manager.registerDialogHandler(&first);
    manager.registerDialogHandler(&second);
    second.AnswerWith(kProbe, {true, 2});
    // first records the message but has no answer, so the offer moves on to second, whose 2
    // becomes the return value.
    EXPECT_EQ(manager.dispatchMessage(nullptr, kProbe, 0, 0, 2), 2);
    EXPECT_EQ(first.seen, std::vector<UINT>{kProbe});
    EXPECT_EQ(first.levels, std::vector<int>{2});
    EXPECT_TRUE(page.seen.empty());
    // None answering, or a level that does not exist: 0.
    EXPECT_EQ(manager.dispatchMessage(nullptr, kProbe + 1, 0, 0, 2), 0);
    for (int level : {-1, 3}) EXPECT_EQ(manager.dispatchMessage(nullptr, kProbe, 0, 0, level), 0) << level;
    // The two are kProbe and kProbe + 1, both at level 2. The dispatches at -1 and 3 reached
    // nobody, so they add nothing.
    EXPECT_EQ(second.seen.size(), 2u);
}

TEST(UIMessageManagerTest, RemovingAHandlerRemovesThatOneOnly) {
    UIMessageManager manager;
    RecordingHandler main, popup, sheet;
    manager.registerPageHandler(&main);
    manager.registerPageHandler(&popup);
    manager.registerSheetHandler(&sheet);
    // The main page manager goes first, and twice: the popup's stays.
    manager.unregisterPageHandler(&main);
    manager.unregisterPageHandler(&main);
    // Not registered at these levels: nothing changes.
    manager.unregisterSheetHandler(&popup);
    manager.unregisterDialogHandler(&sheet);
    manager.dispatchMessage(nullptr, kProbe, 0, 0, 0);
    manager.dispatchMessage(nullptr, kProbe, 0, 0, 1);
    EXPECT_TRUE(main.seen.empty());
    EXPECT_EQ(popup.seen, std::vector<UINT>{kProbe});
    EXPECT_EQ(sheet.seen, std::vector<UINT>{kProbe});
    // One handler registered twice loses its latest registration only.
    manager.registerPageHandler(&popup);
    manager.unregisterPageHandler(&popup);
    manager.dispatchMessage(nullptr, kProbe, 0, 0, 0);
    // One sighting from the first round and one now. With both registrations still in place, the
    // unanswered message would be offered twice and give 3.
    EXPECT_EQ(popup.seen.size(), 2u);
    manager.unregisterPageHandler(&popup);
    manager.dispatchMessage(nullptr, kProbe, 0, 0, 0);
    EXPECT_EQ(popup.seen.size(), 2u);
}

TEST(UIMessageManagerTest, HandlersRemovedWhileAMessageIsOfferedMissItAndTheRestSeeIt) {
    UIMessageManager manager;
    RecordingHandler leaving, removed, staying;
    // The first removes itself and the one after it.
    leaving.onMessage = [&](const _UIWindowsMessage&) {
        // This runs while the manager is still going through its dialog handlers, so the list
        // shrinks under the walk. The walk must neither call removed nor skip staying.
        manager.unregisterDialogHandler(&leaving);
        manager.unregisterDialogHandler(&removed);
    };
    manager.registerDialogHandler(&leaving);
    manager.registerDialogHandler(&removed);
    manager.registerDialogHandler(&staying);
    staying.AnswerWith(kProbe, {true, 5});
    EXPECT_EQ(manager.dispatchMessage(nullptr, kProbe, 0, 0, 2), 5);
    EXPECT_EQ(manager.dispatchMessage(nullptr, kProbe, 0, 0, 2), 5);
    // Only the first dispatch reached it; the second finds staying alone.
    EXPECT_EQ(leaving.seen.size(), 1u);
    EXPECT_TRUE(removed.seen.empty());
    EXPECT_EQ(staying.seen.size(), 2u);
}

}  // namespace ui_message_manager_test
