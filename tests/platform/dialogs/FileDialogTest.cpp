// The open and save file dialogs answered from the queue: the hook's
// notifications and control messages, the folder list by type, the checks
// OK makes (through message boxes), the buffer and structure errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"

namespace file_dialog_test {

namespace {

// The hook posts these two to its own window from CDN_INITDONE. They are handled only after that
// notification has returned, as a program would act once the dialog is up.
constexpr UINT kSetNameLater = WM_APP + 8;
constexpr UINT kDoubleClickLater = WM_APP + 9;

// What the hook saw, and what it does.
struct HookLog {
    std::vector<UINT> notifications;       // CDN_* codes in order
    std::vector<DWORD> typeIndexes;        // lpOFN->nFilterIndex at each CDN_TYPECHANGE
    // Copies of the two boxes' contents, made inside the notification because the lists change
    // with folder and type and are gone once the call returns.
    std::vector<std::u16string> listAtInit, listAtTypeChange, foldersAtTypeChange;
    std::vector<std::u16string> specs, paths;  // CDM_GETSPEC and CDM_GETFILEPATH at CDN_FILEOK
    // The lParam of the hook's WM_INITDIALOG, expected to be the address of the caller's
    // OPENFILENAMEW.
    LPARAM initParameter = 0;
    // Set on WM_NCDESTROY, so a test can tell that the hook window did not outlive the call.
    bool destroyed = false;
    HWND hook = nullptr;
    // On CDN_INITDONE: the name box text, set now with nameId or, with
    // later, by a posted message.
    std::u16string initName;
    int nameId = edt1;
    bool later = false;
    // Counts down with each refusal: 1 turns away the first name and lets the second through.
    int refuseFileOk = 0;  // CDN_FILEOKs refused
    int doubleClick = -1;  // the list item double-clicked after CDN_INITDONE; -2: Home in the folder box
    std::u16string typeName;  // on CDN_TYPECHANGE: the name box's text and, from the type, the default extension
    RECT hookRect{}, okRect{}, dialogRect{};  // on the screen at CDN_INITDONE
};
// The hook is a plain function and finds its log here. SetUp points it at the fixture's m_log;
// tests that start afresh assign a new value to m_log, which keeps the address.
HookLog* g_hook = nullptr;

// Reads a list box item by item, asking for the length first. It works only while the list exists,
// so the hook calls it during a notification.
std::vector<std::u16string> ListItems(HWND list) {
    std::vector<std::u16string> items;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::u16string text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)), u'\0');
        // LB_GETTEXT also writes a terminator. It lands on the null that the string keeps after
        // its last character, so the buffer needs no extra room.
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

// The same for a combo box, which has its own messages; used for the folder box.
std::vector<std::u16string> ComboItems(HWND combo) {
    std::vector<std::u16string> items;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::u16string text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), u'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

// Asks the dialog for its name or path with a CDM_ message. The answer's size counts the
// terminator, so "Printer One" with its 11 characters must give 12.
std::u16string Answered(HWND dialog, UINT message) {
    WCHAR buffer[300] = {};
    const LRESULT size = SendMessageW(dialog, message, 300, reinterpret_cast<LPARAM>(buffer));
    // EXPECT and not ASSERT, because ASSERT returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_EQ(static_cast<size_t>(size), std::u16string(buffer).size() + 1);
    return buffer;
}

