// The telephony line functions over the machine's modem list: a call is a
// worker that dials the modem's tty with AT commands and posts what the
// modem answers, as line messages, to the hidden window of the thread that
// initialised the line application.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/src/network/CommPort.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"
#include "platform/network/WinTapi.h"
#include "platform/windows/WinUser.h"

namespace kqplatform {
namespace {

// lineNegotiateAPIVersion accepts a range that overlaps these two bounds, and lineGetDevCaps,
// lineOpen and lineTranslateAddress refuse a version outside them.
constexpr DWORD kTapiLowest = 0x00010000u;
constexpr DWORD kTapiHighest = 0x00010004u;
// In the private WM_APP range, so it stays apart from system messages. Its lParam carries an owned
// TapiPost pointer, so it must be posted through TapiPostMessage and no other way.
constexpr UINT kTapiPosted = WM_APP + 0x7A1;
// How long the modem may take to answer a dial (real time).
constexpr int kDialAnswerSeconds = 90;

struct TapiModem {
    std::string name;
    std::string port;
    DWORD maxRate = 0;
    DWORD mediaModes = 0;
    DWORD bearerModes = 0;
};

// UTF-16 to UTF-8. The length of -1 makes the terminator part of the conversion, so text that
// needs more than 1024 bytes with its terminator fails and gives an empty string rather than a cut
// one.
std::string TapiNarrow(const std::u16string& text) {
    char narrow[1024] = {};
    if (text.empty() ||
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow, sizeof(narrow), nullptr, nullptr) <= 0)
        return std::string();
    return narrow;
}

// Gives an empty string for a value that is absent, of another type or too long. REG_EXPAND_SZ
// text is returned as stored, with its variables unexpanded.
std::u16string TapiString(HKEY key, const WCHAR* name) {
    WCHAR value[512] = {};
    // One WCHAR is held back from the size passed in, so registry text stored without a terminator
    // still ends in the zero left by the initialiser. That leaves room for 511 characters.
    DWORD size = sizeof(value) - sizeof(WCHAR);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::u16string();
    return value;
}

DWORD TapiNumber(HKEY key, const WCHAR* name, DWORD fallback) {
    DWORD value = 0, size = sizeof(value), type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        return fallback;
    return value;
}

// The subkeys in the order of their names (numerically where both are numbers).
std::vector<TapiModem> ReadModems() {
    std::vector<TapiModem> modems;
    HKEY root = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\Platform\\Modems", 0, KEY_READ, &root) != ERROR_SUCCESS)
        return modems;
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256];
        // Both input and output of the enumeration: it must be set back to the full buffer size on
        // each pass, or a short name would limit the next one.
        DWORD length = 256;
        if (RegEnumKeyExW(root, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    auto numeric = [](const std::u16string& text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    };
    std::sort(names.begin(), names.end(), [&](const std::u16string& a, const std::u16string& b) {
        // For two numbers without leading zeros the shorter one is the smaller, so "2" comes
        // before "10", which plain text order would reverse. At equal length, text order and
        // numeric order agree.
        if (numeric(a) && numeric(b) && a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
    for (const std::u16string& name : names) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, name.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) continue;
        TapiModem modem;
        modem.name = TapiNarrow(TapiString(key, u"Name"));
        modem.port = TapiNarrow(TapiString(key, u"Port"));
        modem.maxRate = TapiNumber(key, u"MaxRate", 0);
        // A subkey without this value counts as a data modem, and below as a voice bearer. A
        // missing rate is reported as 0.
        modem.mediaModes = TapiNumber(key, u"MediaModes", LINEMEDIAMODE_DATAMODEM);
        modem.bearerModes = TapiNumber(key, u"BearerModes", LINEBEARERMODE_VOICE);
        RegCloseKey(key);
        modems.push_back(modem);
    }
    RegCloseKey(root);
    return modems;
}

// One callback invocation, copied out in full when it is posted, so that it can still be delivered
// after the line or call it speaks of has gone.
struct TapiPost {
    LINECALLBACK callback;
    DWORD device, message;
    DWORD_PTR instance, param1, param2, param3;
};

struct TapiApp;
struct TapiLine;

// Shared between the API functions and the worker, which holds its own shared_ptr. The worker uses
// fd without the lock, so fd may be closed only after the worker has been joined; EndCall keeps
// that order.
struct TapiCall {
    // Back pointer without ownership. lineClose sets it to null under the lock, after which the
    // worker's state changes are still recorded but no longer posted.
    TapiLine* line = nullptr;
    DWORD handle = 0;
    std::string port;
    int fd = -1;
    // Starts at 0, which is not LINECALLSTATE_IDLE, so a call counts as busy for lineMakeCall
    // before its worker has set any state. Atomic because lineDrop reads it without the lock.
    std::atomic<DWORD> state{0};
    std::atomic<DWORD> stateMode{0};
    std::atomic<bool> stop{false};
    // Set by the first lineDrop, so that a repeated drop of the same call leaves the port alone;
    // by then another call may be using it.
    std::atomic<bool> dropped{false};
    std::thread worker;
};

// Owned by its application and owner of its calls. The modem entry is a copy. Opening a line does
// not touch the tty; lineMakeCall does that.
struct TapiLine {
    TapiApp* app = nullptr;
    DWORD handle = 0;
    DWORD device = 0;
    DWORD_PTR instance = 0;
    TapiModem modem;
    // Finished calls stay here until they are deallocated or the line is closed, so the list can
    // hold several, but lineMakeCall allows just one that is not idle.
    std::vector<std::shared_ptr<TapiCall>> calls;
};

struct TapiApp {
    DWORD handle = 0;
    LINECALLBACK callback = nullptr;
    HWND window = nullptr;
    std::vector<TapiModem> modems;
    std::vector<std::shared_ptr<TapiLine>> lines;
};

// The lock guards the whole tree of applications, lines and calls as well as the counters. It is
// not recursive, so code holding it must not call SetState or join a worker.
struct TapiState {
    std::mutex lock;
    // One counter serves applications, lines and calls, so that a handle of one kind does not
    // match an object of another kind in the Find functions.
    DWORD next = 0x100;
    LONG nextRequest = 1;
    std::map<DWORD, std::shared_ptr<TapiApp>> apps;
};

TapiState& Tapi() {
    // Allocated once and not destroyed, so a worker still running while the process exits finds a
    // valid mutex and map.
    static TapiState* state = new TapiState;
    return *state;
}

LRESULT CALLBACK TapiWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTapiPosted) {
        // Takes back ownership of what TapiPostMessage allocated, so it is freed on return even
        // when there is no callback. The callback runs without the lock and may therefore call the
        // line functions itself.
        std::unique_ptr<TapiPost> post(reinterpret_cast<TapiPost*>(lParam));
        if (post->callback != nullptr)
            post->callback(post->device, post->message, post->instance, post->param1, post->param2, post->param3);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND TapiCreateWindow() {
    // A function-local static, so the class is registered once per process however many
    // applications initialise.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &TapiWindowProc;
        windowClass.lpszClassName = u"KqTelephonyWindow";
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    // A message-only window belongs to the thread that creates it, which is what brings the
    // callbacks onto the thread that called lineInitialize. That thread has to run a message loop
    // to receive them.
    return CreateWindowExW(0, u"KqTelephonyWindow", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Under the lock.
void TapiPostMessage(const TapiLine& line, DWORD device, DWORD message, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR p3) {
    // Ownership passes to the window's queue. If posting fails nobody will receive the pointer, so
    // it is freed at once and the message is lost.
    auto* post = new TapiPost{line.app->callback, device, message, line.instance, p1, p2, p3};
    if (!PostMessageW(line.app->window, kTapiPosted, 0, reinterpret_cast<LPARAM>(post))) delete post;
}

// The lock must be held for the search and for as long as the returned pointer is used, since
// shutdown can free the application once it is released. The same goes for FindLine.
TapiApp* FindApp(HLINEAPP handle) {
    auto it = Tapi().apps.find(static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle)));
    return it == Tapi().apps.end() ? nullptr : it->second.get();
}

TapiLine* FindLine(HLINE handle) {
    const DWORD wanted = static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle));
    for (auto& app : Tapi().apps)
        for (auto& line : app.second->lines)
            if (line->handle == wanted) return line.get();
    return nullptr;
}

// Returns a shared_ptr, unlike the other two, because lineDrop and lineDeallocateCall go on using
// the call after giving up the lock. A call found here is still in its line's list, so its line
// pointer is set while the lock is held.
std::shared_ptr<TapiCall> FindCall(HCALL handle) {
    const DWORD wanted = static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle));
    for (auto& app : Tapi().apps)
        for (auto& line : app.second->lines)
            for (auto& call : line->calls)
                if (call->handle == wanted) return call;
    return nullptr;
}

