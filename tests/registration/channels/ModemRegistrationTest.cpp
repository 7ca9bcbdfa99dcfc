// The modem registration against the pty peer: the call, the X.25 logon,
// the exchange with the service and its commands, the refusals, failures
// and cancels, the trace file and what it keeps out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinResource.h"
#include "platform/network/WinTapi.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/ComLineMgr.h"
#include "registration/channels/CommDevice.h"
#include "registration/channels/Displayer.h"
#include "registration/channels/Packet.h"
#include "registration/channels/StatusDialog.h"
#include "registration/channels/TransferPump.h"
#include "tests/registration/channels/ModemPeers.h"
#include "tests/registration/WizardScripts.h"

namespace modem_registration_test {

namespace {

using kqtest::ParsedWizard;

// The events the wizard performs.
class EventLog : public Attachment {
public:
    bool Execute(Attachable*, int event) override {
        events.push_back(event);
        return true;
    }
    Attachment* CreateNamed(const PmString&) override { return nullptr; }
    void Parse(PmStrStream&) override {}
    std::vector<int> events;
};

std::u16string ModemWizardScript() {
    return u">LIST modems\r\n"
           u">WIND -REG 0 0 440 340 0 Test registration\r\n"
           u">SETHEADER PROD Zen Printer\r\n"
           u">SETHEADER MFGR Zelor\r\n"
           u">MODEMPAGE -MDP 0 0 440 310 1 Modem\r\n"
           u">GROUP ;MTH 20 20 150 30 1070 0x4\r\n"
           u"  >RADIOBUTTON ;MDR 0 0 140 22 1072 0 0 Modem\r\n"
           u">ENDGROUP\r\n"
           u">EDIT FNAM 20 60 200 22 _\r\n"
           u">CAPTION -HDX 20 90 200 22 Hidden by the service\r\n"
           u">CAPTION -SHX 20 120 200 22 Shown by the service\r\n"
           u">COMBO modems _MDM 20 150 250 120 300 0 4 _\r\n"
           u">PAGE -P01 0 0 440 310 1 Thanks\r\n"
           u">PAGE -P02 0 0 440 310 1 Later\r\n"
           u">END\r\n";
}

// Every distinct text of the status window's line, and its pictures.
struct StatusWatch {
    std::vector<std::u16string> texts;
    std::vector<int> shots;
    std::function<void()> onTick;
    int count = 0;
    bool capture = false;
    std::string prefix = "modem-status-";
};
StatusWatch& Watch() {
    static StatusWatch watch;
    return watch;
}

void CALLBACK WatchStatus(HWND, UINT, UINT_PTR, DWORD) {
    StatusWatch& watch = Watch();
    if (HWND status = FindWindowW(nullptr, u"Status")) {
        WCHAR text[256] = {};
        GetDlgItemTextW(status, StatusDialog::kStatusLine, text, 256);
        if (text[0] != 0 && (watch.texts.empty() || watch.texts.back() != text)) {
            watch.texts.push_back(text);
            if (watch.capture && watch.count < 8) {
                const std::filesystem::path folder = kqtest::TestScreenshotFolder();
                if (!folder.empty()) {
                    std::error_code ignored;
                    std::filesystem::create_directories(folder, ignored);
                    PlatformCaptureWindow(
                        status, kqtest::WidePath(folder / (watch.prefix + std::to_string(++watch.count) + ".png")).c_str());
                }
            }
        }
    }
    if (watch.onTick) watch.onTick();
}

// The wizard's trace: the modem line's status texts go there too.
class TraceRecorder : public TextDisplayer {
public:
    void WriteRaw(const WCHAR* text, int length) override { kept.append(text, static_cast<size_t>(length)); }
    std::u16string kept;
};
TraceRecorder& Traced() {
    static TraceRecorder recorder;
    return recorder;
}

bool Saw(const std::u16string& text) {
    for (const std::u16string& seen : Watch().texts)
        if (seen.find(text) != std::u16string::npos) return true;
    return Traced().kept.find(text) != std::u16string::npos;
}

// The X.25 dialogue of resource 803: entries 2 and 3 stored scrambled.
std::u16string Dialogue() {
    WCHAR second[] = u"s3cret", third[] = u"pa55w0rd";
    UnscrambleText(second);
    UnscrambleText(third);
    const std::u16string entries[19] = {u"NUIUSER", second,       third,  u"SET 1:0", u"SET 2:0", u"SET 3:0", u"",
                                        u"",        u"C 31102",   u"...", u"",        u"",        u"",        u"",
                                        u"NUI?",    u"PASSWORD?", u"COM", u"OK",      u""};
    std::u16string text;
    for (int i = 0; i < 19; ++i) text += (i ? u"\n" : u"") + entries[i];
    return text;
}

const char kX25[] = "{\"dots\": \"...\", \"logon\": \"NUI?\\r\\n\", \"nui\": \"NUIUSER s3cret\\r\", "
                    "\"next\": \"PASSWORD?\\r\\n\", \"secret\": \"pa55w0rd\", \"more\": \"OK\\r\\n\", "
                    "\"later\": [\"SET 1:0\", \"SET 2:0\", \"SET 3:0\", \"C 31102\"], \"connected\": \"COM\\r\\n\"";

const char kAnswer[] = "{\"do\": \"send\", \"records\": [[\"SETF\", \"FNAM\", [], \"Bob\"], [\"HIDF\", \"-HDX\", [], \"\"], "
                       "[\"SHOF\", \"-HDX\", [], \"\"], [\"QQQQ\", \"FNAM\", [], \"Nobody\"], [\"SETF\", \"FNAM\", [], \"Carl\"], "
                       "[\"HIDF\", \"-SHX\", [], \"\"], [\"TCMD\", \"????\", [], \">SETHEADER RCVD yes\\r\\n\"]]}";

std::string Exchange(const std::string& answer = kAnswer) {
    // The service's start comes once the caller's flush of the line is over, and
    // again while the caller stays silent (a fast caller may have flushed it).
    return "[{\"do\": \"silence\", \"seconds\": 0.6}, {\"do\": \"nak\", \"repeats\": 10}, {\"do\": \"recv\", \"single\": true}, {\"do\": \"recv\"}, {\"do\": \"recv\"}, " + answer + "]";
}

class ModemRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pty.Ok());
        TransferCancelFlag() = 0;
        PlatformSetProcessClockRate(20);
        PlatformResetMessageBoxes();
        kqtest::SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}}, m_pty.Tty());
        PlatformUnregisterStringResources(Module());
        Watch() = StatusWatch{};
        Traced().kept.clear();
        m_savedTrace = gTraceDisplayer;
        gTraceDisplayer = &Traced();
        m_timer = SetTimer(nullptr, 0, 10, &WatchStatus);
    }
    void TearDown() override {
        KillTimer(nullptr, m_timer);
        gTraceDisplayer = m_savedTrace;
        Watch() = StatusWatch{};
        PlatformSetProcessClockRate(1);
        TransferCancelFlag() = 0;
        PlatformUnregisterStringResources(Module());
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
    }
    static HINSTANCE Module() {
        HINSTANCE module = AfxGetResourceHandle();
        return module != nullptr ? module : GetModuleHandleW(nullptr);
    }
    std::string Peer(const std::string& dial, const std::string& steps, const std::string& x25 = "") {
        return "{\"max_seconds\": 25, \"modem\": {\"dial\": \"" + dial + "\"}, " + (x25.empty() ? "" : "\"x25\": " + x25 + ", ") +
               "\"steps\": " + steps + "}";
    }
    // The wizard on its modem page, the modem chosen, the page collected
    // and the fields given.
    void Prepare(ParsedWizard& w, const std::vector<std::pair<const char*, const char16_t*>>& fields) {
        static_cast<PmWind*>(w.wizard)->Attach(&m_events, kEventRegistrationFailed | kEventRegistrationSent);
        w.wizard->ShowWizard(0);
        w.Element(";MTH")->SetValue(u";MDR");
        w.wizard->CollectPage(false);
        for (const auto& field : fields) w.wizard->GetListByNumber(0).SetValue(FieldTag(field.first), PmString(field.second));
    }
    kqtest::PtyPair m_pty;
    EventLog m_events;  // outlives the wizards
    UINT_PTR m_timer = 0;
    TextDisplayer* m_savedTrace = nullptr;
};

