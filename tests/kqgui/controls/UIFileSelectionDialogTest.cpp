// The file selection wrapper on the platform's file dialogs answered from
// the queue: what it hands back after a choice, a cancel and a failure, the
// longest path, the filter it shows, and the filter builder's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/controls/UIFileSelectionDialog.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"

namespace ui_file_selection_dialog_test {

namespace {

PlatformFileDialogAnswer Answer(PlatformFileDialogAnswer::Kind kind, const std::u16string& name = u"",
                                DWORD error = 0) {
    PlatformFileDialogAnswer answer;
    answer.kind = kind;
    answer.name = name;
    answer.error = error;
    return answer;
}

class UIFileSelectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetFileDialogs();
        CreateDirectoryW(u"C:\\Out", nullptr);
        kqguitest::UseTextTable("ENU", "4101\tJob tickets (*.xjt)\n");
    }
    void TearDown() override { PlatformResetFileDialogs(); }
};

// Refuses every choice, as a subclass checking the file would.
class RefusingDialog : public UIFileSelectionDialog {
public:
    using UIFileSelectionDialog::UIFileSelectionDialog;
    bool acceptSelection() override {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST_F(UIFileSelectionDialogTest, HandsBackThePathOnlyAfterAChoice) {
    UIFileSelectionDialog dialog(true, CZString(u"xjt"), CZString(u"Settings"), OFN_OVERWRITEPROMPT,
                                 BuildFileDialogFilter(4101, CZString(u"*.xjt")), nullptr);
    dialog.setInitialDirectory(CZString(u"C:\\Out"));
    dialog.setTitle(CZString(u"Export settings"));
    EXPECT_TRUE(dialog.getSelectedPath().IsEmpty());
    EXPECT_TRUE(dialog.getSelectedFileName().IsEmpty());

    DWORD error = 77;
    PlatformQueueFileDialogAnswer(Answer(PlatformFileDialogAnswer::Shown));
    ASSERT_TRUE(dialog.run(&error));
    EXPECT_EQ(error, 77u);  // untouched after a choice
    EXPECT_EQ(std::u16string(dialog.getSelectedPath().c_str()), u"C:\\Out\\Settings.xjt");
    EXPECT_EQ(std::u16string(dialog.getSelectedFileName().c_str()), u"Settings.xjt");

    // A cancel answers false with error 0 and forgets the earlier choice.
    PlatformQueueFileDialogAnswer(Answer(PlatformFileDialogAnswer::Cancel));
    EXPECT_FALSE(dialog.run(&error));
    EXPECT_EQ(error, 0u);
    EXPECT_TRUE(dialog.getSelectedPath().IsEmpty());
    EXPECT_TRUE(dialog.getSelectedFileName().IsEmpty());

    // A failure answers its error; the next run starts from the given name.
    PlatformQueueFileDialogAnswer(Answer(PlatformFileDialogAnswer::Error, u"", CDERR_DIALOGFAILURE));
    EXPECT_FALSE(dialog.run(&error));
    EXPECT_EQ(error, static_cast<DWORD>(CDERR_DIALOGFAILURE));
    PlatformQueueFileDialogAnswer(Answer(PlatformFileDialogAnswer::Shown));
    ASSERT_TRUE(dialog.run(&error));
    EXPECT_EQ(std::u16string(dialog.getSelectedPath().c_str()), u"C:\\Out\\Settings.xjt");

    const std::vector<PlatformFileDialogRecord> records = PlatformFileDialogRecords();
    ASSERT_EQ(records.size(), 4u);
    for (const PlatformFileDialogRecord& record : {records[0], records[1], records[3]}) {
        EXPECT_TRUE(record.save);
        EXPECT_EQ(record.title, u"Export settings");
        EXPECT_EQ(record.folder, u"C:\\Out");
        EXPECT_EQ(record.filters, std::vector<std::u16string>{u"Job tickets (*.xjt)"});
    }
}

TEST_F(UIFileSelectionDialogTest, APathOver260CharactersCannotBeChosen) {
    const std::u16string folder = u"C:\\Out\\";
    struct Case {
        size_t length;  // of the whole path
        bool chosen;
    };
    for (const Case& c : {Case{260, true}, Case{261, false}}) {
        SCOPED_TRACE(c.length);
        const std::u16string name(c.length - folder.size() - 4, u'n');
        UIFileSelectionDialog dialog(false, CZString(), CZString(), 0, ByteBuffer(), nullptr);
        dialog.setInitialDirectory(CZString(u"C:\\Out"));
        PlatformQueueFileDialogAnswer(Answer(PlatformFileDialogAnswer::Name, name + u".xjt"));
        DWORD error = 0;
        EXPECT_EQ(dialog.run(&error), c.chosen);
        EXPECT_EQ(error, c.chosen ? 0u : static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
        EXPECT_EQ(std::u16string(dialog.getSelectedPath().c_str()), c.chosen ? folder + name + u".xjt" : u"");
    }
}

TEST_F(UIFileSelectionDialogTest, AnEmptyFilterShowsNoFileTypesAndTheOpenDialogTitle) {
    UIFileSelectionDialog dialog(false, CZString(), CZString(u"C:\\Out\\a.xjt"), 0, ByteBuffer(), nullptr);
    DWORD error = 5;
    EXPECT_FALSE(dialog.run(&error));  // nothing queued: cancelled
    EXPECT_EQ(error, 0u);
    const std::vector<PlatformFileDialogRecord> records = PlatformFileDialogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].save);
    EXPECT_EQ(records[0].title, u"Open");
    EXPECT_TRUE(records[0].filters.empty());
    EXPECT_EQ(records[0].filterIndex, 0u);
}

TEST_F(UIFileSelectionDialogTest, ARefusedSelectionAnswersFalse) {
    RefusingDialog dialog(false, CZString(), CZString(u"C:\\Out\\a.xjt"), 0, ByteBuffer(), nullptr);
    PlatformQueueFileDialogAnswer(Answer(PlatformFileDialogAnswer::Shown));
    DWORD error = 0;
    EXPECT_FALSE(dialog.run(&error));
    EXPECT_EQ(dialog.asked, 1);
}

TEST_F(UIFileSelectionDialogTest, BuildFileDialogFilterDoublesItsTerminator) {
    const ByteBuffer filter = BuildFileDialogFilter(4101, CZString(u"*.xjt"));
    const std::u16string expected(u"Job tickets (*.xjt)\0*.xjt\0\0", 27);
    ASSERT_EQ(filter.size(), expected.size() * 2);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(filter.getLpbyte()), expected.size()), expected);
}

}  // namespace

}  // namespace ui_file_selection_dialog_test
