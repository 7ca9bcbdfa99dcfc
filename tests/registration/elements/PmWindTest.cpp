// The element tree: attachments and events, rectangles
// read from directive lines, command routing, values and lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/probes/AccessibilitySettings.h"
#include "registration/elements/ElementRect.h"
#include "registration/elements/PmControl.h"
#include "registration/script/PmStrStream.h"
#include "registration/elements/PmWind.h"

namespace pm_wind_test {

namespace {

// Records its runs and answers as told.
class Recorder : public Attachment {
public:
    // The log is borrowed and may be shared by several recorders, which is how the order between
    // them becomes visible.
    Recorder(std::string name, std::string* log, bool answer = true) : m_answer(answer), m_label(std::move(name)), m_log(log) {}
    bool Execute(Attachable*, int event) override {
        *m_log += m_label + ":" + std::to_string(event) + " ";
        return m_answer;
    }
    Attachment* CreateNamed(const PmString&) override { return nullptr; }
    void Parse(PmStrStream&) override {}
    // Public so that a test can change the answer while the recorder is attached.
    bool m_answer;

private:
    std::string m_label;
    std::string* m_log;
};

TEST(AttachableTest, EventsRunTheAttachmentsOfTheirMaskInOrder) {
    std::string log;
    // Declared outside the block, so they are still alive when the element's destructor runs them.
    // They live on the stack, so the element must not delete what is attached to it.
    Recorder a("A", &log), b("B", &log), c("C", &log), d("D", &log), e("E", &log);
    {
        PmWind element;
        // The mask 0x11 joins 0x10 and 0x01. Attaching performs event 1, and A asks for it; the
        // masks 0x04 and 0x10 below do not, so B and C stay silent when attached.
        element.Attach(&a, 0x11);
        EXPECT_EQ(log, "A:1 ") << "attached runs once at once";
        element.Attach(&b, 0x04);
        element.Attach(&c, 0x10);
        // A null attachment is ignored, so the count below stays at 3.
        element.Attach(nullptr, 0x10);
        EXPECT_EQ(element.GetAttachmentCount(), 3);
        log.clear();
        EXPECT_TRUE(element.PerformEvent(0x10));
        EXPECT_EQ(log, "A:16 C:16 ");
        log.clear();
        // A comes first, so its refusal keeps C from running, although C asks for the same event.
        a.m_answer = false;
        EXPECT_FALSE(element.PerformEvent(0x10));
        EXPECT_EQ(log, "A:16 ") << "the first false answer ends the walk";
        log.clear();
        EXPECT_TRUE(element.PerformEvent(0x80)) << "no attachment for the event";
        EXPECT_EQ(log, "");
        // Neither 0x02 nor 0x06 contains 0x01, so attaching D and E logs nothing. Detaching
        // performs event 2 from the last to the first, and A, B and C do not ask for it.
        element.Attach(&d, 0x02);
        element.Attach(&e, 0x06);
        element.DetachAll();
        EXPECT_EQ(log, "E:2 D:2 ") << "from the last, only those asking for detached";
        EXPECT_EQ(element.GetAttachmentCount(), 0);
        // D is left attached on purpose for the closing brace, where the destructor has to detach
        // it.
        element.Attach(&d, 0x02);
        log.clear();
    }
    EXPECT_EQ(log, "D:2 ") << "destruction detaches";
}

TEST(ElementRectTest, RelativeNumbersTakeThePreviousRectangleAndScalingTheScreensResolution) {
    struct Case {
        const char16_t* line;
        RECT expected;
    };
    // The previous rectangle is shared state that a read both uses and replaces. It is cleared
    // here, and the cases below must stay in their order because they build on one another.
    PreviousElementRect() = RECT{0, 0, 0, 0};
    // In mode 1 the last two numbers are width and height: 20 + 82 gives right 102. A signed
    // number is added to the previous rectangle, so "+200" gives left 20 + 200 = 220, and "-200"
    // in the next line brings it back to 20. The signed width "+5" in that line is expected to
    // give the previous width of 82 as it is, hence right 102 again. Spaces and tabs before and
    // between the numbers do not matter.
    for (const Case& c : {Case{u"20 80 82 20", {20, 80, 102, 100}}, Case{u"+200 +0 82 20", {220, 80, 302, 100}},
                          Case{u"-200 +50 +5 20", {20, 130, 102, 150}}, Case{u"+85 +0 75 24", {105, 130, 180, 154}},
                          Case{u" 234\t510 75 24", {234, 510, 309, 534}}, Case{u"+85 +0 75 24", {319, 510, 394, 534}}}) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        PmStrStream line{std::u16string(c.line)};
        const RECT got = ReadElementRect(line, 1);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.right, c.expected.right);
        EXPECT_EQ(got.bottom, c.expected.bottom);
    }
    // In mode 0 the last two numbers are the right and bottom edges themselves. The left is 319
    // from the last case plus 1. The right edge of 30 is kept as read, even though it lies left of
    // 320.
    PmStrStream corners{std::u16string(u"+1 2 30 40")};
    const RECT mode0 = ReadElementRect(corners, 0);
    EXPECT_EQ(mode0.left, 320);
    EXPECT_EQ(mode0.right, 30);
    EXPECT_EQ(mode0.bottom, 40);

