/*
 * Checks how message boxes get their icon, modality, owner, caption and text, and when an
 * exception leads to a box at all. The fixture starts in an application context with a plain owner
 * window; the tests show messages and compare the recorded boxes with the expected values.
 * Expected texts come from the text loader by number, so the tests fix which text is chosen and
 * not its wording. Exceptions are really thrown and caught, because the identifier appended to a
 * message is derived from the exception. Records add up until they are reset, so tests that show
 * several boxes either reset between them or read the whole list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/ui/UserMessage.h"
#include "utilities/ground/ZpifParseException.h"
#include "platform/system/HostContext.h"
#include "platform/system/PlatformDebug.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"

namespace user_message_test {

namespace {

class UserMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetMessageBoxes();
        // The context is shared state that some tests switch to a service or the spooler, so it is
        // set here and reset in TearDown.
        PlatformSetHostContext(PlatformHostContext::Application);
        m_window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(m_window);
        PlatformResetMessageBoxes();
        PlatformResetHostContext();
    }

    HWND Owner() const { return m_window; }

    static PlatformMessageBoxRecord OnlyBox() {
        std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
        // ASSERT_EQ needs a function returning void, so a wrong count is only noted here. With no
        // box an empty record is returned, and the caller's comparisons fail instead of reading
        // past the end.
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? PlatformMessageBoxRecord{} : records.back();
    }
    static std::u16string Text(UINT id) { return TextResourceLoader::LoadStringW(id).c_str(); }

private:
    HWND m_window = nullptr;
};

// The same thrower serves for the exception under test and for the one from which IdentifierOf
// reads the expected identifier.
const std::function<void()> kThrowReadFile = [] { ZLR_THROW_EMPTY(ExceptionReadFile); };

// The exception is thrown and caught here just to read its identifier. A thrower that throws
// nothing gives an empty string.
std::u16string IdentifierOf(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (const std::exception& e) {
        return ZelorException::GetExceptionIdentifierForUserDisplay(e).c_str();
    }
    return {};
}

TEST_F(UserMessageTest, SeverityPicksTheIconWhateverTheFlagsHeld) {
    struct Case {
        UserMessage::MessageSeverityEnum severity;
        UINT icon;
    };
    // The value 9 is outside the listed severities and gets the error icon.
    const Case cases[] = {
        {UserMessage::SeverityInformation, MB_ICONINFORMATION},
        {UserMessage::SeverityWarning, MB_ICONWARNING},
        {UserMessage::SeverityError, MB_ICONERROR},
        {UserMessage::SeverityQuestion, MB_ICONQUESTION},
        {static_cast<UserMessage::MessageSeverityEnum>(9), MB_ICONERROR},
    };
    for (const Case& c : cases) {
        PlatformResetMessageBoxes();
        // The flags already hold a question icon, which must be replaced and not combined: error
        // (0x10) joined with question (0x20) would read as the warning icon (0x30).
        UserMessage message(Owner(), u"T", u"M", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, c.severity);
        message.Display();
        UINT type = OnlyBox().type;
        EXPECT_EQ(type & MB_ICONMASK, c.icon) << c.severity;
        // Everything outside the icon bits passes through unchanged, here the buttons and the
        // default button.
        EXPECT_EQ(type & ~static_cast<UINT>(MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
    }
    // Later changes keep the icon in step.
    PlatformResetMessageBoxes();
    UserMessage message(u"T", u"M", MB_OK, UserMessage::SeverityWarning);
    message.SetMessageSeverity(UserMessage::SeverityInformation);
    // The icon in the new flags loses against the severity set before, so the order of the two
    // setters does not matter for the icon.
    message.SetMessageBoxFlags(MB_OKCANCEL | MB_ICONHAND);
    message.Display();
    EXPECT_EQ(OnlyBox().type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(UserMessageTest, OwnerDecidesTaskModalInAnApplication) {
    // The flag is asked for here but dropped because there is an owner; the next message does not
    // ask for it and gets it because there is none.
    UserMessage owned(Owner(), u"T", u"M", MB_TASKMODAL, UserMessage::SeverityError);
    owned.Display();
    UserMessage unowned(u"T", u"M", 0, UserMessage::SeverityError);
    unowned.Display();
    // The modality is worked out at display time: the same object was task modal a moment ago and
    // is not once it has an owner.
    unowned.SetOwningWindow(Owner());
    unowned.Display();

    std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].owner, Owner());
    EXPECT_EQ(records[0].type & MB_TASKMODAL, 0u);
    EXPECT_EQ(records[1].owner, nullptr);
    EXPECT_EQ(records[1].type & MB_TASKMODAL, static_cast<UINT>(MB_TASKMODAL));
    EXPECT_EQ(records[2].owner, Owner());
    EXPECT_EQ(records[2].type & (MB_TASKMODAL | MB_SERVICE_NOTIFICATION), 0u);
    EXPECT_EQ(records[2].caption, u"T");
    EXPECT_EQ(records[2].text, u"M");
}

TEST_F(UserMessageTest, NonInteractiveProcessGetsAServiceNotificationAtOnce) {
    for (PlatformHostContext context : {PlatformHostContext::Spooler, PlatformHostContext::Service}) {
        PlatformResetMessageBoxes();
        PlatformSetHostContext(context);
        // The answer is queued first, since Display returns only when the box is closed.
        PlatformQueueMessageBoxAnswer(IDNO);
        UserMessage message(Owner(), u"T", u"M", MB_YESNO, UserMessage::SeverityQuestion);
        EXPECT_EQ(message.Display(), IDNO);
        PlatformMessageBoxRecord box = OnlyBox();
        // The owner given above is dropped, as Windows requires a null owner for a service
        // notification.
        EXPECT_EQ(box.owner, nullptr);
        UINT expected = MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND | MB_TASKMODAL;
        EXPECT_EQ(box.type & expected, expected);
        EXPECT_EQ(box.answer, IDNO);
    }
}

TEST_F(UserMessageTest, ExceptionIdentifierIsAppendedOnceAndCarriedToNewMessages) {
    std::u16string identifier = IdentifierOf(kThrowReadFile);
    // An empty identifier would make the comparisons below pass without proving that anything was
    // appended.
    ASSERT_FALSE(identifier.empty());
    UserMessage message(u"T", u"first", 0, UserMessage::SeverityError);
    try {
        kThrowReadFile();
    } catch (const std::exception& e) {
        // The exception ends with this handler, and Display runs after it, so the message has to
        // keep what it needs by itself.
        message.SetAssociatedException(e);
    }
    message.Display();
    message.SetMessage(CZString(u"second"));
    // The text "second" is replaced before it is ever shown. The identifier belongs to the message
    // object and not to its text, so it follows the third text too, and only once.
    message.Display(u"T2", u"third", 0, UserMessage::SeverityError);

    std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, u"first\r\n\r\n" + identifier);
    EXPECT_EQ(records[1].text, u"third\r\n\r\n" + identifier);
    EXPECT_EQ(records[1].caption, u"T2");

    PlatformResetMessageBoxes();
    UserMessage other(u"T", u"plain", 0, UserMessage::SeverityError);
    // The temporary is gone after this statement. As a standard exception it has no numbers of its
    // own and is shown as 000:000:000.
    other.SetAssociatedException(std::bad_alloc());
    other.Display();
    EXPECT_EQ(OnlyBox().text, u"plain\r\n\r\n000:000:000");
}

TEST_F(UserMessageTest, TextsByNumber) {
    UserMessage message(35003, 35007, 0, UserMessage::SeverityError);
    message.Display();
    PlatformMessageBoxRecord box = OnlyBox();
    EXPECT_EQ(box.caption, Text(35003));
    EXPECT_EQ(box.text, Text(35007));
    // Unknown numbers load as empty texts, so without this line two missing texts would count as
    // equal.
    EXPECT_FALSE(box.text.empty());

    PlatformResetMessageBoxes();
    // Numbers without a text still give a box, with empty caption and body.
    UserMessage unknown(Owner(), 1, 2, 0, UserMessage::SeverityError);
    unknown.Display();
    box = OnlyBox();
    EXPECT_EQ(box.caption, u"");
    EXPECT_EQ(box.text, u"");

    PlatformResetMessageBoxes();
    unknown.SetTitle(35010);
    unknown.SetMessage(35011u);
    unknown.Display();
    EXPECT_EQ(OnlyBox().text, Text(35011));
    PlatformResetMessageBoxes();
    // The null owner replaces the one from the constructor, just as the new numbers replace title
    // and message.
    unknown.Display(nullptr, 35003, 35004, 0, UserMessage::SeverityError);
    box = OnlyBox();
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.caption, Text(35003));
    EXPECT_EQ(box.text, Text(35004));
}

TEST_F(UserMessageTest, JobTicketMessageFollowsTheKindOfFailure) {
    struct Case {
        const char* name;
        std::function<void()> thrower;
        UINT messageId;
    };
    // The code is captured by value because the returned thrower runs long after this call has
    // ended.
    auto parse = [](int code) { return [code] { ZLR_THROW_ZPIF(code, u"parse"); }; };
    // Parse codes and file exceptions share the message numbers: parse code 17 and a failed create
    // for writing both give 581, codes 3 and 19 and a failed write give 578. Codes outside the
    // known groups, such as 0, 16 and 99, fall back to 579, as do exceptions of other kinds.
    const std::vector<Case> cases = {
        {"parse 1", parse(1), 576},
        {"parse 2", parse(2), 576},
        {"parse 5", parse(5), 577},
        {"parse 12", parse(12), 577},
        {"parse 14", parse(14), 577},
        {"parse 3", parse(3), 578},
        {"parse 19", parse(19), 578},
        {"parse 15", parse(15), 580},
        {"parse 25", parse(25), 580},
        {"parse 17", parse(17), 581},
        {"parse 0", parse(0), 579},
        {"parse 16", parse(16), 579},
        {"parse 99", parse(99), 579},
        {"create for writing", [] { ZLR_THROW_EMPTY(ExceptionCreateFileForWriting); }, 581},
        {"write", [] { ZLR_THROW_EMPTY(ExceptionWriteFile); }, 578},
        {"create for reading", [] { ZLR_THROW_EMPTY(ExceptionCreateFileForReading); }, 580},
        {"read", kThrowReadFile, 577},
        {"other library exception", [] { ZLR_THROW_EMPTY(ExceptionInvalidHandle); }, 579},
        {"out of memory", [] { throw std::bad_alloc(); }, 579},
    };
    for (const Case& c : cases) {
        PlatformResetMessageBoxes();
        try {
            c.thrower();
        } catch (const std::exception& e) {
            JobTicketUserMessage message(Owner(), 35010, u"C:\\jobs\\a.xml", e);
            message.Display();
        }
        PlatformMessageBoxRecord box = OnlyBox();
        // The thrower runs a second time for the expected identifier, so the comparison relies on
        // repeated throws giving the same one.
        EXPECT_EQ(box.text, Text(c.messageId) + u"\r\n\r\n" + IdentifierOf(c.thrower)) << c.name;
        // The caption is the title text directly followed by the job path, with nothing added
        // between them.
        EXPECT_EQ(box.caption, Text(35010) + u"C:\\jobs\\a.xml") << c.name;
    }
    EXPECT_EQ(IdentifierOf(cases.back().thrower), u"000:000:000");
}

TEST_F(UserMessageTest, JobTicketCloneShowsTheSameBox) {
    // The clone is declared outside the block so that it outlives the original. It is held as the
    // base type, so Clone must copy the derived message with its texts and owner.
    std::unique_ptr<UserMessage> clone;
    {
        JobTicketUserMessage message(Owner(), 35010, u"b.xml", 578);
        clone = message.Clone();
        message.Display();
    }
    clone->Display();
    std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    // This message was built from a number and not from an exception, so no identifier follows the
    // text.
    EXPECT_EQ(records[0].text, Text(578));
    EXPECT_EQ(records[1].text, records[0].text);
    EXPECT_EQ(records[1].caption, records[0].caption);
    EXPECT_EQ(records[1].type, records[0].type);
    EXPECT_EQ(records[1].owner, Owner());
}

TEST_F(UserMessageTest, ExceptionDisplayTextsFollowTheKindOfException) {
    struct Case {
        const char* name;
        std::function<void()> thrower;  // null: no exception
        UINT first;
        UINT second;
    };
    // Parse and read failures have their own pairs of texts. A write failure gets the same pair as
    // no exception, while a standard exception shares only the first text with it.
    const std::vector<Case> cases = {
        {"none", nullptr, 35004, 35005},
        {"standard", [] { throw std::runtime_error("x"); }, 35004, 35006},
        {"parse", [] { ZLR_THROW_ZPIF(17, u"p"); }, 35010, 35011},
        {"create for reading", [] { ZLR_THROW_EMPTY(ExceptionCreateFileForReading); }, 35008, 35009},
        {"read", kThrowReadFile, 35008, 35009},
        {"write", [] { ZLR_THROW_EMPTY(ExceptionWriteFile); }, 35004, 35005},
    };
    for (const Case& c : cases) {
        PlatformResetMessageBoxes();
        // The body is two texts with a blank line between them; an identifier follows in the same
        // way when there is an exception.
        std::u16string expected = Text(c.first) + u"\r\n\r\n" + Text(c.second);
        if (c.thrower) {
            try {
                c.thrower();
            } catch (const std::exception& e) {
                // The caller's own message must not show up in the box: the exact comparison below
                // would fail on "ignored", and the same holds for number 99 in the other branch.
                ZelorException::DisplayExceptionMessage(false, false, &e, u"f.cpp", 1, u"F", nullptr, nullptr,
                                                        CZString(u"ignored"), CZString());
            }
            expected += u"\r\n\r\n" + IdentifierOf(c.thrower);
        } else {
            ZelorException::DisplayExceptionMessage(false, false, nullptr, u"f.cpp", 1, u"F", nullptr, nullptr,
                                                    99u, CZString());
        }
        PlatformMessageBoxRecord box = OnlyBox();
        EXPECT_EQ(box.text, expected) << c.name;
        // No owner is given here, so the caption is the general title and not that of a window.
        EXPECT_EQ(box.caption, Text(35003)) << c.name;
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR)) << c.name;
    }
}

TEST_F(UserMessageTest, AShownExceptionLeavesItsDescriptionInTheDebugOutputNotInTheBox) {
    // Older output is cleared, so a description left by an earlier test cannot satisfy the search.
    PlatformClearDebugOutput();
    try {
        ZLR_THROW(ExceptionPrinterFailure, u"cannot open the queue %s", u"Nowhere");
    } catch (const std::exception& e) {
        ZelorException::DisplayExceptionMessage(false, false, &e, u"f.cpp", 1, u"F", nullptr, Owner(), 0u,
                                                CZString());
    }
    const PlatformMessageBoxRecord box = OnlyBox();
    EXPECT_EQ(box.text.find(u"Object of class"), std::u16string::npos);
    EXPECT_EQ(box.text.find(u"thrown from"), std::u16string::npos);
    bool described = false;
    // One line has to begin with the class and also hold the formatted text, with the queue name
    // filled in; two separate lines would not do.
    for (const std::u16string& line : PlatformRecentDebugOutput()) {
        described = described || (line.find(u"Object of class ExceptionPrinterFailure thrown from:") == 0 &&
                                  line.find(u"cannot open the queue Nowhere") != std::u16string::npos);
    }
    EXPECT_TRUE(described) << "the description goes to the debug output";
}

TEST_F(UserMessageTest, ExceptionDisplayTitleComesFromTheOwnerOrItsParent) {
    HWND owner = CreateWindowExW(0, u"Static", u"Owner window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND parent = CreateWindowExW(0, u"Static", u"Parent window", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    // The child has no title of its own, so the caption must be taken from its parent.
    HWND child = CreateWindowExW(0, u"Static", u"", WS_CHILD, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(child, nullptr);
    ZelorException::DisplayExceptionMessage(false, false, nullptr, u"", 0, u"", nullptr, owner, CZString(u"x"),
                                            CZString());
    ZelorException::DisplayExceptionMessage(false, false, nullptr, u"", 0, u"", nullptr, child, CZString(u"x"),
                                            CZString());
    std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].caption, u"Owner window");
    EXPECT_EQ(records[0].owner, owner);
    EXPECT_EQ(records[1].caption, u"Parent window");
    // Destroying the parent destroys the child as well.
    DestroyWindow(parent);
    DestroyWindow(owner);
}

// The out-of-memory box obeys the same rules as every other one.
TEST_F(UserMessageTest, ExceptionDisplayIsShownOnlyWhereAllowed) {
    struct Case {
        PlatformHostContext context;
        bool force;
        bool suppress;
        bool shown;
    };
    // Force lifts only the limit for services and the spooler, and suppress wins over force: in an
    // application, true with true shows nothing.
    const Case cases[] = {
        {PlatformHostContext::Application, false, false, true},
        {PlatformHostContext::Application, false, true, false},
        {PlatformHostContext::Application, true, true, false},
        {PlatformHostContext::Service, false, false, false},
        {PlatformHostContext::Service, true, false, true},
        {PlatformHostContext::Spooler, false, false, false},
        {PlatformHostContext::Spooler, true, false, true},
    };
    const std::bad_alloc outOfMemory;
    for (const Case& c : cases) {
        PlatformSetHostContext(c.context);
        // Both rounds follow the same table, so the seven rows give fourteen attempts.
        for (const std::exception* e : {static_cast<const std::exception*>(nullptr),
                                        static_cast<const std::exception*>(&outOfMemory)}) {
            PlatformResetMessageBoxes();
            ZelorException::DisplayExceptionMessage(c.force, c.suppress, e, u"", 0, u"", nullptr, nullptr,
                                                    CZString(), CZString());
            std::vector<PlatformMessageBoxRecord> records = PlatformMessageBoxRecords();
            // The trace prints the row as digits, the context followed by force, suppress and
            // whether there was an exception, to tell which attempt failed.
            SCOPED_TRACE(::testing::Message() << static_cast<int>(c.context) << c.force << c.suppress << (e != nullptr));
            // A wrong count ends the test here, before the first record is read.
            ASSERT_EQ(records.size(), c.shown ? 1u : 0u);
            if (c.shown && e != nullptr) {
                EXPECT_EQ(records[0].caption, Text(35003));
                // Out of memory has a text of its own, shown alone: unlike other exceptions it
                // gets no identifier below it.
                EXPECT_EQ(records[0].text, Text(35007));
            }
        }
    }
}

}  // namespace

}  // namespace user_message_test