UINT_PTR RecordingHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    HookLog& log = *g_hook;
    // An Explorer-style hook gets its own child window. The standard controls and the CDM_
    // messages belong to its parent, the file dialog.
    HWND dialog = GetParent(hook);
    switch (message) {
    case WM_INITDIALOG:
        log.initParameter = lParam;
        log.hook = hook;
        return TRUE;
    case kSetNameLater:
        SendMessageW(dialog, CDM_SETCONTROLTEXT, log.nameId, reinterpret_cast<LPARAM>(log.initName.c_str()));
        return TRUE;
    case kDoubleClickLater: {
        if (log.doubleClick == -2) {
            // Home moves the folder box to its first entry, the root of the drive.
            SendDlgItemMessageW(dialog, cmb2, WM_KEYDOWN, VK_HOME, 0);
            return TRUE;
        }
        // What the list box does on a double click: the item selected, then LBN_DBLCLK.
        HWND list = GetDlgItem(dialog, lst1);
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(log.doubleClick), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        return TRUE;
    }
    case WM_NCDESTROY:
        log.destroyed = true;
        return 0;
    case WM_NOTIFY: {
        const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
        EXPECT_EQ(notify->hdr.hwndFrom, dialog);
        log.notifications.push_back(notify->hdr.code);
        if (notify->hdr.code == CDN_INITDONE) {
            // Read before the hook changes anything, so this is the list as the dialog first
            // filled it.
            log.listAtInit = ListItems(GetDlgItem(dialog, lst1));
            // The three rectangles are taken in screen coordinates so they can be compared with
            // one another, and now because the windows are gone when the call returns.
            GetWindowRect(hook, &log.hookRect);
            GetWindowRect(GetDlgItem(dialog, IDOK), &log.okRect);
            GetWindowRect(dialog, &log.dialogRect);
            SendMessageW(dialog, CDM_SETCONTROLTEXT, stc2, reinterpret_cast<LPARAM>(u"Kind of file:"));
            // Compared with -1 and not with zero, since 0 is a real item and -2 stands for the
            // folder box.
            if (log.doubleClick != -1) PostMessageW(hook, kDoubleClickLater, 0, 0);
            // With later set, nothing is written now and the posted message does it; otherwise a
            // name that is not empty goes into the box at once.
            if (log.later) PostMessageW(hook, kSetNameLater, 0, 0);
            else if (!log.initName.empty())
                SendMessageW(dialog, CDM_SETCONTROLTEXT, log.nameId, reinterpret_cast<LPARAM>(log.initName.c_str()));
        } else if (notify->hdr.code == CDN_TYPECHANGE) {
            // The index counts from 1, and at this point it already names the newly chosen type.
            log.typeIndexes.push_back(notify->lpOFN->nFilterIndex);
            log.listAtTypeChange = ListItems(GetDlgItem(dialog, lst1));
            log.foldersAtTypeChange = ComboItems(GetDlgItem(dialog, cmb2));
            if (!log.typeName.empty()) {
                SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(log.typeName.c_str()));
                // The dialog takes the extension from the structure when OK is pressed, after this
                // notification. A string literal can be pointed to because it lasts beyond the
                // hook's return.
                notify->lpOFN->lpstrDefExt = notify->lpOFN->nFilterIndex == 2 ? u".mdl" : u".que";
            }
        } else if (notify->hdr.code == CDN_FILEOK) {
            // Recorded before the refusal below, so a name that is turned away appears in the log
            // too.
            log.specs.push_back(Answered(dialog, CDM_GETSPEC));
            log.paths.push_back(Answered(dialog, CDM_GETFILEPATH));
            if (log.refuseFileOk > 0) {
                --log.refuseFileOk;
                // A dialog procedure's return value only says that the message was handled. The
                // answer itself goes through DWLP_MSGRESULT, where a non-zero value keeps the
                // dialog open.
                SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
                return TRUE;
            }
        }
        return 0;
    }
    default:
        return 0;
    }
}

// CreateDirectoryW fails for a folder that exists, so a test has to start without the folders it
// makes, among them the C:\Out that SetUp creates.
void MakeFolder(const char16_t* path) { ASSERT_TRUE(CreateDirectoryW(path, nullptr)); }

// Makes an empty file, or empties one that is there.
void MakeFile(const char16_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The file was opened without sharing, so a handle left open would block later opens.
    CloseHandle(file);
}

// A filter index of 0 leaves the type alone and brings no CDN_TYPECHANGE; another value picks that
// type before the name is accepted.
PlatformFileDialogAnswer NameAnswer(const std::u16string& name, DWORD filterIndex = 0) {
    PlatformFileDialogAnswer answer;
    answer.kind = PlatformFileDialogAnswer::Name;
    answer.name = name;
    answer.filterIndex = filterIndex;
    return answer;
}

// For the answers without a name: Cancel, Shown, which accepts what the dialog displays, and
// Error, the one that uses the second argument.
PlatformFileDialogAnswer KindAnswer(PlatformFileDialogAnswer::Kind kind, DWORD error = 0) {
    PlatformFileDialogAnswer answer;
    answer.kind = kind;
    answer.error = error;
    return answer;
}