    AccessibilitySettings& settings = AccessibilitySettings::Get();
    RECT unscaled{20, 80, 102, 100};
    ScaleToScreen(unscaled);
    EXPECT_EQ(unscaled.left, 20) << "scaling is off until asked for";
    // The resolution is fed through the registry: the value must be written before Refresh, which
    // picks it up, and scaling starts only once the flag is set.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KQ_LOOK_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD dpi = 120;
    RegSetValueExW(key, u"ScreenDpi", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    RegCloseKey(key);
    settings.Refresh();
    settings.SetFlags(AccessibilitySettings::kScaleToScreen);
    EXPECT_EQ(settings.GetHorizontalResolution(), 120);
    EXPECT_EQ(settings.GetVerticalResolution(), 120);
    // 120 against the usual 96 dots per inch is a factor of 1.25: 20 becomes 25 and 80 becomes
    // 100. 102 would be 127.5 and is cut to 127, not rounded up.
    RECT scaled{20, 80, 102, 100};
    ScaleToScreen(scaled);
    EXPECT_EQ(scaled.left, 25);
    EXPECT_EQ(scaled.top, 100);
    EXPECT_EQ(scaled.right, 127);
    EXPECT_EQ(scaled.bottom, 125);
}

TEST(PmWindTest, ABooleanControlIsCheckedByTrueAndReportsNothingUnchecked) {
    struct Case {
        const char16_t* value;
        int state;
        std::u16string reported;
    };
    // "True", "T" and "1" check the control. "yes" does not, and null counts like an empty value.
    for (const Case& c : {Case{u"True", 1, u""}, Case{u"1", 1, u""}, Case{u"false", 0, u""}, Case{u"", 0, u""},
                          Case{nullptr, 0, u""}, Case{u"T", 1, u""}, Case{u"yes", 0, u""}}) {
        PmControl control;
        control.AddStyle(kStyleBoolean);
        control.SetValue(c.value);
        EXPECT_EQ(control.GetState(nullptr), c.state);
        // Both buffers start with "x" and the second pointer is not null, so the empty text and
        // the null pointer below must have been written by the call.
        WCHAR value[16] = u"x";
        WCHAR secondBuffer[16] = u"x";
        WCHAR* second = secondBuffer;
        control.GetValueAndSecond(value, 16, &second, 16);
        EXPECT_EQ(std::u16string(value), c.reported) << "window-less: the checked value is its empty text";
        EXPECT_EQ(second, nullptr) << "no second value";
        WCHAR text[8];
        // Given a buffer, GetState also writes the state as a digit; null, as above, asks for the
        // number alone.
        control.GetState(text);
        EXPECT_EQ(std::u16string(text), c.state ? u"1" : u"0");
    }
}

// Records the commands it handles.
class CommandLog : public PmControl {
public:
    // The name marks the entries of this element in a log that the whole tree shares.
    CommandLog(PmWind* owner, std::string name, std::string* log) : PmControl(owner), m_name(std::move(name)), m_log(log) {}
    // Logs first and then lets PmControl handle the command, so the usual routing goes on. ",self"
    // marks the element that sent it; the sender stays the same on the way up, so owners and
    // listeners are logged without it.
    int HandleCommand(PmWind* sender, int command, int argument) override {
        *m_log += m_name + "<" + std::to_string(command) + "," + std::to_string(argument) +
                  (sender == this ? ",self" : "") + "> ";
        return PmControl::HandleCommand(sender, command, argument);
    }

private:
    std::string m_name;
    std::string* m_log;
};

TEST(PmWindTest, CommandsGoUpToTheOwnersThenToTheListenersAndNotWhileSuppressed) {
    std::string log;
    // The elements are allocated singly but belong to their owners: deleting root at the end
    // deletes them all.
    auto* root = new CommandLog(nullptr, "root", &log);
    auto* group = new CommandLog(root, "group", &log);
    auto* button = new CommandLog(group, "button", &log);
    auto* other = new CommandLog(root, "other", &log);
    button->AddListener(other);
    button->SendCommand(2004, 0);
    // The first three entries are the way up from button to root. Then the listener gets the
    // command and it goes on to that listener's own owner, which is why root appears twice.
    EXPECT_EQ(log, "button<2004,0,self> group<2004,0> root<2004,0> other<2004,0> root<2004,0> ");
    log.clear();
    // SuppressCommands returns the setting it replaces: false here, and true when it is switched
    // off again below.
    EXPECT_FALSE(button->SuppressCommands(true));
    button->SendCommand(2004, 0);
    // The state is stored even while suppressed; only the command about it is left out.
    button->SetState(3);
    EXPECT_EQ(log, "") << "not even its own HandleCommand";
    EXPECT_EQ(button->GetState(nullptr), 3);
    EXPECT_TRUE(button->SuppressCommands(false));
    // Setting a state sends command 1001 with the new state as argument. The comparison takes 22
    // characters, enough to show the sender and that the owner comes next.
    button->SetState(1);
    EXPECT_EQ(log.substr(0, 22), "button<1001,1,self> gr");
    log.clear();
    delete root;  // the tree goes with it, sending nothing
    EXPECT_EQ(log, "");
}

TEST(PmWindTest, FindByTagFindsTheElementItselfFirstThenDepthFirstInCreationOrder) {
    PmWind* page = new PmWind;
    page->SetTag(FieldTag("PAGE"));
    PmWind* first = new PmWind(page);
    first->SetTag(FieldTag("GRUP"));
    // Placed below first, so a depth-first search reaches it before second, although second lies
    // nearer to the page.
    PmWind* nested = new PmWind(first);
    nested->SetTag(FieldTag("NAME"));
    PmWind* second = new PmWind(page);
    second->SetTag(FieldTag("NAME"));
    // Has the same tag as the page, which shows that the search begins with the element it is
    // called on.
    PmWind* again = new PmWind(page);
    again->SetTag(FieldTag("PAGE"));
    EXPECT_EQ(page->FindByTag(FieldTag("PAGE")), page);
    EXPECT_EQ(page->FindByTag(FieldTag("NAME")), nested);
    EXPECT_EQ(page->FindByTag(FieldTag("NAMF")), nullptr);
    EXPECT_EQ(PmWind::FindRoot(nested), page);
    // Only direct children count; nested belongs to first.
    EXPECT_EQ(page->GetChildCount(), 3);
    // Deleting first takes nested with it, so the same search now finds second. A child must leave
    // its owner's list when deleted, or the search would walk into freed memory.
    delete first;  // leaves the page's children
    EXPECT_EQ(page->GetChildCount(), 2);
    EXPECT_EQ(page->FindByTag(FieldTag("NAME")), second);
    WCHAR name[256];
    EXPECT_EQ(std::u16string(second->GetName(name)), u"NAME") << "the tag without a name";
    second->SetName(u"Your name");
    EXPECT_EQ(std::u16string(second->GetName(name)), u"Your name");
    page->ShowElement(FieldTag("ZZZZ"), false);  // unknown tags do nothing
    delete page;
}

}  // namespace

}  // namespace pm_wind_test