TEST_F(ModemRegistrationTest, ARegistrationEndToEnd) {
    kqtest::ModemPeer peer(m_pty, Peer("CONNECT 2400", Exchange()));
    ASSERT_TRUE(peer.Started());
    ParsedWizard w(ModemWizardScript());
    Prepare(w, {{"FNAM", u"Ann"}, {"LNAM", u"Lee"}, {"_CAL", u"5551234"}, {"dlpr", u"8"}});
    Watch().capture = true;
    EXPECT_TRUE(w.wizard->Register(PmString(u";MDR")));
    EXPECT_EQ(peer.Count("\"ATDT85551234\""), 1) << peer.Log();
    EXPECT_EQ(peer.Count("\"x25\""), 0) << "seven digits: no X.25 logon";
    EXPECT_EQ(peer.Count("\"fields\": {\"TYPE\": \"Register\"}, \"attempt\": 0, \"sequence\": 2"), 1) << peer.Log();
    EXPECT_EQ(peer.Count("\"MFGR\": \"ZELR\""), 2) << "the product packet, and the fields" << peer.Log();
    EXPECT_EQ(peer.Count("\"sequence\": 1"), 1) << "the product packet is its own object's first" << peer.Log();
    std::string fields;
    for (const std::string& line : peer.Events())
        if (line.find("\"sequence\": 3") != std::string::npos) fields = line;
    EXPECT_NE(fields.find("\"FNAM\": \"Ann\""), std::string::npos) << peer.Log();
    EXPECT_NE(fields.find("\"CmDv\": \"Zen Data Modem\""), std::string::npos);
    EXPECT_NE(fields.find("\"dlpr\": \"8\""), std::string::npos);
    EXPECT_EQ(fields.find("\"_CAL\""), std::string::npos);
    EXPECT_EQ(fields.find("\"_MDM\""), std::string::npos);
    // The record went through the packet form first, each field traced
    // with its value masked.
    EXPECT_NE(Traced().kept.find(u"< LNAM >  ***"), std::u16string::npos) << "the read-back is traced";
    EXPECT_EQ(Traced().kept.find(u"Lee"), std::u16string::npos) << "no value in the clear";
    // The answer's commands, in order: the last SETF wins, the caption
    // hidden and shown again, the unknown one ignored.
    EXPECT_EQ(w.Value("FNAM"), u"Carl");
    EXPECT_TRUE(GetWindowLongPtrW(w.Element("-HDX")->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(w.Element("-SHX")->GetHwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(w.Header("RCVD"), PmString(u"yes"));
    EXPECT_EQ(w.wizard->GetStatusLetter(), 'M');
    EXPECT_EQ(m_events.events, std::vector<int>{kEventRegistrationSent});
    EXPECT_TRUE(Saw(u"Checking for modem."));
    EXPECT_TRUE(Saw(u"Sending your information."));
    // The status line itself shows the call's states, one text at a time.
    for (const char16_t* shown : {u"Connected.", u"Sending product information.", u"Sending your information."})
        EXPECT_TRUE(std::find(Watch().texts.begin(), Watch().texts.end(), shown) != Watch().texts.end()) << kqtest::N(shown);
    for (const std::u16string& shown : Watch().texts)
        EXPECT_NE(shown.find_first_not_of(u" \r\n"), std::u16string::npos) << "a blank status line";
    EXPECT_TRUE(IsWindowEnabled(w.wizard->GetHwnd()));
}

TEST_F(ModemRegistrationTest, ASecondExchangeOrdersAndAnAnswerWithoutRecordsDoesNothing) {
    const std::string empty = "{\"do\": \"send\", \"records\": []}";
    kqtest::ModemPeer peer(m_pty, Peer("CONNECT 2400", Exchange(empty) .substr(0, Exchange(empty).size() - 1) +
                                                           ", {\"do\": \"silence\", \"seconds\": 0.2}]"));
    ASSERT_TRUE(peer.Started());
    ParsedWizard w(ModemWizardScript());
    Prepare(w, {{"FNAM", u"Ann"}, {"_CAL", u"5551234"}});
    EXPECT_TRUE(w.wizard->Register(PmString(u";MDR")));
    EXPECT_EQ(w.Value("FNAM"), u"") << "nothing executed";
    EXPECT_EQ(w.wizard->GetStatusLetter(), 'M');
    // The second call: a new peer on a new line.
    kqtest::PtyPair second;
    ASSERT_TRUE(second.Ok());
    kqtest::SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}}, second.Tty());
    kqtest::ModemPeer again(second, Peer("CONNECT 2400", Exchange(empty)));
    ASSERT_TRUE(again.Started());
    EXPECT_TRUE(w.wizard->Register(PmString(u";MDR")));
    EXPECT_EQ(again.Count("{\"TYPE\": \"Order\"}"), 1) << again.Log();
}

