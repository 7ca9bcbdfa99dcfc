// The telephony line and the Hayes modem: the modem list of the machine's
// settings, calls against a Hayes modem peer on a pty with its answers, the
// call states and their texts, and the AT command layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/network/WinComm.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinTime.h"
#include "registration/channels/ComLineMgr.h"
#include "registration/script/PmStringList.h"
#include "registration/channels/TapiHayes.h"
#include "registration/channels/TransferPump.h"
#include "tests/registration/channels/ModemPeers.h"
#include "tests/registration/RegistrationPeers.h"

namespace tapi_modem_test {

namespace {

using kqtest::ModemSetting;
using kqtest::SetModems;

// Takes over the list and deletes it. A null list and an empty one both come back as an empty
// vector, so a test that must tell them apart looks at the pointer itself.
std::vector<std::u16string> Entries(PmStringList* list) {
    std::vector<std::u16string> entries;
    if (list == nullptr) return entries;
    for (int i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetAt(i)->str());
    delete list;
    return entries;
}

// The status callback's texts; the line-dead notice as "<dead>".
std::vector<std::u16string>& Reported() {
    static std::vector<std::u16string> texts;
    return texts;
}
// A null text is the notice that the line is dead. It is kept as a marker because a std::u16string
// cannot be built from a null pointer.
void Report(const WCHAR* text, void*) { Reported().push_back(text != nullptr ? text : u"<dead>"); }

bool HasText(const std::vector<std::u16string>& texts, const std::u16string& text) {
    for (const std::u16string& kept : texts)
        if (kept == text) return true;
    return false;
}

// Each test gets its own pty, whose terminal side is written into the modem settings as the port
// of the listed devices. A peer on the other side plays the modem.
class TapiModemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so without a pty nothing is
        // dialled.
        ASSERT_TRUE(m_pty.Ok());
        TransferCancelFlag() = 0;
        Reported().clear();
        // Clock time runs twenty times as fast, so a wait of fifty clock seconds takes two and a
        // half real ones.
        PlatformSetProcessClockRate(20);
        // The voice line sits between the two data modems on purpose: the second modem is entry 1
        // of the list but device 2, so a mix-up of position and device number shows. The first
        // device has both media modes and still counts as a data modem.
        SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM | LINEMEDIAMODE_INTERACTIVEVOICE},
                   {u"1", u"Voice Line", LINEMEDIAMODE_INTERACTIVEVOICE},
                   {u"2", u"Second Modem", LINEMEDIAMODE_DATAMODEM}},
                  m_pty.Tty());
    }
    void TearDown() override {
        PlatformSetProcessClockRate(1);
        TransferCancelFlag() = 0;
        // The modem list lives in the machine's settings and would outlast the test, so the whole
        // key is removed.
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
    }
    // Builds the peer's instructions as JSON. Both arguments are pasted in as they are, so they
    // must already be valid JSON values.
    std::string Peer(const std::string& modem, const std::string& steps = "[]") {
        return "{\"max_seconds\": 20, \"modem\": " + modem + ", \"steps\": " + steps + "}";
    }
    kqtest::PtyPair m_pty;
};

TEST_F(TapiModemTest, TheDataModemsAreListedWithTheirDeviceNumbers) {
    ComLineMgr manager;
    // An entry is the device's name, a caret and its device number. The number after the caret is
    // what a call is made with.
    EXPECT_EQ(Entries(manager.GetModemList()), (std::vector<std::u16string>{u"Zen Data Modem^0", u"Second Modem^2"}));
    // A voice line alone: the no-modem entry.
    SetModems({{u"0", u"Voice Line", LINEMEDIAMODE_INTERACTIVEVOICE}}, m_pty.Tty());
    ComLineMgr voiceOnly;
    EXPECT_EQ(Entries(voiceOnly.GetModemList()), (std::vector<std::u16string>{u"No Modem Available^-1"}));
    // No telephony device at all: no list.
    SetModems({}, m_pty.Tty());
    ComLineMgr none;
    // Checked as a pointer, because Entries would turn a null list into an empty one. No telephony
    // device thus differs from devices without a data modem, which give the one entry with -1.
    EXPECT_EQ(none.GetModemList(), nullptr);
}