// Starts from a request without a hook, whose buffers and log are members of the fixture. Tests
// add flags, the hook and queued answers, make one or more calls, and then compare the buffer, the
// log and the platform's records.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hook = &m_log;
        MakeFolder(u"C:\\Out");
        m_ofn.lStructSize = sizeof(OPENFILENAMEW);
        m_ofn.lpstrFile = m_file;
        // Counted in characters and equal to the length of m_file, terminator included.
        m_ofn.nMaxFile = 261;
        m_ofn.lpstrFileTitle = m_title;
        m_ofn.nMaxFileTitle = 513;
        m_ofn.lpstrInitialDir = u"C:\\Out";
        // Pairs of label and pattern, closed by an empty string. The second null at the end is the
        // literal's own terminator.
        m_ofn.lpstrFilter = u"Queue (.que)\0*.que\0All files\0*.*\0";
        m_ofn.Flags = OFN_EXPLORER;
    }
    // Adds to the flags instead of replacing them, so it may be called again in a loop. A later
    // plain assignment to Flags would switch the hook off.
    void Hooked() {
        m_ofn.Flags |= OFN_ENABLEHOOK;
        m_ofn.lpfnHook = RecordingHook;
    }
    std::u16string File() const { return m_file; }

    HookLog m_log;
    WCHAR m_file[261] = {};
    WCHAR m_title[513] = {};
    OPENFILENAMEW m_ofn{};
};