TEST_F(ModemRegistrationTest, NumbersAndTheX25Network) {
    ParsedWizard w(ModemWizardScript());
    w.wizard->SetModemNumbers(PmString(u"5550000"), PmString(u"4045550100"));
    const struct {
        const char16_t* number;
        bool x25;
    } cases[] = {{u"5551234", false},       {u"555-12345", true},       {u"1-800-555-1234", false},
                 {u"18885551234", false},   {u"0201234567", true},      {u"1 (404) 555-0100", false},
                 {u"+44 20 7946 0000", true}, {u"", false}};
    for (const auto& c : cases) EXPECT_EQ(w.wizard->NeedsX25Logon(PmString(c.number)), c.x25) << kqtest::N(c.number);
}

TEST_F(ModemRegistrationTest, ALongerNumberLogsOnToTheX25NetworkFirst) {
    PlatformRegisterStringResource(Module(), 803, Dialogue().c_str());
    kqtest::ModemPeer peer(m_pty, Peer("CONNECT 2400", Exchange(), std::string(kX25) + "}"));
    ASSERT_TRUE(peer.Started());
    ParsedWizard w(ModemWizardScript());
    Prepare(w, {{"FNAM", u"LINETRACE"}, {"LNAM", u"Privately"}, {"_CAL", u"0201234567"}});
    EXPECT_TRUE(w.wizard->Register(PmString(u";MDR"))) << peer.Log();
    EXPECT_EQ(peer.Count("\"got\": \"NUIUSER s3cret\\r\""), 1) << peer.Log();
    EXPECT_EQ(peer.Count("\"prompted\": \"connected\""), 1);
    EXPECT_EQ(peer.Count("\"sequence\": 3"), 1);
    EXPECT_EQ(PlatformMessageBeeps(), std::vector<UINT>{1});

    // The trace file: the line's form, without the identification or a value.
    WCHAR folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::u16string path = std::u16string(folder) + u"\\LineTrace.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string raw;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) raw.append(buffer, got);
    CloseHandle(file);
    DeleteFileW(path.c_str());
    std::u16string trace;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        trace += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8));
    ASSERT_FALSE(trace.empty());
    for (const char16_t* secret : {u"NUIUSER", u"s3cret", u"pa55w0rd", u"Privately", u"Register", u"PLVQ"})
        EXPECT_EQ(trace.find(secret), std::u16string::npos) << kqtest::N(secret);
    EXPECT_NE(trace.find(u"Starting X25 logon"), std::u16string::npos);
    EXPECT_NE(trace.find(u"Got the indirect string (803,1)=******* of len 7"), std::u16string::npos);
    EXPECT_NE(trace.find(u"Sending your information."), std::u16string::npos);
    EXPECT_NE(trace.find(u"\r\nSent "), std::u16string::npos);
    EXPECT_NE(trace.find(u"*****"), std::u16string::npos);
    EXPECT_NE(trace.find(u" 54 59"), std::u16string::npos) << "the tag TYPE is kept";
}

