// The telephony line functions over the machine's modem list, with a Hayes
// modem played on a pty by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/network/WinComm.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinLibrary.h"
#include "platform/registry/WinRegistry.h"
#include "platform/network/WinTapi.h"
#include "platform/windows/WinUser.h"
#include "tests/support/PtyPair.h"

namespace tapi_test {

namespace {

// Holds one callback with its arguments, except the instance value, which Record ignores.
struct Message {
    DWORD device, message;
    DWORD_PTR p1, p2, p3;
};
// Record is a plain function and cannot reach the fixture, so the messages are kept in a
// function-local static. It outlives each test, which is why SetUp clears it.
std::vector<Message>& Messages() {
    static std::vector<Message> messages;
    return messages;
}
void CALLBACK Record(DWORD device, DWORD message, DWORD_PTR, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR p3) {
    Messages().push_back({device, message, p1, p2, p3});
}

// Line callbacks run from DispatchMessageW on this thread, so a test sees no events until it calls
// this. It runs for the full time without stopping early, draining the queue and then sleeping 5
// ms in each round.
void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class TapiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pty.Ok());
        Messages().clear();
        // Modems left in the registry by an earlier run would change the device count, which must
        // be exactly 2. The new entries are written before lineInitialize, which reports that
        // count.
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
        // The key names match the device numbers used later: 0 is the data modem and 1 the voice
        // phone. Both name the same pty as their port.
        Modem(u"0", u"Line Modem", LINEMEDIAMODE_DATAMODEM);
        Modem(u"1", u"Desk Phone", LINEMEDIAMODE_INTERACTIVEVOICE);
        DWORD devices = 0;
        ASSERT_EQ(lineInitialize(&m_app, nullptr, &Record, "test", &devices), 0);
        EXPECT_EQ(devices, 2u);
    }
    void TearDown() override {
        // The application is shut down while its modem entries still exist; they are deleted
        // afterwards.
        EXPECT_EQ(lineShutdown(m_app), 0);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems");
    }
    void Modem(const char16_t* number, const char16_t* name, DWORD media) {
        HKEY key = nullptr;
        const std::u16string path = std::u16string(u"Software\\Zelor\\Platform\\Modems\\") + number;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::u16string text = name, port(m_pty.Tty().begin(), m_pty.Tty().end());
        // A REG_SZ size is in bytes and includes the terminator: "Line Modem" has 10 characters,
        // so (10 + 1) * 2 = 22 bytes.
        RegSetValueExW(key, u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * 2));
        RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                       static_cast<DWORD>((port.size() + 1) * 2));
        RegSetValueExW(key, u"MediaModes", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&media), sizeof(media));
        RegCloseKey(key);
    }
    // The modem: the dial command, answered with answer.
    std::thread Answer(const std::string& answer, std::string* dialled) {
        // The answer is copied into the thread, but dialled is only pointed to: the string must
        // outlive the thread and may be read only after join.
        return std::thread([this, answer, dialled] {
            std::string got;
            // A carriage return ends a modem command, and it may come in pieces, so reads are
            // joined until one is seen. The limit of 100 reads lets the thread finish even if
            // nothing is dialled.
            for (int i = 0; i < 100 && got.find('\r') == std::string::npos; ++i) got += m_pty.Read(20);
            *dialled = got;
            m_pty.Write(answer);
        });
    }
    HCALL Call(HLINE& line, const std::string& answer, std::string& dialled) {
        // Version 0x00010004 is the one that negotiation settles on for this device. The 7 is the
        // callback's instance value, which Record drops.
        EXPECT_EQ(lineOpen(m_app, 0, &line, 0x00010004, 0, 7, LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr),
                  0);
        // The modem thread starts before the call is made, so someone is there to answer the dial
        // command.
        std::thread modem = Answer(answer, &dialled);
        HCALL call = nullptr;
        const LONG request = lineMakeCall(line, &call, "555 1234", 0, nullptr);
        // A positive result is a request number, not the outcome. The outcome arrives later as
        // LINE_REPLY, once messages are dispatched.
        EXPECT_GT(request, 0);
        // After the join, dialled is complete and the modem's answer has been written. The caller
        // still has to pump messages to see what became of the call.
        modem.join();
        return call;
    }
    kqtest::PtyPair m_pty;
    HLINEAPP m_app = nullptr;
};