TEST_F(FileDialogTest, SaveReturnsTheNameTheHookSetAsAFullPathWithTheDefaultExtension) {
    struct Case {
        int nameId;
        bool later;
    };
    // The name box answers to both ids. One case sets it through edt1 during CDN_INITDONE, the
    // other through cmb13 from a posted message.
    for (const Case& c : {Case{edt1, false}, Case{cmb13, true}}) {
        SCOPED_TRACE(c.nameId);
        m_log = HookLog{};
        m_log.initName = u"Printer One";
        m_log.nameId = c.nameId;
        m_log.later = c.later;
        Hooked();
        m_ofn.Flags |= OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
        m_ofn.lpstrDefExt = u".que";
        // The first pass leaves its full path in the buffer, which would serve as the starting
        // name of the second.
        m_file[0] = 0;
        PlatformQueueFileDialogAnswer(KindAnswer(PlatformFileDialogAnswer::Shown));
        ASSERT_TRUE(GetSaveFileNameW(&m_ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(File(), u"C:\\Out\\Printer One.que");
        // "C:\Out\" has 7 characters, so the name starts at 7. "Printer One" adds 11, which puts
        // the dot at 18 and the extension at 19.
        EXPECT_EQ(m_ofn.nFileOffset, 7);
        EXPECT_EQ(m_ofn.nFileExtension, 19);
        EXPECT_EQ(std::u16string(m_title), u"Printer One.que");
        // The index was zero in the first request and comes back as the first type.
        EXPECT_EQ(m_ofn.nFilterIndex, 1u);
        EXPECT_EQ(m_log.initParameter, reinterpret_cast<LPARAM>(&m_ofn));
        EXPECT_EQ(m_log.notifications, (std::vector<UINT>{CDN_INITDONE, CDN_FILEOK}));
        // At CDN_FILEOK the name still has no extension. The default one is added afterwards, so
        // it appears in the returned path but neither in the spec nor in the path the hook is
        // given.
        EXPECT_EQ(m_log.specs, std::vector<std::u16string>{u"Printer One"});
        EXPECT_EQ(m_log.paths, std::vector<std::u16string>{u"C:\\Out\\Printer One"});
        EXPECT_TRUE(m_log.destroyed);
    }
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
    const std::vector<PlatformFileDialogRecord> records = PlatformFileDialogRecords();
    // One record for each pass of the loop; nothing resets them in between.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].save);
    EXPECT_EQ(records[0].title, u"Save As");
    EXPECT_EQ(records[0].folder, u"C:\\Out");
    EXPECT_EQ(records[0].filters, (std::vector<std::u16string>{u"Queue (.que)", u"All files"}));
    EXPECT_EQ(records[0].chosen, u"C:\\Out\\Printer One.que");
}

TEST_F(FileDialogTest, OpenListsTheFolderByTypeAndTypeChangeCarriesTheChosenIndex) {
    MakeFolder(u"C:\\In");
    MakeFolder(u"C:\\In\\Sub");
    for (const char16_t* name : {u"C:\\In\\a.txt", u"C:\\In\\b.que", u"C:\\In\\Sub\\x.txt"}) MakeFile(name);
    Hooked();
    m_ofn.Flags |= OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    m_ofn.lpstrInitialDir = u"C:\\In";
    m_ofn.lpstrTitle = u"Import settings";
    m_ofn.lpstrFilter = u"Text\0*.txt\0Queues\0*.que; *.QCF\0All\0*.*\0\0";
    m_ofn.nFilterIndex = 1;
    // A folder's name enters the folder and leaves the dialog open. The next answer then starts
    // from Sub, and its ".." leads back to C:\In.
    PlatformQueueFileDialogAnswer(NameAnswer(u"Sub\\"));
    PlatformQueueFileDialogAnswer(NameAnswer(u"..\\b.que", 2));
    ASSERT_TRUE(GetOpenFileNameW(&m_ofn)) << CommDlgExtendedError();
    EXPECT_EQ(File(), u"C:\\In\\b.que");
    EXPECT_EQ(m_ofn.nFilterIndex, 2u);
    // Folders come first and end in a backslash whatever the type. Files must match the first
    // filter, so b.que is missing.
    EXPECT_EQ(m_log.listAtInit, (std::vector<std::u16string>{u"Sub\\", u"a.txt"}));
    EXPECT_EQ(m_log.typeIndexes, std::vector<DWORD>{2});
    // Typing the folder's name entered it: the list then is Sub's, of the new type.
    EXPECT_EQ(m_log.listAtTypeChange, std::vector<std::u16string>{});
    // The folder box holds the path from the root down to the current folder.
    EXPECT_EQ(m_log.foldersAtTypeChange, (std::vector<std::u16string>{u"C:\\", u"C:\\In", u"C:\\In\\Sub"}));
    // The order follows the two answers: the folder is entered, then the type changes, and the new
    // name is checked last.
    EXPECT_EQ(m_log.notifications, (std::vector<UINT>{CDN_INITDONE, CDN_FOLDERCHANGE, CDN_TYPECHANGE, CDN_FILEOK}));
    const std::vector<PlatformFileDialogRecord> records = PlatformFileDialogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].save);
    EXPECT_EQ(records[0].title, u"Import settings");
    // The record keeps the folder and the filter index the dialog opened with, not those at the
    // end.
    EXPECT_EQ(records[0].folder, u"C:\\In");
    EXPECT_EQ(records[0].filters, (std::vector<std::u16string>{u"Text", u"Queues", u"All"}));
    EXPECT_EQ(records[0].filterIndex, 1u);
}

TEST_F(FileDialogTest, TypeChangeRefillsTheListWithThatTypesFiles) {
    MakeFolder(u"C:\\Out\\Sub");
    for (const char16_t* name : {u"C:\\Out\\a.txt", u"C:\\Out\\b.que", u"C:\\Out\\C.QUE", u"C:\\Out\\d.qcf",
                                 u"C:\\Out\\hidden.que"})
        MakeFile(name);
    // A hidden file must stay out of the list even under the type that matches every name.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Out\\hidden.que", FILE_ATTRIBUTE_HIDDEN));
    Hooked();
    m_ofn.lpstrFilter = u"Text\0*.txt\0Queues\0*.que; *.QCF\0All\0*.*\0\0";
    m_ofn.nFilterIndex = 3;
    PlatformQueueFileDialogAnswer(NameAnswer(u"C.que", 2));
    ASSERT_TRUE(GetOpenFileNameW(&m_ofn)) << CommDlgExtendedError();
    EXPECT_EQ(m_log.listAtInit,
              (std::vector<std::u16string>{u"Sub\\", u"a.txt", u"b.que", u"C.QUE", u"d.qcf"}));
    EXPECT_EQ(m_log.typeIndexes, std::vector<DWORD>{2});
    // One type may hold several patterns, split at the semicolon with the blank ignored. Case does
    // not count: *.que takes C.QUE and *.QCF takes d.qcf.
    EXPECT_EQ(m_log.listAtTypeChange, (std::vector<std::u16string>{u"Sub\\", u"b.que", u"C.QUE", u"d.qcf"}));
    // The path carries the name as it was typed, not the C.QUE of the file on disk.
    EXPECT_EQ(File(), u"C:\\Out\\C.que");
}