TEST_F(ModemRegistrationTest, AMissingX25PromptFailsTheLogon) {
    const struct {
        const char* omit;
        bool dialogue;
    } cases[] = {{"logon", true}, {"connected", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.omit) + (c.dialogue ? "" : " no dialogue"));
        PlatformUnregisterStringResources(Module());
        if (c.dialogue) PlatformRegisterStringResource(Module(), 803, Dialogue().c_str());
        kqtest::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        kqtest::SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}}, pty.Tty());
        kqtest::ModemPeer peer(pty, Peer("CONNECT 2400", Exchange(), std::string(kX25) + ", \"omit\": \"" + c.omit + "\"}"));
        ASSERT_TRUE(peer.Started());
        Watch().texts.clear();
        Traced().kept.clear();
        m_events.events.clear();
        PlatformResetMessageBoxes();
        ParsedWizard w(ModemWizardScript());
        Prepare(w, {{"FNAM", u"Ann"}, {"_CAL", u"0201234567"}});
        EXPECT_FALSE(w.wizard->Register(PmString(u";MDR")));
        EXPECT_TRUE(Saw(u"X25"));
        EXPECT_TRUE(Saw(u"X25 Connection failed."));
        EXPECT_TRUE(m_events.events.empty());
        EXPECT_EQ(peer.Count("\"type\": \"D\""), 0) << "nothing of the user's was sent";
        // A missing dialogue is no message box of its own: the one box is
        // the failure's.
        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"X25 Connection failed.");
    }
}