TEST_F(TapiModemTest, ACallOnTheNoModemEntryFindsNoLine) {
    ComLineMgr manager;
    // The callback is set on the class, not on this manager, so it also serves managers created
    // later. Report gathers the texts in a list that SetUp clears.
    ComLineMgr::SetStatusCallback(&Report, nullptr);
    // The number -1 is the one carried by the "No Modem Available" entry, so choosing that entry
    // ends here with a message instead of a dial.
    EXPECT_FALSE(manager.MakeCall("5551234", -1));
    EXPECT_TRUE(HasText(Reported(), u"There is no line available. Make sure it is not in use or check modem settings."));
}

// The modem's answers to the dial: how the call ends and what it says.
TEST_F(TapiModemTest, ABusyLineNoAnswerAndNoDialToneEndTheCall) {
    struct Case {
        const char* answer;
        bool numeric;
        const char16_t* text;
    } cases[] = {{"BUSY", false, u"Disconnected: Busy."},
                 {"NO ANSWER", false, u"Disconnected: No answer."},
                 {"NO DIALTONE", false, u"Disconnected: No dial tone."},
                 {"BUSY", true, u"Disconnected: Busy."},
                 {"NO CARRIER", false, u"Disconnected: Unavailable."}};
    // BUSY comes twice: the second time the peer is told to answer in its numeric form, and the
    // text shown must be the same. NO CARRIER is reported as an unavailable line.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.numeric ? " numeric" : ""));
        // A new pty for each case, so bytes left over from one call cannot be read as the answer
        // to the next.
        kqtest::PtyPair pty;
        ASSERT_TRUE(pty.Ok());
        SetModems({{u"0", u"Zen Data Modem", LINEMEDIAMODE_DATAMODEM}}, pty.Tty());
        kqtest::ModemPeer peer(pty, Peer(std::string("{\"dial\": \"") + c.answer + "\", \"numeric\": " +
                                         (c.numeric ? "true" : "false") + "}"));
        ASSERT_TRUE(peer.Started());
        kqtest::KeptTexts status;
        TapiHayes modem(u"");
        modem.SetStatusDisplayer(&status);
        modem.SetLineId(0);
        // The number is given with a dash, but the peer must see ATDT5551234: the dash is dropped
        // before dialling. The count of exactly 1 also shows that a failed call is not dialled
        // again by itself.
        EXPECT_FALSE(modem.Dial("555-1234"));
        EXPECT_TRUE(status.Holds(c.text)) << kqtest::N(modem.LastLineStatus().c_str());
        EXPECT_TRUE(status.Holds(u"Dialing call."));
        EXPECT_EQ(peer.Count("\"ATDT5551234\""), 1) << peer.Log();
        EXPECT_FALSE(modem.IsConnected());
    }
}

TEST_F(TapiModemTest, AConnectedCallHandsItsLineToTheDeviceUntilTheLineDrops) {
    // The peer answers the dial with a connect and drops the line half a second later, which is
    // what ends the wait further down.
    kqtest::ModemPeer peer(m_pty, Peer("{\"dial\": \"CONNECT 2400\", \"hangup_after\": 0.5}"));
    ASSERT_TRUE(peer.Started());
    kqtest::KeptTexts status, trace;
    TapiHayes modem(u"");
    modem.SetStatusDisplayer(&status);
    modem.SetTraceDisplayer(&trace);
    modem.SetLineId(2);
    ASSERT_TRUE(modem.Dial("5551234"));
    EXPECT_TRUE(modem.IsConnected());
    // The port handle is there while the call is connected and is null again once the line has
    // dropped, so code that keeps a copy of it must not use that copy after a hang-up.
    ASSERT_NE(modem.GetPortHandle(), nullptr);
    EXPECT_TRUE(trace.Holds(u"Unit is valid"));
    EXPECT_TRUE(status.Holds(u"Connected."));
    char path[256];
    // Asks for the path behind the handle, to show that the device really talks through the port
    // named in the settings for this line.
    ASSERT_TRUE(PlatformCommPortPath(modem.GetPortHandle(), path, sizeof(path)));
    EXPECT_EQ(m_pty.Tty(), path);
    // The far end hangs up while the transfer waits: the wait is cancelled.
    EXPECT_EQ(modem.WaitForString("NEVER", 100000, 0), kCommCancelled);
    EXPECT_TRUE(trace.Holds(u"Line Dead in ComMgrCallback"));
    EXPECT_TRUE(trace.Holds(u"Tapi Closed by itself"));
    EXPECT_EQ(modem.GetPortHandle(), nullptr);
    // Hanging up a line that has already closed by itself still returns 0, so clean-up code need
    // not ask for the state first.
    EXPECT_EQ(modem.HangUp(), 0);
}