TEST_F(FileDialogTest, AHookAnsweringTypeChangeSetsTheNameAndTheDefaultExtensionOkTakes) {
    Hooked();
    m_log.initName = u"Printer One";
    m_log.typeName = u"Driver";
    m_ofn.lpstrFilter = u"Queue (.que)\0*.que\0Model (.mdl)\0*.mdl\0\0";
    m_ofn.lpstrDefExt = u".que";
    PlatformFileDialogAnswer answer = KindAnswer(PlatformFileDialogAnswer::Shown);
    // The type changes before OK is pressed, so the hook still has its turn. It replaces "Printer
    // One" with "Driver" and the extension .que with .mdl, and OK must take both.
    answer.filterIndex = 2;
    PlatformQueueFileDialogAnswer(answer);
    ASSERT_TRUE(GetSaveFileNameW(&m_ofn));
    EXPECT_EQ(File(), u"C:\\Out\\Driver.mdl");
    EXPECT_EQ(m_ofn.nFilterIndex, 2u);
    EXPECT_EQ(m_log.typeIndexes, std::vector<DWORD>{2});
}

TEST_F(FileDialogTest, CancelOrNoAnswerIsFalseWithNoErrorAndTheBufferAsItWas) {
    for (bool queued : {true, false}) {
        SCOPED_TRACE(queued);
        // Copies the eight characters without a terminator; the zeros already in m_file end the
        // string.
        std::u16string(u"keep.que").copy(m_file, 8);
        if (queued) PlatformQueueFileDialogAnswer(KindAnswer(PlatformFileDialogAnswer::Cancel));
        EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        EXPECT_EQ(File(), u"keep.que");
        // Both passes leave a record, and back() is the one from this pass.
        EXPECT_EQ(PlatformFileDialogRecords().back().chosen, u"");
    }
}

TEST_F(FileDialogTest, FailuresReportTheirExtendedError) {
    // An Error answer ends the dialog as a failure with the given code, unlike a cancel, which
    // leaves the code at 0.
    PlatformQueueFileDialogAnswer(KindAnswer(PlatformFileDialogAnswer::Error, FNERR_INVALIDFILENAME));
    EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_INVALIDFILENAME));

    // A size that is neither of the two accepted ones is turned down, and with no answer queued
    // here.
    m_ofn.lStructSize = 88;
    EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));

    // The smaller size without the last three fields is Windows' too; success clears the error.
    m_ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    MakeFile(u"C:\\Out\\there.que");
    PlatformQueueFileDialogAnswer(NameAnswer(u"there.que"));
    EXPECT_TRUE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    struct Case {
        DWORD flags;
        HINSTANCE instance;
        DWORD error;
    };
    // A made-up module handle for which no template is registered. It gets past the check for a
    // null instance and fails in the search for the template.
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5000);
    for (const Case& c : {Case{OFN_ENABLEHOOK | OFN_ENABLETEMPLATE, nullptr, CDERR_NOHINSTANCE},
                          Case{OFN_ENABLEHOOK | OFN_ENABLETEMPLATE, module, CDERR_FINDRESFAILURE},
                          Case{OFN_ALLOWMULTISELECT, nullptr, CDERR_INITIALIZATION}}) {
        SCOPED_TRACE(c.error);
        // Assigned, not added, so the flags of one case do not carry over into the next. No answer
        // is queued for these calls: a request that was wrongly accepted would come back with
        // error 0 and fail the comparison.
        m_ofn.Flags = OFN_EXPLORER | c.flags;
        m_ofn.lpfnHook = RecordingHook;
        m_ofn.hInstance = c.instance;
        m_ofn.lpTemplateName = u"NoSuchTemplate";
        EXPECT_FALSE(GetOpenFileNameW(&m_ofn));
        EXPECT_EQ(CommDlgExtendedError(), c.error);
    }
}