TEST_F(ModemRegistrationTest, RefusedFailedAndCancelledCalls) {
    struct Case {
        const char* name;
        const char* dial;
        std::string steps;
        std::vector<std::pair<const char*, const char16_t*>> fields;
        const char16_t* seen;
        std::vector<int> events;
        int dialled;
        bool cancel;
    };
    const std::vector<Case> cases = {
        {"busy", "BUSY", "[]", {{"_CAL", u"5551234"}}, u"Connection failed.", {kEventRegistrationFailed}, 1, false},
        {"no answer", "NO ANSWER", "[]", {{"_CAL", u"5551234"}}, u"Disconnected: No answer.", {kEventRegistrationFailed}, 1, false},
        {"no line", "CONNECT 2400", "[]", {{"_CAL", u"5551234"}},
         u"There is no line available. Make sure it is not in use or check modem settings.", {kEventRegistrationFailed}, 0, false},
        {"cancel while dialling", "silent", "[]", {{"_CAL", u"5551234"}}, u"Connection Cancelled.", {}, 1, true},
        {"bad checksums", "CONNECT 2400",
         Exchange("{\"do\": \"send\", \"badsum\": 6, \"records\": [[\"SETF\", \"FNAM\", [], \"Bob\"]]}"),
         {{"_CAL", u"5551234"}}, u"Connection failed.", {kEventRegistrationFailed}, 1, false},
        {"cancel during the exchange", "CONNECT 2400", "[{\"do\": \"silence\", \"seconds\": 0.6}, {\"do\": \"nak\"}, {\"do\": \"silence\", \"seconds\": 20}]",
         {{"_CAL", u"5551234"}}, u"Connection cancelled.", {}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kqtest::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        kqtest::SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}}, pty.Tty());
        kqtest::ModemPeer peer(pty, Peer(c.dial, c.steps));
        ASSERT_TRUE(peer.Started());
        Watch().texts.clear();
        Traced().kept.clear();
        m_events.events.clear();
        TransferCancelFlag() = 0;
        Watch().onTick = [&] {
            if (c.cancel && (peer.Count("\"ATDT") > 0 && (std::string(c.dial) == "silent" || peer.Count("\"nak\"") > 0)))
                TransferCancelFlag() = 1;
        };
        ParsedWizard w(ModemWizardScript());
        Prepare(w, c.fields);
        // No modem chosen: an empty "_MDM".
        if (c.dialled == 0) w.wizard->GetListByNumber(3).SetValue(FieldTag("_MDM"), PmString());
        EXPECT_FALSE(w.wizard->Register(PmString(u";MDR")));
        Watch().onTick = nullptr;
        EXPECT_TRUE(Saw(c.seen)) << kqtest::N(Watch().texts.empty() ? u"" : Watch().texts.back().c_str());
        EXPECT_EQ(m_events.events, c.events);
        EXPECT_EQ(peer.Count("\"ATDT5551234\""), c.dialled) << peer.Log();
        EXPECT_EQ(w.wizard->GetStatusLetter(), 'F');
        EXPECT_TRUE(IsWindowEnabled(w.wizard->GetHwnd()));
    }
}