TEST_F(TapiModemTest, NoConnectWithinFiftySecondsEndsTheWait) {
    // At a hundred times the normal rate, the fifty clock seconds pass in about half a real
    // second.
    PlatformSetProcessClockRate(100);
    kqtest::ModemPeer peer(m_pty, Peer("{\"dial\": \"silent\"}"));
    ASSERT_TRUE(peer.Started());
    TapiHayes modem(u"");
    modem.SetLineId(0);
    // Measured with the same accelerated clock that the wait uses; real time would come out far
    // too short.
    const LONG start = ProcessClock();
    EXPECT_FALSE(modem.Dial("5551234"));
    // Only a lower bound is checked: the call must not give up before the full wait is over. How
    // much later it returns depends on the machine.
    EXPECT_GE(ProcessClock() - start, ComLineMgr::kConnectWaitMs);
    // A wait that ran out counts as an ended call, just like a line that was dropped.
    EXPECT_TRUE(modem.LineManager()->CallEnded());
}

TEST_F(TapiModemTest, CallStatesReportTheirTextsAndPrivilegesHangUp) {
    ComLineMgr manager;
    ComLineMgr::SetStatusCallback(&Report, nullptr);
    manager.SetTraceFlags(1);
    // The events are fed in by hand, with no device behind them. For LINE_CALLSTATE the last three
    // arguments are the state, its detail and the privilege. As a detail of the disconnect,
    // 0x12345 is no known reason, so the text falls back to "Bad Reason"; the line-dead notice
    // follows and the call counts as ended.
    manager.ComCallBack(0, LINE_CALLSTATE, 0, LINECALLSTATE_DISCONNECTED, 0x12345, 0);
    EXPECT_TRUE(HasText(Reported(), u"Disconnected: LINECALLSTATE; Bad Reason."));
    EXPECT_TRUE(HasText(Reported(), u"<dead>"));
    EXPECT_TRUE(manager.CallEnded());
    // Owner privilege: hung up, and the state is still handled.
    Reported().clear();
    manager.ComCallBack(0, LINE_CALLSTATE, 0, LINECALLSTATE_DIALING, 0, LINECALLPRIVILEGE_OWNER);
    EXPECT_TRUE(HasText(Reported(), u"line given owner privilege; closing\n"));
    EXPECT_TRUE(HasText(Reported(), u"Dialing call."));
    // Monitor privilege: hung up, nothing more.
    Reported().clear();
    manager.ComCallBack(0, LINE_CALLSTATE, 0, LINECALLSTATE_PROCEEDING, 0, LINECALLPRIVILEGE_MONITOR);
    EXPECT_TRUE(HasText(Reported(), u"line given monitor privilege; closing\n"));
    EXPECT_FALSE(HasText(Reported(), u"Call is proceeding."));
    // Busy and idle say their texts twice.
    Reported().clear();
    manager.ComCallBack(0, LINE_CALLSTATE, 0, LINECALLSTATE_BUSY, 0, 0);
    EXPECT_EQ(std::count(Reported().begin(), Reported().end(), u"Line is busy."), 2);
    // An error reply ends the call.
    ComLineMgr replied;
    // Uses a new manager, because the first one already counts as ended after the disconnect above
    // and would prove nothing.
    replied.OnReply(LINEERR_CALLUNAVAIL);
    EXPECT_TRUE(replied.CallEnded());
    // An error without a text of its own is shown with its code in hexadecimal, eight digits and
    // no prefix; a blocked address has its own sentence.
    EXPECT_EQ(ComLineMgr::LineErrorText(LINEERR_OPERATIONFAILED), PmString(u"An unknown line error has occurred 80000048"));
    EXPECT_EQ(ComLineMgr::LineErrorText(LINEERR_ADDRESSBLOCKED), PmString(u"The line is blocked and can't be used"));
}