TEST_F(FileDialogTest, AShortBufferGivesBufferTooSmallWithTheSizeNeeded) {
    m_ofn.nMaxFile = 12;
    PlatformQueueFileDialogAnswer(NameAnswer(u"a-long-name.txt"));
    EXPECT_FALSE(GetSaveFileNameW(&m_ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // On this error the first character of the buffer holds the size needed instead of text. The
    // path has 7 + 15 = 22 characters, so with the terminator 23 are needed and 12 were given.
    EXPECT_EQ(static_cast<size_t>(m_file[0]), std::u16string(u"C:\\Out\\a-long-name.txt").size() + 1);
}

TEST_F(FileDialogTest, OverwritePromptAsksAndOnlyYesReplaces) {
    MakeFile(u"C:\\Out\\old.que");
    for (int reply : {IDNO, IDYES}) {
        SCOPED_TRACE(reply);
        // Keeps the count of boxes at one for each pass.
        PlatformResetMessageBoxes();
        m_ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
        PlatformQueueMessageBoxAnswer(reply);
        PlatformQueueFileDialogAnswer(NameAnswer(u"old.que"));
        // After No the dialog stays open and needs this answer to end. After Yes it has closed
        // already and the answer stays in the queue.
        PlatformQueueFileDialogAnswer(KindAnswer(PlatformFileDialogAnswer::Cancel));
        EXPECT_EQ(GetSaveFileNameW(&m_ofn) != FALSE, reply == IDYES);
        EXPECT_EQ(CommDlgExtendedError(), 0u);
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"old.que already exists.\nDo you want to replace it?");
        // Only the buttons are compared; the mask drops the icon and the other bits.
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        // The request names no owner window, so a non-null owner here is not taken from the
        // caller.
        EXPECT_NE(boxes[0].owner, nullptr);
        if (reply == IDYES) {
            EXPECT_EQ(File(), u"C:\\Out\\old.que");
        }
        PlatformResetFileDialogs();  // the Cancel left over after Yes
    }
}

TEST_F(FileDialogTest, MissingFoldersFilesAndBadNamesAreRefusedWithABoxAndTheDialogStaysOpen) {
    MakeFile(u"C:\\Out\\there.txt");
    m_ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // One call takes all four names. The first three fail for different reasons, a missing folder,
    // a missing file and a character not allowed in names, and show one box each in that order;
    // the fourth ends the dialog.
    for (const char16_t* name : {u"C:\\Nowhere\\x.txt", u"missing.txt", u"a*b.txt", u"there.txt"})
        PlatformQueueFileDialogAnswer(NameAnswer(name));
    ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
    EXPECT_EQ(File(), u"C:\\Out\\there.txt");
    const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, u"C:\\Nowhere\nThe folder does not exist.\nCheck the path and try again.");
    EXPECT_EQ(boxes[1].text, u"missing.txt\nFile not found.\nCheck the file name and try again.");
    EXPECT_EQ(boxes[2].text, u"a*b.txt\nThe file name is not valid.");
}

TEST_F(FileDialogTest, AHookRefusingFileOkKeepsTheDialogForTheNextName) {
    Hooked();
    m_log.refuseFileOk = 1;
    // Given without a dot here, and not used in the result, because "second.txt" brings its own
    // extension.
    m_ofn.lpstrDefExt = u"que";
    PlatformQueueFileDialogAnswer(NameAnswer(u"first"));
    PlatformQueueFileDialogAnswer(NameAnswer(u"second.txt"));
    ASSERT_TRUE(GetSaveFileNameW(&m_ofn));
    EXPECT_EQ(File(), u"C:\\Out\\second.txt");
    // The refused name was offered to the hook like the accepted one, so both appear, with one
    // CDN_FILEOK for each.
    EXPECT_EQ(m_log.specs, (std::vector<std::u16string>{u"first", u"second.txt"}));
    EXPECT_EQ(m_log.notifications, (std::vector<UINT>{CDN_INITDONE, CDN_FILEOK, CDN_FILEOK}));
}