// The far end hangs up after CONNECT and the modem says "NO CARRIER" while
// the exchange waits for an answer: the exchange ends on that report, not
// after the waits of a silent line run out.
TEST_F(ModemRegistrationTest, ALineThatDropsAfterConnectEndsTheExchangeAtOnce) {
    kqtest::ModemPeer peer(m_pty, Peer("CONNECT 2400", "[{\"do\": \"silence\", \"seconds\": 0.6}, {\"do\": \"nak\", "
                                                       "\"repeats\": 10}, {\"do\": \"recv\", \"single\": true}, "
                                                       "{\"do\": \"no_carrier\", \"stay\": 20}]"));
    ASSERT_TRUE(peer.Started());
    ParsedWizard w(ModemWizardScript());
    Prepare(w, {{"_CAL", u"5551234"}});
    EXPECT_FALSE(w.wizard->Register(PmString(u";MDR")));
    EXPECT_TRUE(Saw(u"Connection failed."));
    EXPECT_EQ(m_events.events, std::vector<int>{kEventRegistrationFailed});
    EXPECT_EQ(peer.Count("{\"event\": \"no_carrier\"}"), 1) << peer.Log();
    EXPECT_EQ(peer.Count("{\"event\": \"line_released\"}"), 0) << "the line was still silent";
    // Once the first packet was sent, no wait ran out its time.
    const std::u16string& trace = Traced().kept;
    const size_t sent = trace.find(u"Sending ");
    ASSERT_NE(sent, std::u16string::npos);
    EXPECT_EQ(trace.find(u"only got -999", sent), std::u16string::npos) << "a wait ran out after the drop";
    EXPECT_NE(trace.find(u"NO CARRIER", sent), std::u16string::npos);
    EXPECT_TRUE(IsWindowEnabled(w.wizard->GetHwnd()));
}

// The monotonic seconds ("t") of the first peer event holding text; -1 for none.
double PeerStamp(const kqtest::ModemPeer& peer, const std::string& text) {
    for (const std::string& line : peer.Events()) {
        if (line.find(text) == std::string::npos) continue;
        const size_t at = line.find("\"t\": ");
        if (at != std::string::npos) return std::strtod(line.c_str() + at + 5, nullptr);
    }
    return -1;
}

double MonotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A modem that lies about the call in each way it can: the registration
// ends within the line's own bound of the modem's result (the process
// clock's seconds: one connect wait for a silent line, else only the paced
// status texts and the failure's pause), shows each call state on the
// status line in order and tells the user the line's reason.
TEST_F(ModemRegistrationTest, ALyingModemIsNoticedAtItsResultAndTheUserIsToldWhy) {
    constexpr unsigned kRate = 5;
    PlatformSetProcessClockRate(kRate);
    struct Case {
        const char* name;
        std::string modem;        // the peer's "modem" settings
        const char* result;       // the peer's event the bound counts from
        bool connected;
        const char16_t* reason;   // the line's reason, on the status line and in the box
        double boundSeconds;      // process seconds from the result to the end
    };
    const Case cases[] = {
        {"NO CARRIER after CONNECT, the line kept open", "{\"dial\": \"CONNECT 9600\", \"then\": \"NO CARRIER\"}",
         "\"text\": \"NO CARRIER\"", true, u"Remote party disconnected.", 12},
        {"busy", "{\"dial\": \"BUSY\"}", "\"text\": \"BUSY\"", false, u"Disconnected: Busy.", 12},
        {"no dial tone", "{\"dial\": \"NO DIALTONE\"}", "\"text\": \"NO DIALTONE\"", false,
         u"Disconnected: No dial tone.", 12},
        {"a silent line", "{\"dial\": \"silent\"}", "\"text\": \"ATDT", false, u"Disconnected: No answer.",
         ComLineMgr::kConnectWaitMs / 1000 + 12},
        {"the line closed after CONNECT", "{\"dial\": \"CONNECT 9600\", \"hangup_after\": 0.05}",
         "\"event\": \"hangup\"", true, u"Remote party disconnected.", 12},
        {"the line closed while dialling", "{\"dial\": \"hangup\"}", "\"event\": \"hangup\"", false,
         u"Disconnected: Unavailable.", 12},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kqtest::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        kqtest::SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}}, pty.Tty());
        kqtest::ModemPeer peer(pty, "{\"max_seconds\": 40, \"modem\": " + c.modem + ", \"steps\": []}");
        ASSERT_TRUE(peer.Started());
        Watch() = StatusWatch{};
        Watch().capture = true;
        Watch().prefix = "lying-" + std::to_string(++index) + "-";
        Traced().kept.clear();
        m_events.events.clear();
        PlatformResetMessageBoxes();
        ParsedWizard w(ModemWizardScript());
        Prepare(w, {{"_CAL", u"5551234"}});
        EXPECT_FALSE(w.wizard->Register(PmString(u";MDR")));
        const double ended = MonotonicSeconds();
        const double result = PeerStamp(peer, c.result);
        ASSERT_GE(result, 0) << peer.Log();
        EXPECT_LE((ended - result) * kRate, c.boundSeconds) << "process seconds from the modem's result to the end";

        // Every call state on the status line, in order, from the trace
        // that keeps each text shown.
        std::vector<std::u16string> states = {u"Checking for modem.", u"Dialing call.", u"Call is proceeding."};
        if (c.connected) states.push_back(u"Connected.");
        states.push_back(c.reason);
        states.push_back(u"Connection failed.");
        size_t at = 0;
        for (const std::u16string& state : states) {
            const size_t found = Traced().kept.find(state, at);
            EXPECT_NE(found, std::u16string::npos) << kqtest::N(state.c_str()) << " in order";
            if (found != std::u16string::npos) at = found + state.size();
        }
        for (const std::u16string& shown : Watch().texts)
            EXPECT_NE(shown.find_first_not_of(u" \r\n"), std::u16string::npos) << "a blank status line";
        // No wait of the exchange ran out its time after the line was gone.
        EXPECT_EQ(Traced().kept.find(u"In ReceivePacket only got"), std::u16string::npos);

        const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::u16string(c.reason) + u"\nConnection failed.");
        WCHAR title[64] = {};
        GetWindowTextW(w.wizard->GetHwnd(), title, 64);
        EXPECT_EQ(boxes[0].caption, std::u16string(title));
        EXPECT_EQ(boxes[0].owner, w.wizard->GetHwnd());
        EXPECT_EQ(m_events.events, std::vector<int>{kEventRegistrationFailed});
        EXPECT_EQ(w.wizard->GetStatusLetter(), 'F');
        EXPECT_TRUE(IsWindowEnabled(w.wizard->GetHwnd()));
    }
}

