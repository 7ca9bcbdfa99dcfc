// The clipboard for text: ownership of the data, opening by one thread at a
// time, and the errors of calls made without opening it.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include "platform/windows/WinClipboard.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"

namespace clipboard_test {

namespace {

HGLOBAL TextBlock(const char16_t* text) {
    const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    return block;
}

std::u16string ClipboardText() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    std::u16string text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const char16_t*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    EXPECT_TRUE(CloseClipboard());
    return text;
}

TEST(ClipboardTest, TextPutOnTheClipboardIsReadBackUntilEmptied) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    HGLOBAL first = TextBlock(u"first");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, first), first);
    // Replacing frees the block held before (the clipboard owns it).
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"second text")), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(ClipboardText(), u"second text");

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST(ClipboardTest, CallsNeedTheClipboardOpenByTheCallingThread) {
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    HGLOBAL block = TextBlock(u"kept");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    BOOL openedElsewhere = TRUE;
    DWORD error = 0;
    std::thread other([&] {
        openedElsewhere = OpenClipboard(nullptr);
        error = GetLastError();
    });
    other.join();
    EXPECT_FALSE(openedElsewhere);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Only text, and only real data.
    EXPECT_EQ(SetClipboardData(2 /* CF_BITMAP */, block), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(CloseClipboard());
    GlobalFree(block);
}

HGLOBAL AnsiBlock(const char* text) {
    const size_t bytes = std::strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    return block;
}

std::string AnsiClipboardText() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    std::string text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    EXPECT_TRUE(CloseClipboard());
    return text;
}

// Either text format is made from the other through the ANSI page (1252
// here), '?' for what it lacks; a new text drops what was made from the old.
TEST(ClipboardTest, TheOtherTextFormatIsMadeFromTheOnePut) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"Gr\u00fc\u00dfe \u20ac \u0416")), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(AnsiClipboardText(), "Gr\xfc\xdf" "e \x80 ?");
    EXPECT_EQ(AnsiClipboardText(), "Gr\xfc\xdf" "e \x80 ?") << "made once, kept";

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_NE(SetClipboardData(CF_TEXT, AnsiBlock("caf\xe9 \x80")), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(ClipboardText(), u"caf\u00e9 \u20ac");

    // Putting ANSI text again replaces the Unicode text made from the first.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_NE(SetClipboardData(CF_TEXT, AnsiBlock("second")), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(ClipboardText(), u"second");
    // Both put: each is read as put.
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"wide")), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(ClipboardText(), u"wide");
    EXPECT_EQ(AnsiClipboardText(), "second");
}

}  // namespace

}  // namespace clipboard_test