// Storing the state and posting it under one lock keeps the messages in the order of the changes,
// and lets lineGetCallStatus read a state together with its own mode. The caller must not hold the
// lock already.
void SetState(TapiCall& call, DWORD state, DWORD mode) {
    std::lock_guard<std::mutex> guard(Tapi().lock);
    call.state = state;
    call.stateMode = mode;
    if (call.line != nullptr)
        TapiPostMessage(*call.line, call.handle, LINE_CALLSTATE, state, mode, 0);
}

// The modem's answer in a line of text (verbose or numeric): the state it
// leads to, with its mode; 0 for none.
DWORD Answer(const std::string& text, DWORD& mode) {
    std::string upper;
    for (char c : text)
        if (c != '\r' && c != '\n') upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    mode = 0;
    // CONNECT is matched as a prefix because a modem may add the speed: "connect 9600" becomes
    // "CONNECT 9600" and counts. The numeric forms must match whole, so "10" is listed beside "1"
    // and "12" is no answer.
    if (upper.rfind("CONNECT", 0) == 0 || upper == "1" || upper == "5" || upper == "10" || upper == "50")
        return LINECALLSTATE_CONNECTED;
    struct Ending {
        const char* verbose;
        const char* numeric;
        DWORD mode;
    } endings[] = {{"BUSY", "7", LINEDISCONNECTMODE_BUSY},
                   {"NO ANSWER", "8", LINEDISCONNECTMODE_NOANSWER},
                   {"NO DIALTONE", "6", LINEDISCONNECTMODE_NODIALTONE},
                   {"NO DIAL TONE", "6", LINEDISCONNECTMODE_NODIALTONE},
                   {"NO CARRIER", "3", LINEDISCONNECTMODE_UNAVAIL},
                   {"ERROR", "4", LINEDISCONNECTMODE_BADADDRESS}};
    // Whole-line comparison, so an echoed "ATDT5551234" or a "RINGING" falls through to 0 and Dial
    // goes on waiting. "BUSY" and "7" both give DISCONNECTED with the busy mode.
    for (const Ending& ending : endings)
        if (upper == ending.verbose || upper == ending.numeric) {
            mode = ending.mode;
            return LINECALLSTATE_DISCONNECTED;
        }
    return 0;
}