TEST_F(ModemRegistrationTest, APrefixMakingNineOneOneIsRefused) {
    kqtest::ModemPeer peer(m_pty, Peer("CONNECT 2400", "[]"));
    ASSERT_TRUE(peer.Started());
    ParsedWizard w(ModemWizardScript());
    Prepare(w, {{"_CAL", u"1155501234"}, {"dlpr", u"9"}});
    EXPECT_FALSE(w.wizard->Register(PmString(u";MDR")));
    const auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"911 is not a valid dialing prefix.");
    EXPECT_TRUE(boxes[0].type & MB_ICONERROR);
    EXPECT_TRUE(m_events.events.empty());
    EXPECT_EQ(peer.Count("\"command\""), 0) << "nothing dialled";
}

// A completed exchange whose answer moved the wizard counts as not sent for
// the caller, but offers no backup method: it was sent.
TEST_F(ModemRegistrationTest, NoBackupMethodAfterACompletedExchange) {
    kqtest::ModemPeer peer(m_pty, Peer("CONNECT 2400", Exchange("{\"do\": \"send\", \"records\": [[\"NSCR\", \"????\", [], \"\"]]}")));
    ASSERT_TRUE(peer.Started());
    ParsedWizard w(ModemWizardScript());
    w.wizard->SetBackupMethod(PmString(u";EMR"));
    Prepare(w, {{"_CAL", u"5551234"}, {";MTH", u";MDR"}});
    int offers = 0;
    PlatformScriptedUser user([&] {
        if (HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Registration Failed", -1, 3000)) {
            ++offers;
            PlatformClick(GetDlgItem(dialog, IDCANCEL));
        }
    });
    EXPECT_FALSE(w.wizard->Register(PmString())) << peer.Log();
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(offers, 0) << "no backup method";
    EXPECT_EQ(w.wizard->GetPageChangedByServer(), 1);
    EXPECT_EQ(w.wizard->GetCurrentPage(), 1);
    EXPECT_EQ(w.wizard->GetStatusLetter(), 'M');
    EXPECT_TRUE(PlatformMessageBoxRecords().empty());
}

TEST(ModemTraceMaskTest, FieldValuesAreStarsTheFormStays) {
    FieldList fields;
    fields.SetValue(FieldTag("FNAM"), PmString(u"Ann"));
    fields.SetValue(FieldTag("LNAM"), PmString());
    Packet packet;
    WriteFieldsToPacket(&packet, &fields, 0);
    packet.Finish();
    const std::vector<BYTE> shown = MaskFieldValues(packet.GetData(), static_cast<uint32_t>(packet.GetSize()));
    ASSERT_EQ(shown.size(), static_cast<size_t>(packet.GetSize()));
    const std::string payload(shown.begin() + 8, shown.end() - 2);
    EXPECT_EQ(payload, std::string("FNAM:***\0LNAM:\0ZZZZ::\0", 22));
    EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + 8, packet.GetData())) << "the head";
    EXPECT_TRUE(std::equal(shown.end() - 2, shown.end(), packet.GetData() + packet.GetSize() - 2)) << "the checksum";
    // What is no entry is masked whole.
    const BYTE cut[] = {1, 0, 0, 0, 0, 6, 2, 'D', 'F', 'N', 'A', 0, 0};
    const std::vector<BYTE> cutShown = MaskFieldValues(cut, sizeof cut);
    EXPECT_EQ(std::string(cutShown.begin() + 8, cutShown.end() - 2), "***");
}

}  // namespace

}  // namespace modem_registration_test
