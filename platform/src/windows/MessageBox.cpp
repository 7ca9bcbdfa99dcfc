// Message boxes and beeps: recorded and answered at once, never shown (a
// child's scripted answer may wait for a file first).
#include <chrono>
#include <deque>
#include <mutex>
#include <cstdio>
#include <string>
#include <thread>
#include "platform/src/files/PathText.h"
#include "platform/src/windows/MessageBoxAnswers.h"
#include "platform/system/PlatformRecords.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"

namespace {

// Answers message boxes without showing them and keeps boxes, beeps and tones in one process-wide
// Sink for later inspection. MessageBoxW takes the next queued answer, or else the box's default
// button, and writes the outcome to the records as well as to the Sink. The queries return copies
// and the reset empties the Sink, all under its one lock. That lock is let go only while an answer
// waits for its file. This limit applies to each record list by itself: entry 1001 pushes out the
// oldest.
constexpr size_t kKeptRecords = 1000;

struct Sink {
    std::mutex lock;
    std::deque<PlatformMessageBoxRecord> boxes;
    std::deque<UINT> beeps;
    std::deque<PlatformBeepRecord> tones;
    struct Answer {
        int button;
        std::u16string after;  // a file waited for first; empty: none
    };
    // First in, first out: each valid box uses up one entry. The record limit does not apply here.
    std::deque<Answer> answers;
};

Sink& GetSink() {
    // Never deleted, so code that runs while the process exits can still use it.
    static Sink* sink = new Sink;
    return *sink;
}

// The buttons of a box, left to right, without Help; empty for an unknown set.
std::vector<int> Buttons(UINT type) {
    // The mask removes icon, default and modality bits: MB_YESNO | MB_ICONQUESTION is 0x24 and
    // leaves 4, MB_YESNO. The order of each list matters, since MessageBoxW picks the default by
    // index.
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {};
    }
}

std::u16string Ascii(const char* format, unsigned number) {
    // The formatted text must fit in 15 characters, because snprintf returns the full length even
    // when it cuts the text. "0x%08X" needs 10 and "%d" at most 11.
    char text[16];
    const int length = std::snprintf(text, sizeof text, format, number);
    return std::u16string(text, text + (length > 0 ? length : 0));
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    // Both checks come before the Sink is touched, so a refused call is not recorded and leaves
    // the queued answers for the next box.
    if (owner != nullptr && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::vector<int> buttons = Buttons(type);
    if (buttons.empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    // A default that points past the buttons (or at Help) falls back to the first.
    size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON2 is 0x100, which shifts to index 1: with MB_YESNO that is IDNO. MB_DEFBUTTON3
    // gives index 2, past the two buttons, so IDYES is taken.
    int answer = defaultIndex < buttons.size() ? buttons[defaultIndex] : buttons.front();
    Sink& sink = GetSink();
    std::unique_lock<std::mutex> guard(sink.lock);
    if (!sink.answers.empty()) {
        const Sink::Answer queued = sink.answers.front();
        // Taken off before the wait, so a box on another thread meanwhile gets the next answer and
        // not this one.
        sink.answers.pop_front();
        answer = queued.button;
        if (!queued.after.empty()) {
            // Other threads can go on recording and queueing while this box waits.
            guard.unlock();
            // Looks for the file every 50 ms, for at most 200 sleeps; after that the box answers
            // even without the file.
            for (int waited = 0; waited < kqplatform::kAnswerWaitMilliseconds &&
                                 GetFileAttributesW(queued.after.c_str()) == INVALID_FILE_ATTRIBUTES;
                 waited += 50)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            guard.lock();
        }
    }
    // Built after the wait, when the answer is final. A null caption becomes "Error", as on
    // Windows, and a null text becomes empty.
    PlatformMessageBoxRecord record{owner, caption ? std::u16string(caption) : std::u16string(u"Error"),
                                    text ? std::u16string(text) : std::u16string(), type, answer};
    PlatformAppendRecord("message-boxes", {record.caption, record.text, Ascii("0x%08X", type), Ascii("%d", answer)});
    // Nobody sees a program's boxes: its standard error gets each as one line.
    if (PlatformRecordsToMachineRoot()) {
        std::u16string line;
        // Each run of blanks and line breaks becomes one space, so "a\r\n\r\n b" prints as "a b"
        // and the box stays on one line.
        for (char16_t c : record.caption + u": " + record.text) {
            const bool blank = c == u'\r' || c == u'\n' || c == u'\t' || c == u' ';
            if (!blank) line += c;
            else if (!line.empty() && line.back() != u' ') line += u' ';
        }
        std::fprintf(stderr, "%s\n", kqplatform::NarrowPath(line).c_str());
    }
    // The move leaves record without its texts, so this has to come after the other uses of it.
    sink.boxes.push_back(std::move(record));
    if (sink.boxes.size() > kKeptRecords) sink.boxes.pop_front();
    return answer;
}

int MessageBoxExW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, WORD) {
    // The language argument is ignored.
    return MessageBoxW(owner, text, caption, type);
}

BOOL MessageBeep(UINT type) {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    sink.beeps.push_back(type);
    if (sink.beeps.size() > kKeptRecords) sink.beeps.pop_front();
    return TRUE;
}

BOOL Beep(DWORD frequency, DWORD duration) {
    // The same range as on Windows; a frequency outside it fails and is not recorded. A valid call
    // returns at once instead of lasting for the duration.
    if (frequency < 37 || frequency > 32767) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    sink.tones.push_back({frequency, duration});
    if (sink.tones.size() > kKeptRecords) sink.tones.pop_front();
    return TRUE;
}

std::vector<PlatformMessageBoxRecord> PlatformMessageBoxRecords() {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    return std::vector<PlatformMessageBoxRecord>(sink.boxes.begin(), sink.boxes.end());
}

std::vector<UINT> PlatformMessageBeeps() {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    return std::vector<UINT>(sink.beeps.begin(), sink.beeps.end());
}

std::vector<PlatformBeepRecord> PlatformBeeps() {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    return std::vector<PlatformBeepRecord>(sink.tones.begin(), sink.tones.end());
}

// An empty file name means that the answer is given without waiting.
void PlatformQueueMessageBoxAnswer(int answer) { kqplatform::QueueMessageBoxAnswerAfter(answer, std::u16string()); }

void kqplatform::QueueMessageBoxAnswerAfter(int answer, const std::u16string& file) {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    sink.answers.push_back(Sink::Answer{answer, file});
}

void PlatformResetMessageBoxes() {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> guard(sink.lock);
    sink.boxes.clear();
    sink.beeps.clear();
    sink.tones.clear();
    // Unused answers go too, so they cannot reach a later box. A box that is already waiting for
    // its file has taken its answer and still adds its record after the reset.
    sink.answers.clear();
}