// The tty is non-blocking, so a write may take part of the text or none. A full queue is retried
// after 5 ms, for at most 200 tries or about one second of sleep. Failure is not reported; Dial
// then finds out by the missing answer.
void Write(int fd, const std::string& text) {
    size_t done = 0;
    for (int tries = 0; done < text.size() && tries < 200; ++tries) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The worker's whole life: reply, dial, wait for the modem's verdict, then watch the connection.
// It returns after posting DISCONNECTED, or without posting anything when stop is set, since
// whoever set stop decides what the application hears.
void Dial(std::shared_ptr<TapiCall> call, std::string number, LONG request) {
    {
        // lineMakeCall starts this thread while holding the lock, so the wait here ensures that
        // the call handle has been stored for the application before the reply to its request is
        // posted.
        std::lock_guard<std::mutex> guard(Tapi().lock);
        if (call->line != nullptr)
            TapiPostMessage(*call->line, call->handle, LINE_REPLY, static_cast<DWORD_PTR>(request), 0, 0);
    }
    SetState(*call, LINECALLSTATE_DIALING, 0);
    Write(call->fd, "ATDT" + number + "\r");
    SetState(*call, LINECALLSTATE_PROCEEDING, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kDialAnswerSeconds);
    std::string pending;
    bool connected = false;
    // Each wait lasts at most 20 ms, so a stop is noticed soon and the join in EndCall stays
    // short.
    while (!call->stop && !connected) {
        if (std::chrono::steady_clock::now() > deadline) {
            SetState(*call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER);
            return;
        }
        pollfd wait{call->fd, POLLIN, 0};
        if (poll(&wait, 1, 20) <= 0) continue;
        // A hangup with input still waiting is not the end yet: the bytes are read first, so a
        // last "BUSY" or "NO CARRIER" gives its own disconnect mode.
        if ((wait.revents & (POLLHUP | POLLERR)) && !(wait.revents & POLLIN)) {
            SetState(*call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
            return;
        }
        // One byte at a time: what follows the connect line (the far end's
        // data, or the modem's report that the carrier is gone) stays queued
        // for the call's data handle.
        char byte = 0;
        const ssize_t n = read(call->fd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            // The line went away while dialling.
            SetState(*call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
            return;
        }
        if (n != 1) continue;
        if (byte != '\r' && byte != '\n') {
            // Text beyond 256 characters is dropped until the line ends. The start is kept, which
            // is enough to recognise CONNECT.
            if (pending.size() < 256) pending += byte;
            continue;
        }
        std::string line;
        line.swap(pending);
        // Modems frame an answer with CR and LF on both sides. For "\r\nBUSY\r\n" the first two
        // bytes give empty lines that are skipped here, BUSY is judged at the next CR, and the
        // worker returns.
        if (line.empty()) continue;
        DWORD mode = 0;
        const DWORD state = Answer(line, mode);
        if (state == LINECALLSTATE_DISCONNECTED) {
            SetState(*call, state, mode);
            return;
        }
        connected = state == LINECALLSTATE_CONNECTED;
    }
    if (!connected) return;
    // The data handle takes the port over: the worker only watches the line.
    flock(call->fd, LOCK_UN);
    SetState(*call, LINECALLSTATE_CONNECTED, 0);
    while (!call->stop) {
        // No events are requested: poll reports hangup and error regardless, while incoming data
        // neither wakes the loop nor is read here, and so is left for the data handle.
        pollfd wait{call->fd, 0, 0};
        if (poll(&wait, 1, 20) > 0 && (wait.revents & (POLLHUP | POLLERR))) {
            SetState(*call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
            return;
        }
    }
}

// Ends the worker and the tty. Not under the lock.
void EndCall(TapiCall& call) {
    call.stop = true;
    if (call.worker.joinable()) call.worker.join();
    if (call.fd >= 0) close(call.fd);
    call.fd = -1;
}

// Writes data straight after the VARSTRING header. A buffer that holds the header but not the data
// is no error: the result is 0 with dwStringSize 0, and dwNeededSize tells the caller how much to
// allocate for another try.
LONG Fill(VARSTRING* out, const void* data, DWORD size, DWORD format) {
    if (out == nullptr) return LINEERR_INVALPOINTER;
    if (out->dwTotalSize < sizeof(VARSTRING)) return LINEERR_STRUCTURETOOSMALL;
    out->dwNeededSize = sizeof(VARSTRING) + size;
    out->dwStringFormat = format;
    if (out->dwNeededSize > out->dwTotalSize) {
        out->dwUsedSize = sizeof(VARSTRING);
        out->dwStringSize = 0;
        out->dwStringOffset = 0;
        return 0;
    }
    if (data != nullptr && size != 0) std::memcpy(reinterpret_cast<BYTE*>(out) + sizeof(VARSTRING), data, size);
    out->dwStringSize = size;
    out->dwStringOffset = sizeof(VARSTRING);
    out->dwUsedSize = out->dwNeededSize;
    return 0;
}

}  // namespace
}  // namespace kqplatform

using namespace kqplatform;

LONG lineInitialize(LPHLINEAPP app, HINSTANCE, LINECALLBACK callback, LPCSTR, LPDWORD numDevs) {
    if (app == nullptr || numDevs == nullptr) return LINEERR_INVALPOINTER;
    auto created = std::make_shared<TapiApp>();
    created->callback = callback;
    // A snapshot for the life of the application: device ids are positions in it, from 0 to
    // numDevs - 1, and later registry changes do not show. An empty list still initialises, with
    // numDevs 0.
    created->modems = ReadModems();
    created->window = TapiCreateWindow();
    if (created->window == nullptr) return LINEERR_NOMEM;
    std::lock_guard<std::mutex> guard(Tapi().lock);
    created->handle = Tapi().next++;
    Tapi().apps[created->handle] = created;
    *app = reinterpret_cast<HLINEAPP>(static_cast<uintptr_t>(created->handle));
    *numDevs = static_cast<DWORD>(created->modems.size());
    return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD deviceId, DWORD lowVersion, DWORD highVersion, LPDWORD apiVersion,
                             LPLINEEXTENSIONID extensionId) {
    std::lock_guard<std::mutex> guard(Tapi().lock);
    TapiApp* found = FindApp(app);
    if (found == nullptr) return LINEERR_INVALAPPHANDLE;
    if (apiVersion == nullptr) return LINEERR_INVALPOINTER;
    if (deviceId >= found->modems.size()) return LINEERR_BADDEVICEID;
    // After these checks the smaller of highVersion and kTapiHighest lies in both ranges. A
    // request for 0x00010003 to 0x00020000 gives 0x00010004; one for 0x00010000 to 0x00010003
    // gives 0x00010003.
    if (lowVersion > kTapiHighest || highVersion < kTapiLowest || lowVersion > highVersion)
        return LINEERR_INCOMPATIBLEAPIVERSION;
    *apiVersion = std::min(highVersion, kTapiHighest);
    if (extensionId != nullptr) std::memset(extensionId, 0, sizeof(*extensionId));
    return 0;
}

LONG lineGetDevCaps(HLINEAPP app, DWORD deviceId, DWORD apiVersion, DWORD, LPLINEDEVCAPS caps) {
    std::lock_guard<std::mutex> guard(Tapi().lock);
    TapiApp* found = FindApp(app);
    if (found == nullptr) return LINEERR_INVALAPPHANDLE;
    if (deviceId >= found->modems.size()) return LINEERR_BADDEVICEID;
    if (apiVersion < kTapiLowest || apiVersion > kTapiHighest) return LINEERR_INCOMPATIBLEAPIVERSION;
    if (caps == nullptr) return LINEERR_INVALPOINTER;
    if (caps->dwTotalSize < sizeof(LINEDEVCAPS)) return LINEERR_STRUCTURETOOSMALL;
    const TapiModem& modem = found->modems[deviceId];
    // The caller's buffer size is saved across the clearing of the structure. The clearing covers
    // the fixed part only, as the memory behind it is written just when the name fits.
    const DWORD total = caps->dwTotalSize;
    std::memset(caps, 0, sizeof(LINEDEVCAPS));
    caps->dwTotalSize = total;
    caps->dwPermanentLineID = deviceId;
    caps->dwStringFormat = STRINGFORMAT_ASCII;
    caps->dwAddressModes = LINEADDRESSMODE_ADDRESSID;
    caps->dwNumAddresses = 1;
    caps->dwBearerModes = modem.bearerModes;
    caps->dwMaxRate = modem.maxRate;
    caps->dwMediaModes = modem.mediaModes;
    const DWORD nameSize = static_cast<DWORD>(modem.name.size() + 1);
    caps->dwNeededSize = sizeof(LINEDEVCAPS) + nameSize;
    caps->dwUsedSize = sizeof(LINEDEVCAPS);
    // When the name does not fit, the call still succeeds with the name's size and offset at 0,
    // and dwNeededSize above dwUsedSize tells the caller to come back with a larger buffer.
    if (caps->dwNeededSize <= total) {
        std::memcpy(reinterpret_cast<BYTE*>(caps) + sizeof(LINEDEVCAPS), modem.name.c_str(), nameSize);
        caps->dwLineNameSize = nameSize;
        caps->dwLineNameOffset = sizeof(LINEDEVCAPS);
        caps->dwUsedSize = caps->dwNeededSize;
    }
    return 0;
}

LONG lineGetDevCapsA(HLINEAPP app, DWORD deviceId, DWORD apiVersion, DWORD extVersion, LPLINEDEVCAPS caps) {
    return lineGetDevCaps(app, deviceId, apiVersion, extVersion, caps);
}

LONG lineOpen(HLINEAPP app, DWORD deviceId, LPHLINE line, DWORD apiVersion, DWORD, DWORD_PTR callbackInstance,
              DWORD privileges, DWORD mediaModes, const LINECALLPARAMS*) {
    std::lock_guard<std::mutex> guard(Tapi().lock);
    TapiApp* found = FindApp(app);
    if (found == nullptr) return LINEERR_INVALAPPHANDLE;
    if (line == nullptr) return LINEERR_INVALPOINTER;
    if (deviceId >= found->modems.size()) return LINEERR_BADDEVICEID;
    if (apiVersion < kTapiLowest || apiVersion > kTapiHighest) return LINEERR_INCOMPATIBLEAPIVERSION;
    if (privileges & ~(LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER))
        return LINEERR_INVALPRIVSELECT;
    const TapiModem& modem = found->modems[deviceId];
    // Media modes the modem lacks are refused only to a caller who wants to own calls; for
    // monitoring or no privilege they are ignored.
    if ((mediaModes & ~modem.mediaModes) != 0 && (privileges & LINECALLPRIVILEGE_OWNER)) return LINEERR_INVALMEDIAMODE;
    auto opened = std::make_shared<TapiLine>();
    opened->app = found;
    opened->handle = Tapi().next++;
    opened->device = deviceId;
    opened->instance = callbackInstance;
    opened->modem = modem;
    found->lines.push_back(opened);
    *line = reinterpret_cast<HLINE>(static_cast<uintptr_t>(opened->handle));
    return 0;
}

LONG lineMakeCall(HLINE line, LPHCALL call, LPCSTR destAddress, DWORD, const LINECALLPARAMS*) {
    std::unique_lock<std::mutex> guard(Tapi().lock);
    TapiLine* found = FindLine(line);
    if (found == nullptr) return LINEERR_INVALLINEHANDLE;
    if (call == nullptr) return LINEERR_INVALPOINTER;
    if (destAddress == nullptr || *destAddress == 0) return LINEERR_INVALADDRESS;
    // A DISCONNECTED call still blocks the line: it has to be dropped, which makes it idle, or
    // deallocated before the next one can be placed.
    for (const auto& existing : found->calls)
        if (existing->state != LINECALLSTATE_IDLE) return LINEERR_CALLUNAVAIL;
    // O_NONBLOCK keeps the open from waiting for a carrier, which does not exist before dialling,
    // and lets Write and the worker's read return at once. O_NOCTTY keeps the modem from becoming
    // the controlling terminal.
    const int fd = open(found->modem.port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return LINEERR_RESOURCEUNAVAIL;
    // The lock is tried without waiting, because Tapi().lock is held here. It makes a port whose
    // dialling is under way elsewhere count as unavailable.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return LINEERR_RESOURCEUNAVAIL;
    }
    termios mode{};
    if (tcgetattr(fd, &mode) == 0) {
        // Raw mode stops the tty from echoing or translating the modem's bytes, so Dial sees CR
        // and LF as sent. CLOCAL allows use of the port without a carrier, and CREAD enables
        // reception.
        cfmakeraw(&mode);
        mode.c_cflag |= CLOCAL | CREAD;
        tcsetattr(fd, TCSANOW, &mode);
    }
    auto placed = std::make_shared<TapiCall>();
    placed->line = found;
    placed->handle = Tapi().next++;
    placed->port = found->modem.port;
    placed->fd = fd;
    // Dialable characters only reach the modem.
    std::string number;
    // Punctuation is dropped, so "(555) 123-4567" is dialled as 5551234567, and a carriage return
    // in the address cannot end the AT command early.
    for (const char* p = destAddress; *p; ++p)
        if (std::strchr("0123456789*#,WwPpTt!@", *p) != nullptr) number += *p;
    // Asynchronous functions return a positive request id, which LINE_REPLY later repeats as its
    // first parameter; negative values are the LINEERR codes.
    const LONG request = Tapi().nextRequest++;
    if (Tapi().nextRequest <= 0) Tapi().nextRequest = 1;
    found->calls.push_back(placed);
    *call = reinterpret_cast<HCALL>(static_cast<uintptr_t>(placed->handle));
    placed->worker = std::thread(&Dial, placed, number, request);
    return request;
}

LONG lineDrop(HCALL call, LPCSTR, DWORD) {
    std::shared_ptr<TapiCall> found;
    LONG request = 0;
    {
        std::lock_guard<std::mutex> guard(Tapi().lock);
        found = FindCall(call);
        if (found == nullptr) return LINEERR_INVALCALLHANDLE;
        request = Tapi().nextRequest++;
        if (Tapi().nextRequest <= 0) Tapi().nextRequest = 1;
    }
    // Read before the worker is stopped, because it decides below how the modem is made to let go.
    const bool wasConnected = found->state == LINECALLSTATE_CONNECTED;
    EndCall(*found);
    if (!found->dropped.exchange(true)) {
        // Dialling is stopped by any character; a connected modem by DTR.
        const int fd = open(found->port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            if (wasConnected) {
                int dtr = TIOCM_DTR;
                ioctl(fd, TIOCMBIC, &dtr);
                ioctl(fd, TIOCMBIS, &dtr);
            } else {
                Write(fd, "\r");
            }
            close(fd);
        }
    }
    std::lock_guard<std::mutex> guard(Tapi().lock);
    // The worker has been joined, so none of its state messages can follow these two: the
    // application sees the reply and then IDLE. The call stays in the list, and its handle valid,
    // until lineDeallocateCall.
    if (found->line != nullptr) TapiPostMessage(*found->line, found->handle, LINE_REPLY, request, 0, 0);
    found->state = LINECALLSTATE_IDLE;
    found->stateMode = 0;
    if (found->line != nullptr) TapiPostMessage(*found->line, found->handle, LINE_CALLSTATE, LINECALLSTATE_IDLE, 0, 0);
    return request;
}

LONG lineDeallocateCall(HCALL call) {
    std::shared_ptr<TapiCall> found;
    {
        std::lock_guard<std::mutex> guard(Tapi().lock);
        found = FindCall(call);
        if (found == nullptr) return LINEERR_INVALCALLHANDLE;
        const DWORD state = found->state;
        // A call in progress must be dropped first. A disconnected one may go directly, as its
        // worker has no more to do than return.
        if (state != LINECALLSTATE_IDLE && state != LINECALLSTATE_DISCONNECTED) return LINEERR_INVALCALLSTATE;
        auto& calls = found->line->calls;
        // Taken out of the list under the lock, so no other function can find the handle any more;
        // the shared_ptr here keeps the call alive until EndCall is done.
        calls.erase(std::remove(calls.begin(), calls.end(), found), calls.end());
    }
    EndCall(*found);
    return 0;
}

LONG lineGetCallStatus(HCALL call, LPLINECALLSTATUS status) {
    std::lock_guard<std::mutex> guard(Tapi().lock);
    std::shared_ptr<TapiCall> found = FindCall(call);
    if (found == nullptr) return LINEERR_INVALCALLHANDLE;
    if (status == nullptr) return LINEERR_INVALPOINTER;
    if (status->dwTotalSize < sizeof(LINECALLSTATUS)) return LINEERR_STRUCTURETOOSMALL;
    const DWORD total = status->dwTotalSize;
    std::memset(status, 0, sizeof(LINECALLSTATUS));
    status->dwTotalSize = total;
    status->dwNeededSize = status->dwUsedSize = sizeof(LINECALLSTATUS);
    status->dwCallState = found->state;
    status->dwCallStateMode = found->stateMode;
    status->dwCallPrivilege = LINECALLPRIVILEGE_OWNER;
    return 0;
}

LONG lineGetID(HLINE line, DWORD, HCALL call, DWORD select, LPVARSTRING deviceId, LPCSTR deviceClass) {
    if (deviceClass == nullptr) return LINEERR_INVALDEVICECLASS;
    std::string wanted;
    // Lower-cased so that the device class compares without regard to case.
    for (const char* p = deviceClass; *p; ++p) wanted += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
    std::unique_lock<std::mutex> guard(Tapi().lock);
    DWORD device = 0;
    std::string port;
    DWORD state = 0;
    if (select == LINECALLSELECT_CALL) {
        std::shared_ptr<TapiCall> found = FindCall(call);
        if (found == nullptr) return LINEERR_INVALCALLHANDLE;
        device = found->line->device;
        port = found->port;
        state = found->state;
    } else if (select == LINECALLSELECT_LINE || select == LINECALLSELECT_ADDRESS) {
        TapiLine* found = FindLine(line);
        if (found == nullptr) return LINEERR_INVALLINEHANDLE;
        device = found->device;
    } else {
        return LINEERR_INVALCALLSELECT;
    }
    // The values needed were copied above, so the port can be opened below without holding up the
    // workers and the other line functions.
    guard.unlock();
    if (wanted == "tapi/line") return Fill(deviceId, &device, sizeof(device), STRINGFORMAT_BINARY);
    if (wanted != "comm/datamodem") return LINEERR_INVALDEVICECLASS;
    if (select != LINECALLSELECT_CALL) return LINEERR_OPERATIONUNAVAIL;
    if (state != LINECALLSTATE_CONNECTED) return LINEERR_INVALCALLSTATE;
    if (deviceId == nullptr) return LINEERR_INVALPOINTER;
    if (deviceId->dwTotalSize < sizeof(VARSTRING)) return LINEERR_STRUCTURETOOSMALL;
    const DWORD size = static_cast<DWORD>(sizeof(HANDLE) + port.size() + 1);
    // Checked before the port is opened: a handle opened for a buffer that cannot take it would
    // have no owner. Fill takes its short path here, so the null data is not read.
    if (sizeof(VARSTRING) + size > deviceId->dwTotalSize) return Fill(deviceId, nullptr, size, STRINGFORMAT_BINARY);
    DWORD error = 0;
    HANDLE handle = kqplatform::OpenCommTty(port, error);
    if (handle == INVALID_HANDLE_VALUE) return LINEERR_RESOURCEUNAVAIL;
    std::vector<BYTE> data(size, 0);
    // The handle comes first and the port name with its terminator follows. With 8-byte handles
    // and a 10-character port name, size is 8 + 10 + 1 = 19. The handle is the caller's from here
    // on; nothing is kept to close it later.
    std::memcpy(data.data(), &handle, sizeof(HANDLE));
    std::memcpy(data.data() + sizeof(HANDLE), port.c_str(), port.size() + 1);
    return Fill(deviceId, data.data(), size, STRINGFORMAT_BINARY);
}

LONG lineTranslateAddress(HLINEAPP app, DWORD deviceId, DWORD apiVersion, LPCSTR addressIn, DWORD, DWORD,
                          LPLINETRANSLATEOUTPUT output) {
    {
        std::lock_guard<std::mutex> guard(Tapi().lock);
        TapiApp* found = FindApp(app);
        if (found == nullptr) return LINEERR_INVALAPPHANDLE;
        if (deviceId >= found->modems.size()) return LINEERR_BADDEVICEID;
    }
    if (apiVersion < kTapiLowest || apiVersion > kTapiHighest) return LINEERR_INCOMPATIBLEAPIVERSION;
    if (addressIn == nullptr || output == nullptr) return LINEERR_INVALPOINTER;
    if (output->dwTotalSize < sizeof(LINETRANSLATEOUTPUT)) return LINEERR_STRUCTURETOOSMALL;
    const DWORD total = output->dwTotalSize;
    const DWORD length = static_cast<DWORD>(std::strlen(addressIn) + 1);
    std::memset(output, 0, sizeof(LINETRANSLATEOUTPUT));
    output->dwTotalSize = total;
    // No dialling rules are applied: the address is returned twice, as dialable and as displayable
    // text, each with its terminator. "555-1234" has length 9 and needs 18 bytes beyond the
    // structure. The dash stays in; lineMakeCall removes it.
    output->dwNeededSize = sizeof(LINETRANSLATEOUTPUT) + 2 * length;
    output->dwUsedSize = sizeof(LINETRANSLATEOUTPUT);
    if (output->dwNeededSize > total) return 0;
    BYTE* base = reinterpret_cast<BYTE*>(output);
    std::memcpy(base + sizeof(LINETRANSLATEOUTPUT), addressIn, length);
    std::memcpy(base + sizeof(LINETRANSLATEOUTPUT) + length, addressIn, length);
    output->dwDialableStringSize = output->dwDisplayableStringSize = length;
    output->dwDialableStringOffset = sizeof(LINETRANSLATEOUTPUT);
    output->dwDisplayableStringOffset = sizeof(LINETRANSLATEOUTPUT) + length;
    output->dwUsedSize = output->dwNeededSize;
    return 0;
}

LONG lineClose(HLINE line) {
    std::vector<std::shared_ptr<TapiCall>> calls;
    {
        std::lock_guard<std::mutex> guard(Tapi().lock);
        TapiLine* found = FindLine(line);
        if (found == nullptr) return LINEERR_INVALLINEHANDLE;
        // The calls are moved out so that their workers can be joined after the lock is released.
        // Clearing each line pointer in the same locked step keeps a running worker from posting
        // through the line erased below.
        calls.swap(found->calls);
        for (auto& call : calls) call->line = nullptr;
        auto& lines = found->app->lines;
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [found](const std::shared_ptr<TapiLine>& l) { return l.get() == found; }),
                    lines.end());
    }
    for (auto& call : calls) EndCall(*call);
    return 0;
}