TEST_F(FileDialogTest, ATemplateHookIsAChildDialogBelowTheStandardControls) {
    enum : WORD { kOption = 300 };
    kqtest::TemplateWriter writer;
    // The template is a child dialog without a frame, 280 by 30 dialog units in size; the height
    // is checked further down.
    const std::vector<WORD> words = writer.Build(
        false, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK, 280, 30, "",
        {{WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 8, 50, 10, 0xFFFF, 0x0082, nullptr, "Options:"},
         {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 60, 6, 150, 12, kOption, 0x0080, nullptr,
          "Keep the printer's &defaults"}});
    HINSTANCE module = reinterpret_cast<HINSTANCE>(0x5100);
    // Registered under the same made-up handle and name that the request carries, which is how the
    // dialog finds it. The size is in bytes, hence the factor of sizeof(WORD).
    PlatformRegisterDialogTemplate(module, u"FileOptions", words.data(), words.size() * sizeof(WORD));
    MakeFolder(u"C:\\Out\\Reports");
    MakeFile(u"C:\\Out\\one.que");
    MakeFile(u"C:\\Out\\two.que");
    Hooked();
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.hInstance = module;
    m_ofn.lpTemplateName = u"FileOptions";
    m_log.initName = u"one.que";
    PlatformQueueFileDialogAnswer(KindAnswer(PlatformFileDialogAnswer::Shown));
    ASSERT_TRUE(GetOpenFileNameW(&m_ofn)) << CommDlgExtendedError();
    EXPECT_EQ(File(), u"C:\\Out\\one.que");
    EXPECT_TRUE(m_log.destroyed);
    // Below OK and Cancel, inside the dialog grown to hold it, as wide as the template.
    EXPECT_GE(m_log.hookRect.top, m_log.okRect.bottom);
    EXPECT_EQ(m_log.hookRect.bottom, m_log.dialogRect.bottom);
    EXPECT_GE(m_log.hookRect.left, m_log.dialogRect.left);
    EXPECT_LE(m_log.hookRect.right, m_log.dialogRect.right);
    // The template's 30 vertical units come to 60 pixels, two to a unit.
    EXPECT_EQ(m_log.hookRect.bottom - m_log.hookRect.top, 60);
    // The registration is held by the platform and not by the fixture, so it has to be taken back
    // here.
    PlatformUnregisterDialogTemplates(module);
}

TEST_F(FileDialogTest, TheListAndTheFolderBoxEnterFoldersAndChooseFiles) {
    MakeFolder(u"C:\\Out\\Reports");
    MakeFile(u"C:\\Out\\Reports\\june.que");
    MakeFile(u"C:\\Out\\one.que");
    // Item 0 is the folder Reports, since folders are listed first, and item 1 is one.que. With -2
    // the folder box is used instead of the list.
    for (int item : {0, 1, -2}) {
        SCOPED_TRACE(item);
        m_log = HookLog{};
        m_log.doubleClick = item;
        // Otherwise the path returned by the previous pass would be the starting name of this one.
        m_file[0] = 0;
        Hooked();
        // Queued in all three passes. The posted double click or key is handled first, so this
        // name is taken in the folder it led to, or not at all if a file was chosen.
        PlatformQueueFileDialogAnswer(NameAnswer(u"june.que"));
        ASSERT_TRUE(GetOpenFileNameW(&m_ofn));
        if (item == 0 || item == -2) {
            // No C:\june.que was made. The name is accepted because the request does not set
            // OFN_FILEMUSTEXIST.
            EXPECT_EQ(File(), item == 0 ? u"C:\\Out\\Reports\\june.que" : u"C:\\june.que");
            EXPECT_EQ(m_log.notifications, (std::vector<UINT>{CDN_INITDONE, CDN_FOLDERCHANGE, CDN_FILEOK}));
        } else {
            EXPECT_EQ(File(), u"C:\\Out\\one.que");
            // Double-clicking a file reports the selection and then accepts it, while entering a
            // folder reports only the change of folder.
            EXPECT_EQ(m_log.notifications, (std::vector<UINT>{CDN_INITDONE, CDN_SELCHANGE, CDN_FILEOK}));
            PlatformResetFileDialogs();  // the answer no dialog took
        }
    }
}

}  // namespace

}  // namespace file_dialog_test