TEST_F(TapiTest, DevicesVersionsCapabilitiesAndAddresses) {
    DWORD version = 0;
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 0, 0x00010000, 0x00020000, &version, nullptr), 0);
    // The high word is the major version and the low word the minor, so the range 1.0 to 2.0
    // settles on 1.4. The next range, 2.0 to 3.0, lies wholly above 1.4 and is refused.
    EXPECT_EQ(version, 0x00010004u);
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 0, 0x00020000, 0x00030000, &version, nullptr),
              LINEERR_INCOMPATIBLEAPIVERSION);
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 0xFFFFFFFFu, 0x00010000, 0x00010004, &version, nullptr),
              LINEERR_BADDEVICEID);
    // Too small for the name: the size needed; then the name.
    LINEDEVCAPS small{};
    // The caller must state the size of its buffer. One with room for only the fixed part is no
    // error: the call returns 0, leaves the name size at 0 and reports the full size in
    // dwNeededSize.
    small.dwTotalSize = sizeof(small);
    ASSERT_EQ(lineGetDevCapsA(m_app, 0, version, 0, &small), 0);
    EXPECT_EQ(small.dwLineNameSize, 0u);
    std::vector<BYTE> buffer(small.dwNeededSize, 0);
    auto* caps = reinterpret_cast<LINEDEVCAPS*>(buffer.data());
    caps->dwTotalSize = static_cast<DWORD>(buffer.size());
    // "Desk Phone" is ten characters long, like "Line Modem", so the buffer measured for device 0
    // also has room for this name.
    ASSERT_EQ(lineGetDevCaps(m_app, 1, version, 0, caps), 0);
    EXPECT_EQ(caps->dwMediaModes, LINEMEDIAMODE_INTERACTIVEVOICE);
    ASSERT_EQ(lineGetDevCaps(m_app, 0, version, 0, caps), 0);
    // The name lies behind the fixed fields, at a byte offset counted from the start of the
    // structure.
    EXPECT_STREQ(reinterpret_cast<char*>(buffer.data() + caps->dwLineNameOffset), "Line Modem");
    EXPECT_EQ(caps->dwMediaModes, LINEMEDIAMODE_DATAMODEM);
    // No dialling rules: the number as it is.
    std::vector<BYTE> out(256, 0);
    auto* translated = reinterpret_cast<LINETRANSLATEOUTPUT*>(out.data());
    translated->dwTotalSize = 256;
    ASSERT_EQ(lineTranslateAddress(m_app, 0, version, "+1 (555) 1234", 0, 0, translated), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(out.data() + translated->dwDialableStringOffset), "+1 (555) 1234");
}

TEST_F(TapiTest, TheLineFunctionsAlsoByNameInTapi32) {
    const struct {
        const char* name;
        const void* address;
    } functions[] = {{"lineInitialize", reinterpret_cast<const void*>(&lineInitialize)},
                     {"lineShutdown", reinterpret_cast<const void*>(&lineShutdown)},
                     {"lineNegotiateAPIVersion", reinterpret_cast<const void*>(&lineNegotiateAPIVersion)},
                     {"lineGetDevCaps", reinterpret_cast<const void*>(&lineGetDevCaps)},
                     {"lineGetDevCapsA", reinterpret_cast<const void*>(&lineGetDevCapsA)},
                     {"lineOpen", reinterpret_cast<const void*>(&lineOpen)},
                     {"lineClose", reinterpret_cast<const void*>(&lineClose)},
                     {"lineMakeCall", reinterpret_cast<const void*>(&lineMakeCall)},
                     {"lineDrop", reinterpret_cast<const void*>(&lineDrop)},
                     {"lineDeallocateCall", reinterpret_cast<const void*>(&lineDeallocateCall)},
                     {"lineGetCallStatus", reinterpret_cast<const void*>(&lineGetCallStatus)},
                     {"lineGetID", reinterpret_cast<const void*>(&lineGetID)},
                     {"lineTranslateAddress", reinterpret_cast<const void*>(&lineTranslateAddress)}};
    // The library is found with or without its extension and in either case.
    for (const char16_t* module : {u"TAPI32", u"tapi32.dll"}) {
        HMODULE tapi = LoadLibraryW(module);
        ASSERT_NE(tapi, nullptr);
        for (const auto& function : functions)
            EXPECT_EQ(reinterpret_cast<const void*>(GetProcAddress(tapi, function.name)), function.address)
                << function.name;
        EXPECT_EQ(GetProcAddress(tapi, "lineNoSuchFunction"), nullptr);
        EXPECT_TRUE(FreeLibrary(tapi));
    }
    // Through the name, the capabilities of the first modem.
    HMODULE tapi = LoadLibraryW(u"TAPI32");
    // GetProcAddress returns a generic pointer, which has to be given the function's real type
    // before it is called.
    auto devCaps = PlatformProcAs<decltype(&lineGetDevCapsA)>(GetProcAddress(tapi, "lineGetDevCapsA"));
    ASSERT_NE(devCaps, nullptr);
    // The bare structure is enough here, since the media modes are in the fixed part and only the
    // name needs more room.
    LINEDEVCAPS caps{};
    caps.dwTotalSize = sizeof caps;
    EXPECT_EQ(devCaps(m_app, 0, 0x00010004, 0, &caps), 0);
    EXPECT_EQ(caps.dwMediaModes, LINEMEDIAMODE_DATAMODEM);
    FreeLibrary(tapi);
}

