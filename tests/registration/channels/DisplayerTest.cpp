// The log and status sinks, the dump and the timer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"
#include "platform/windows/WinUser.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/Dumper.h"
#include "registration/channels/Timer.h"

namespace displayer_test {

namespace {

// Records what reaches the sink, and when.
class RecordingDisplayer : public Displayer {
public:
    void Clear() override { text += u"<clear>"; }
    void WriteRaw(const WCHAR* characters, int length) override {
        text.append(characters, static_cast<size_t>(length));
        stamps.push_back(ProcessClock());
    }
    std::u16string text;
    std::vector<LONG> stamps;
};

TEST(DumperTest, DumpsLabelOffsetsHexAndCharacters) {
    const BYTE bytes[] = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x0D, 0x0A};
    RecordingDisplayer sink;
    Dumper(&sink).Dump(u"Sent", bytes, 12, 7);
    EXPECT_EQ(sink.text,
              u"\r\nSent 12  @ 7"
              u"\r\n"
              u"   0    41 42 43 44 45    46 47 48 49 4a     ||  ABCDE   FGHIJ\r\n"
              u"  10     d  a     ||  ..\r\n");
    RecordingDisplayer unlabelled;
    Dumper(&unlabelled).Dump(nullptr, bytes, 3, 0);
    EXPECT_EQ(unlabelled.text, u"\r\n   0    41 42 43     ||  ABC\r\n");
}

TEST(DumperTest, OffsetsPast32767StayPositive) {
    std::vector<BYTE> bytes(32790, 'x');
    RecordingDisplayer sink;
    Dumper(&sink).Dump(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), 0);
    EXPECT_NE(sink.text.find(u"\r\n32780    "), std::u16string::npos);
    EXPECT_EQ(sink.text.find(u"-32"), std::u16string::npos);
}

TEST(DisplayerTest, ReplaceModeEnabledFlagAndNumbers) {
    RecordingDisplayer sink;
    sink.WriteText(u"one", true);
    EXPECT_FALSE(sink.SetReplaceMode(true));
    sink.WriteText(u"two", true);
    EXPECT_TRUE(sink.SetReplaceMode(false));
    EXPECT_EQ(sink.text, u"one\r\n<clear>two");
    sink.text.clear();
    EXPECT_TRUE(sink.SetEnabled(false));
    sink.WriteText(u"hidden", true);
    sink.WriteNumber(5, 0);
    sink.WriteChar(u'!');
    EXPECT_EQ(sink.text, u"!");
    sink.SetEnabled(true);
    sink.WriteNumber(-42, 0);
    EXPECT_EQ(sink.text, u"!-42\r\n");
    sink.text.clear();
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(sink.WriteLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_GT(sink.text.size(), 2u);
    EXPECT_EQ(sink.text.substr(sink.text.size() - 2), u"\r\n");
}

TEST(DisplayerTest, DelayPacesWritesOnTheProcessClock) {
    PlatformSetProcessClockRate(1000);
    RecordingDisplayer sink;
    EXPECT_EQ(sink.SetDelay(15), 0);
    const LONG before = ProcessClock();
    sink.WriteText(u"first", false);
    sink.WriteText(u"second", false);
    ASSERT_EQ(sink.stamps.size(), 2u);
    // The first write does not wait (1000 times real time: well under 1.5 s).
    EXPECT_LT(sink.stamps[0] - before, 1500);
    EXPECT_GE(sink.stamps[1] - sink.stamps[0], 1500);
}

TEST(DisplayerTest, DialogStaticShowsOnlyTheLastRawWrite) {
    HWND dialog = CreateWindowExW(0, u"#32770", u"Status", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND status = CreateWindowExW(0, u"Static", u"", WS_CHILD, 0, 0, 150, 20, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
    ASSERT_NE(status, nullptr);
    WCHAR shown[64];
    DialogStaticDisplayer plain(dialog, 1001);
    plain.WriteText(u"Dialling", true);
    GetWindowTextW(status, shown, 64);
    EXPECT_EQ(std::u16string(shown), u"\r\n");
    plain.SetReplaceMode(true);
    plain.WriteText(u"Connected", true);
    GetWindowTextW(status, shown, 64);
    EXPECT_EQ(std::u16string(shown), u"Connected");
    // Id 0 or a missing child: nothing to write to.
    DialogStaticDisplayer none(dialog, 0);
    none.WriteText(u"lost", false);
    DialogStaticDisplayer missing(dialog, 77);
    missing.WriteText(u"lost", false);
    GetWindowTextW(status, shown, 64);
    EXPECT_EQ(std::u16string(shown), u"Connected");
    DestroyWindow(dialog);
}

TEST(DisplayerTest, FileDisplayerWritesUtf16WithoutMarkAndTruncates) {
    FileDisplayer file;
    file.WriteText(u"before open", true);  // nothing without a file
    ASSERT_NE(file.Open("C:\\LineTrace.txt"), nullptr);
    file.WriteText(u"old text that is long", true);
    ASSERT_NE(file.Open("C:\\LineTrace.txt"), nullptr);
    file.WriteText(u"A\u00e9", true);
    file.WriteChar(u'!');
    const std::string path = std::string(std::getenv("KQ_MACHINE_ROOT")) + "/drive_c/LineTrace.txt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("A\0\xe9\0\r\0\n\0!\0", 10));
    EXPECT_EQ(file.Open("Q:\\missing\\folder\\x.txt"), nullptr);
}

TEST(TimerTest, CountsOnTheProcessClock) {
    PlatformSetProcessClockRate(0);
    Timer timer;
    PlatformAdvanceProcessClock(1234);
    EXPECT_EQ(timer.ElapsedHundredths(), 123);
    EXPECT_EQ(timer.ElapsedSeconds(), 1);
    PlatformAdvanceProcessClock(120000);
    EXPECT_EQ(timer.ElapsedMinutes(), 2);
    EXPECT_EQ(timer.Restart(), ProcessClock());
    EXPECT_EQ(timer.ElapsedSeconds(), 0);
}

}  // namespace

}  // namespace displayer_test