TEST_F(TapiModemTest, HayesAnswersAreMatchedVerboseFirstFromTheLastRow) {
    TapiHayes modem(u"");
    // The text is the matched row's verbose form, even when the modem sent a digit: "\r3\r" gives
    // code 3 and "NO CARRIER". "CONNECT 2400" also contains the bare "CONNECT" of code 99, yet the
    // fuller row wins; "CONNECT 9600" without its line ends falls back to 99. With both BUSY and a
    // digit in the buffer, the words win over the digit, so the code is 7.
    struct Case {
        const char* response;
        int code;
        const char* text;
    } cases[] = {{"\r\nCONNECT 2400\r\n", 10, "\r\nCONNECT 2400\r\n"},
                 {"\r3\r", 3, "\r\nNO CARRIER\r\n"},
                 {"\r\nOK\r\n", 0, "\r\nOK\r\n"},
                 {"xx CONNECT 9600", 99, "CONNECT"},
                 {"\r\nNO DIAL TONE\r\n", 6, "\r\nNO DIAL TONE\r\n"},
                 {"\r\nBUSY\r\n\r3\r", 7, "\r\nBUSY\r\n"},
                 {"nothing", -1, nullptr}};
    for (const Case& c : cases) {
        // Null at the start of each case, so a text left from the case before cannot pass for a
        // match.
        const char* text = nullptr;
        EXPECT_EQ(modem.MatchResponse(c.response, &text), c.code) << c.response;
        if (c.text != nullptr) {
            EXPECT_STREQ(text, c.text);
        }
    }
}

TEST_F(TapiModemTest, TheProbeFindsTheSpeedTheModemAnswersAt) {
    ASSERT_TRUE(m_pty.NameAsPort(u"COM4"));
    kqtest::KeptTexts trace;
    HayesDevice modem(u"COM4");
    // The qualified name runs the base class's Open, which opens the port without anything the
    // modem class might add to it.
    ASSERT_EQ(modem.SerialDevice::Open(), 0);
    kqtest::ModemPeer peer(m_pty, Peer("{\"dial\": \"silent\"}"));
    ASSERT_TRUE(peer.Started());
    modem.SetTraceDisplayer(&trace);
    EXPECT_EQ(modem.SendCommand("H0"), 0);
    // The command is wrapped before it is sent: the prefix, then E0Q0, then the caller's "H0" and
    // a carriage return. The wait on the peer below shows that it also went over the wire.
    EXPECT_STREQ(modem.Command(), "ATE0Q0H0\r");
    EXPECT_TRUE(peer.WaitFor("\"ATE0Q0H0\""));
    // A current index outside 0..5 is not tried first.
    modem.SetCurrentSpeedIndex(7);
    EXPECT_EQ(modem.Probe(), 0);
    EXPECT_TRUE(modem.Found());
    EXPECT_EQ(modem.CurrentSpeedIndex(), 4);
    std::vector<std::u16string> speeds;
    // A search from position 0 that must also find at 0 is a test for the start of the line.
    for (const std::u16string& line : trace.texts)
        if (line.rfind(u"Set Baud to ", 0) == 0) speeds.push_back(line);
    ASSERT_FALSE(speeds.empty());
    EXPECT_EQ(speeds.front(), u"Set Baud to 4");
    EXPECT_TRUE(peer.WaitFor("\"ATE0Q0E0\""));
    // Another modem type speaks with "AAT".
    modem.SetModemType('X');
    EXPECT_EQ(modem.ModemType(), 'T');
    modem.SendCommand("Z");
    EXPECT_STREQ(modem.Command(), "AATE0Q0Z\r");
    modem.SetModemType('H');
}

}  // namespace

}  // namespace tapi_modem_test