TEST_F(TapiTest, ABusyModemDisconnectsTheCallWhileMessagesAreDispatched) {
    HLINE line = nullptr;
    std::string dialled;
    HCALL call = Call(line, "\r\nBUSY\r\n", dialled);
    // The space in "555 1234" is dropped before dialling, and the carriage return ends the
    // command.
    EXPECT_EQ(dialled, "ATDT5551234\r");
    // Gives the line time to handle the BUSY answer. Sleeping dispatches nothing, so an empty list
    // afterwards shows that events wait for the message loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Nothing reaches the callback until the thread dispatches messages.
    EXPECT_TRUE(Messages().empty());
    PumpFor(200);
    // The first two messages and the last are fixed; the states between them are left open, so
    // only a minimum is asked for. It also guards the indexing below.
    ASSERT_GE(Messages().size(), 4u);
    EXPECT_EQ(Messages()[0].message, static_cast<DWORD>(LINE_REPLY));
    // In a LINE_REPLY the second parameter is the result of the request, and 0 means success.
    EXPECT_EQ(Messages()[0].p2, 0u);
    EXPECT_EQ(Messages()[1].p1, LINECALLSTATE_DIALING);
    EXPECT_EQ(Messages().back().message, static_cast<DWORD>(LINE_CALLSTATE));
    EXPECT_EQ(Messages().back().p1, LINECALLSTATE_DISCONNECTED);
    EXPECT_EQ(Messages().back().p2, LINEDISCONNECTMODE_BUSY);
    // For a call state message the device field carries the call's handle, not the line's. It is a
    // DWORD, so the pointer-sized handle is cut to 32 bits before comparing.
    EXPECT_EQ(Messages().back().device, static_cast<DWORD>(reinterpret_cast<uintptr_t>(call)));
    // A disconnected call can be released without lineDrop, unlike one that is still connected.
    EXPECT_EQ(lineDeallocateCall(call), 0);
    EXPECT_EQ(lineClose(line), 0);
}

TEST_F(TapiTest, AConnectedCallGivesItsTtyAndDropsToIdle) {
    HLINE line = nullptr;
    std::string dialled;
    HCALL call = Call(line, "\r\nCONNECT 2400\r\n", dialled);
    PumpFor(200);
    // Calling back() on an empty vector is undefined, so the test stops here if no event came.
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().p1, LINECALLSTATE_CONNECTED);
    std::vector<BYTE> buffer(1048, 0);
    auto* id = reinterpret_cast<VARSTRING*>(buffer.data());
    id->dwTotalSize = 1048;
    // For "comm/datamodem" the answer's string part is binary: an open port handle, followed
    // directly by the zero-terminated device name.
    ASSERT_EQ(lineGetID(line, 0, call, LINECALLSELECT_CALL, id, "comm/datamodem"), 0);
    HANDLE port = nullptr;
    // The offset need not be aligned for a HANDLE, so the bytes are copied out and not read
    // through a cast pointer.
    std::memcpy(&port, buffer.data() + id->dwStringOffset, sizeof(port));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data() + id->dwStringOffset + sizeof(HANDLE))), m_pty.Tty());
    DWORD written = 0;
    // Bytes written to the handle come out at the modem's end of the pty, which proves that it is
    // the call's own connection.
    ASSERT_TRUE(WriteFile(port, "data", 4, &written, nullptr));
    EXPECT_EQ(m_pty.Read(), "data");
    // Still busy until dropped.
    EXPECT_EQ(lineDeallocateCall(call), LINEERR_INVALCALLSTATE);
    // As with lineMakeCall, a positive result is a request number. The call is nevertheless idle
    // at once: its status is read next, with no messages dispatched between.
    EXPECT_GT(lineDrop(call, nullptr, 0), 0);
    LINECALLSTATUS status{};
    status.dwTotalSize = sizeof(status);
    ASSERT_EQ(lineGetCallStatus(call, &status), 0);
    EXPECT_EQ(status.dwCallState, LINECALLSTATE_IDLE);
    EXPECT_EQ(lineDeallocateCall(call), 0);
    // The port handle belongs to the caller and is still open after the call is released, so it
    // needs its own CloseHandle.
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_EQ(lineClose(line), 0);
}

}  // namespace

}  // namespace tapi_test