LONG lineShutdown(HLINEAPP app) {
    // Handles are collected rather than pointers, because lineClose takes the lock itself and
    // looks each line up again; one closed in the meantime merely gives an error that is ignored.
    std::vector<HLINE> lines;
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> guard(Tapi().lock);
        TapiApp* found = FindApp(app);
        if (found == nullptr) return LINEERR_INVALAPPHANDLE;
        for (auto& line : found->lines) lines.push_back(reinterpret_cast<HLINE>(static_cast<uintptr_t>(line->handle)));
        window = found->window;
    }
    // Closing the lines joins their workers, so nothing more is posted for them by the time the
    // queue is emptied and the window destroyed. Win32 requires the thread that created the window
    // for both of those steps.
    for (HLINE line : lines) lineClose(line);
    std::shared_ptr<TapiApp> keep;
    {
        std::lock_guard<std::mutex> guard(Tapi().lock);
        auto it = Tapi().apps.find(static_cast<DWORD>(reinterpret_cast<uintptr_t>(app)));
        if (it != Tapi().apps.end()) {
            keep = it->second;
            Tapi().apps.erase(it);
        }
    }
    // Messages not yet dispatched go with the window.
    MSG message{};
    // Each removed message still owns its TapiPost, which TapiWindowProc will not get to free. The
    // callback is not run for these.
    while (PeekMessageW(&message, window, kTapiPosted, kTapiPosted, PM_REMOVE))
        delete reinterpret_cast<TapiPost*>(message.lParam);
    DestroyWindow(window);
    return 0;
}
