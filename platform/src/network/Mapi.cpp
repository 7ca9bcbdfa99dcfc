// Simple MAPI over libcurl's SMTP client: the message goes to the server of
// WIN.INI's [MAIL] setting, to the message's own recipients only, from the
// originator's address or else the setting's account address "SMTPSender"
// (the envelope sender and the From: address; without one nothing is sent).
#include <dlfcn.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/system/MachineRoot.h"
#include "platform/PlatformTesting.h"
#include "platform/network/WinMapi.h"
#include "platform/registry/WinProfile.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/src/network/CurlLibrary.h"

namespace {

// Sends a MAPI message as one plain-text mail: MAPISendMail checks the message and its addresses,
// takes a logon answer if the setting asks for one, builds the full text in memory and lets
// libcurl pull it through MailRead. While the transfer runs, MailHeard gathers the server's
// refusing reply, which is kept per thread until that thread's next send and handed out by
// MAPIServerReplyW. Logon answers come from a process-wide queue behind one mutex, filled in
// advance by PlatformQueueMailLogonAnswer, so no dialog is opened here. PlatformConfigureMail
// writes the WIN.INI settings that a send reads afresh.
struct MailLogons {
    std::mutex lock;
    std::deque<PlatformMailLogonAnswer> queued;
    int shown = 0;
};

// Made on first use and left undestroyed, so a thread that still sends mail while the process
// exits finds a live mutex.
MailLogons& Logons() {
    static auto* logons = new MailLogons();
    return *logons;
}

// Asks for the length first, then converts into a buffer of that size. The length goes in
// explicitly, so no terminator is counted or stored; an empty text or a failed conversion gives an
// empty string.
std::string MailWideToBytes(const std::u16string& text, UINT codePage) {
    if (text.empty()) return std::string();
    const int needed = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), needed, nullptr,
                            nullptr);
    return bytes;
}

// An ANSI text of the message as UTF-8.
std::string MailAnsiToUtf8(const char* text) {
    if (text == nullptr || *text == 0) return std::string();
    const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // With -1 the count includes the terminator: "abc" gives 4, and the resize below brings it
    // back to 3. A failed conversion starts with one character and ends empty.
    std::u16string wide(needed > 0 ? static_cast<size_t>(needed) : 1, u'\0');
    if (needed > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed);
    wide.resize(wide.size() - 1);
    return MailWideToBytes(wide, CP_UTF8);
}

// A header value: line breaks become spaces; non-ASCII as an encoded word.
std::string MailHeaderText(const std::string& utf8) {
    std::string plain;
    bool ascii = true;
    for (char c : utf8) {
        if (c == '\r' || c == '\n') c = ' ';
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        plain += c;
    }
    if (ascii) return plain;
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded = "=?UTF-8?B?";
    for (size_t i = 0; i < plain.size(); i += 3) {
        const size_t left = plain.size() - i;
        // Three bytes make four characters, and a short last group is filled up with "=". The two
        // bytes C3 A9 give the group C3A900 and the sextets 48, 58 and 36, so "w6k=" comes out.
        const unsigned group = (static_cast<unsigned char>(plain[i]) << 16) |
                               (left > 1 ? static_cast<unsigned char>(plain[i + 1]) << 8 : 0) |
                               (left > 2 ? static_cast<unsigned char>(plain[i + 2]) : 0);
        encoded += kAlphabet[(group >> 18) & 63];
        encoded += kAlphabet[(group >> 12) & 63];
        encoded += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        encoded += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return encoded + "?=";
}

// The address of a recipient ("SMTP:" taken off); empty when it is not a
// plain address (blanks, brackets, line breaks or no '@').
std::string MailAddressOf(const MapiRecipDesc& recipient) {
    std::string address = recipient.lpszAddress != nullptr && *recipient.lpszAddress ? recipient.lpszAddress
                          : recipient.lpszName != nullptr                            ? recipient.lpszName
                                                                                      : "";
    if (address.size() >= 5) {
        std::string prefix = address.substr(0, 5);
        for (char& c : prefix) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (prefix == "SMTP:") address = address.substr(5);
    }
    // MailMessageId relies on the '@' found here, and the header and envelope lines put the result
    // between "<" and ">", which a blank or a bracket in it would break.
    if (address.find('@') == std::string::npos) return std::string();
    for (unsigned char c : address) {
        if (c <= ' ' || c == '<' || c == '>' || c == '"' || c == ',' || c >= 0x7F) return std::string();
    }
    return address;
}

std::string MailProfileText(const char* key) {
    char buffer[512] = {};
    GetPrivateProfileStringA("MAIL", key, "", buffer, sizeof(buffer), "WIN.INI");
    return buffer;
}

// Decides whether MAPISendMail may log on without TLS. The server setting may carry a port, which
// is taken off first: "localhost:2525" is compared as "localhost".
bool MailServerIsLoopback(const std::string& server) {
    std::string host = server;
    // An IPv6 address stands in brackets because its own colons would be taken for the port's;
    // "[::1]:2525" has its "]" at 4, so three characters from 1 on give "::1".
    if (!host.empty() && host[0] == '[') {
        const size_t end = host.find(']');
        host = host.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    } else {
        const size_t colon = host.rfind(':');
        if (colon != std::string::npos) host = host.substr(0, colon);
    }
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

struct MailUpload {
    std::string bytes;
    size_t sent = 0;
};

// libcurl's read callback: hands over the next piece and moves sent on. For a 10-byte message and
// room for 4 the calls return 4, 4, 2 and then 0, which tells libcurl that the upload is complete.
size_t MailRead(char* buffer, size_t size, size_t count, void* context) {
    MailUpload* upload = static_cast<MailUpload*>(context);
    size_t room = size * count;
    const size_t left = upload->bytes.size() - upload->sent;
    if (room > left) room = left;
    upload->bytes.copy(buffer, room, upload->sent);
    upload->sent += room;
    return room;
}

std::string MailDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[64];
    std::strftime(text, sizeof(text), "%a, %d %b %Y %H:%M:%S +0000", &parts);
    return text;
}

// A display name for From: a quoted string, or an encoded word when it is
// not ASCII.
std::string MailDisplayName(const std::string& utf8) {
    const std::string text = MailHeaderText(utf8);
    if (text.rfind("=?UTF-8?B?", 0) == 0) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Quotes and backslashes are escaped so that the name can't end its own quoted string
        // early.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A unique Message-ID in the sender's domain.
std::string MailMessageId(const std::string& sender) {
    std::random_device random;
    char unique[64];
    std::snprintf(unique, sizeof(unique), "%08x%08x.%llx", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()), static_cast<unsigned long long>(std::time(nullptr)));
    // sender must hold an '@', since substr throws when find fails; MAPISendMail passes only what
    // MailAddressOf let through.
    return "<" + std::string(unique) + sender.substr(sender.find('@')) + ">";
}

std::string MailSystemFolder() { return PlatformMachineRoot() + "/drive_c/Windows/System32"; }

// The server's reply that refused this thread's last MAPISendMail.
thread_local std::u16string t_refusal;

// The server's reply lines while a message is sent: the reply that refused
// (4xx or 5xx) and was not taken back, its continuation lines joined by
// blanks.
struct MailReplies {
    std::string refusal;
    bool continued = false;  // the last refusal line ended in "-": more follow
};

int MailHeard(CURL*, curl_infotype type, char* data, size_t size, void* context) {
    if (type != CURLINFO_HEADER_IN) return 0;
    MailReplies* replies = static_cast<MailReplies*>(context);
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const bool refusal = line.size() >= 3 && (line[0] == '4' || line[0] == '5') && line[1] >= '0' && line[1] <= '9' &&
                         line[2] >= '0' && line[2] <= '9';
    if (!refusal) {
        // A later reply that took the command undoes an earlier refusal
        // (EHLO refused, HELO taken); the closing 221 after one does not.
        if (line.rfind("221", 0) != 0) replies->refusal.clear();
        replies->continued = false;
        return 0;
    }
    // Only what can be read: the server's control characters go.
    std::string text;
    for (unsigned char c : line) text += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    // SMTP marks a reply line that has a successor with "-" after the code. "550-No such" and "550
    // user here" become "550 No such user here": the first line is stored with its dash blanked,
    // the second adds its text from position 4.
    const bool more = text.size() > 3 && text[3] == '-';
    if (replies->continued) replies->refusal += " " + (text.size() > 4 ? text.substr(4) : std::string());
    else replies->refusal = text;
    if (more && !replies->continued) replies->refusal[3] = ' ';
    replies->continued = more;
    if (replies->refusal.size() > 400) replies->refusal.resize(400);
    return 0;
}

}  // namespace

// The message's recipients and sender are checked before the logon, and the logon comes before the
// connection, so a message with a bad recipient or no sender uses up no logon answer and reaches
// no server.
ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, ULONG flags, ULONG) {
    // Cleared before the first return, so MAPIServerReplyW can't show a reply from an earlier
    // send.
    t_refusal.clear();
    if (message == nullptr) return MAPI_E_FAILURE;
    // Only text is built below, so a message with files is turned down instead of going out
    // without them.
    if (message->nFileCount > 0) return MAPI_E_ATTACHMENT_NOT_FOUND;
    const std::string server = MailProfileText("SMTPServer");
    if (server.empty()) return MAPI_E_FAILURE;
    std::vector<std::string> to, cc, all;
    for (ULONG i = 0; i < message->nRecipCount && message->lpRecips != nullptr; ++i) {
        const MapiRecipDesc& recipient = message->lpRecips[i];
        if (recipient.ulRecipClass == MAPI_ORIG) continue;
        const std::string address = MailAddressOf(recipient);
        if (address.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
        if (recipient.ulRecipClass == MAPI_TO) to.push_back(address);
        else if (recipient.ulRecipClass == MAPI_CC) cc.push_back(address);
        // This list feeds the envelope. A recipient of a class other than To and Cc is put here
        // alone, so the message reaches it without naming it in a header.
        all.push_back(address);
    }
    if (all.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
    // The sender: the originator's own address, else the mail account's.
    std::string sender;
    if (message->lpOriginator != nullptr && message->lpOriginator->lpszAddress != nullptr &&
        *message->lpOriginator->lpszAddress != 0)
        sender = MailAddressOf(*message->lpOriginator);
    if (sender.empty()) {
        MapiRecipDesc account{};
        std::string configured = MailProfileText("SMTPSender");
        account.lpszAddress = configured.data();
        sender = MailAddressOf(account);
    }
    if (sender.empty()) {
        OutputDebugStringA("MAPISendMail: no sender address (WIN.INI [MAIL] SMTPSender); nothing sent");
        return MAPI_E_FAILURE;
    }

    PlatformMailLogonAnswer logon;
    const bool wantsLogon = GetPrivateProfileIntA("MAIL", "SMTPLogon", 0, "WIN.INI") != 0;
    if (wantsLogon) {
        if (!(flags & MAPI_LOGON_UI)) return MAPI_E_LOGIN_FAILURE;
        MailLogons& logons = Logons();
        std::lock_guard<std::mutex> guard(logons.lock);
        // Counted before the queue is looked at: a logon that finds no answer waiting counts as
        // shown and then as cancelled.
        ++logons.shown;
        if (logons.queued.empty()) return MAPI_USER_ABORT;
        logon = logons.queued.front();
        logons.queued.pop_front();
        if (!logon.ok) return MAPI_USER_ABORT;
    }

    const kqcurl::Entries* curl = kqcurl::Load();
    if (curl == nullptr) return MAPI_E_FAILURE;

    MailUpload upload;
    std::string& text = upload.bytes;
    text += "Date: " + MailDateNow() + "\r\n";
    text += "Message-ID: " + MailMessageId(sender) + "\r\n";
    if (message->lpOriginator != nullptr && message->lpOriginator->lpszName != nullptr &&
        *message->lpOriginator->lpszName != 0)
        text += "From: " + MailDisplayName(MailAnsiToUtf8(message->lpOriginator->lpszName)) + " <" + sender + ">\r\n";
    else
        text += "From: <" + sender + ">\r\n";
    auto addressLine = [&text](const char* name, const std::vector<std::string>& list) {
        if (list.empty()) return;
        text += name;
        for (size_t i = 0; i < list.size(); ++i) text += (i ? ", <" : " <") + list[i] + ">";
        text += "\r\n";
    };
    addressLine("To:", to);
    addressLine("Cc:", cc);
    text += "Subject: " + MailHeaderText(MailAnsiToUtf8(message->lpszSubject)) + "\r\n";
    text += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    // The note text is taken as UTF-8; its lines end in CR LF on the wire.
    for (const char* p = message->lpszNoteText; p != nullptr && *p; ++p) {
        // Each CR is dropped and each LF gets one put before it, so lines ending in LF and lines
        // ending in CR LF come out alike and no CR is doubled.
        if (*p == '\r') continue;
        if (*p == '\n') text += '\r';
        text += *p;
    }
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) text += "\r\n";

    CURL* handle = curl->easy_init();
    if (handle == nullptr) return MAPI_E_FAILURE;
    curl_slist* recipients = nullptr;
    // slist_append returns the list's head, and libcurl keeps only a pointer to the list, so it is
    // freed after the transfer.
    for (const std::string& address : all) recipients = curl->slist_append(recipients, address.c_str());
    const std::string url = "smtp://" + server;
    const std::string user = MailWideToBytes(logon.user, CP_UTF8);
    const std::string password = MailWideToBytes(logon.password, CP_UTF8);
    curl->easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp");
    const std::string envelopeSender = "<" + sender + ">";
    curl->easy_setopt(handle, CURLOPT_MAIL_FROM, envelopeSender.c_str());
    curl->easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients);
    curl->easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl->easy_setopt(handle, CURLOPT_READFUNCTION, &MailRead);
    curl->easy_setopt(handle, CURLOPT_READDATA, &upload);
    // Timeouts must not rely on signals in a program with several threads. 20 seconds are allowed
    // for connecting, 120 for the whole transfer.
    curl->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 20L);
    curl->easy_setopt(handle, CURLOPT_TIMEOUT, 120L);
    if (wantsLogon) {
        curl->easy_setopt(handle, CURLOPT_USERNAME, user.c_str());
        curl->easy_setopt(handle, CURLOPT_PASSWORD, password.c_str());
        // The logon crosses the network only inside TLS.
        if (!MailServerIsLoopback(server)) curl->easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    // The server's replies are heard, never its logon lines sent out.
    MailReplies replies;
    curl->easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &MailHeard);
    curl->easy_setopt(handle, CURLOPT_DEBUGDATA, &replies);
    curl->easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    // upload, replies and recipients are used through pointers during this call and have to live
    // until it returns.
    const CURLcode result = curl->easy_perform(handle);
    curl->slist_free_all(recipients);
    curl->easy_cleanup(handle);
    if (result == CURLE_OK) return SUCCESS_SUCCESS;
    if (!replies.refusal.empty()) {
        const std::string& text = replies.refusal;
        const int needed = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
        t_refusal.assign(needed > 0 ? static_cast<size_t>(needed) : 0, u'\0');
        if (needed > 0)
            MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), t_refusal.data(), needed);
    }
    return result == CURLE_LOGIN_DENIED ? MAPI_E_LOGIN_FAILURE : MAPI_E_FAILURE;
}

// Returns the length without the terminator once copied, otherwise the size needed with it. A
// reply of 21 characters asks for 22: size 21 copies nothing and returns 22, size 22 copies and
// returns 21. With no reply kept, a fitting buffer gets an empty text and 0 comes back.
ULONG MAPIServerReplyW(LPWSTR buffer, ULONG size) {
    const ULONG length = static_cast<ULONG>(t_refusal.size());
    if (buffer == nullptr || size <= length) return length + 1;
    t_refusal.copy(buffer, length);
    buffer[length] = 0;
    return length;
}

// An empty server name turns mail off: the null key removes the whole [MAIL] section, and the
// MAPI32.DLL entry goes too. Otherwise the settings are written and that entry is made a link to
// the module holding MAPISendMail.
void PlatformConfigureMail(const std::u16string& server, bool logon) {
    const std::string serverBytes = MailWideToBytes(server, CP_UTF8);
    const std::filesystem::path file = std::filesystem::path(MailSystemFolder()) / "MAPI32.DLL";
    std::error_code error;
    if (serverBytes.empty()) {
        WritePrivateProfileStringA("MAIL", nullptr, nullptr, "WIN.INI");
        std::filesystem::remove(file, error);
        return;
    }
    WritePrivateProfileStringA("MAIL", "MAPI", "1", "WIN.INI");
    WritePrivateProfileStringA("MAIL", "SMTPServer", serverBytes.c_str(), "WIN.INI");
    WritePrivateProfileStringA("MAIL", "SMTPLogon", logon ? "1" : "0", "WIN.INI");
    Dl_info info{};
    // dladdr names the module file that holds this function. When it can't, the settings stay
    // written and no link is made.
    if (dladdr(reinterpret_cast<void*>(&MAPISendMail), &info) == 0 || info.dli_fname == nullptr) return;
    // symlink_status does not follow a link, so one whose target is gone still counts as present
    // and is left as it is.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) return;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::create_symlink(std::filesystem::absolute(info.dli_fname, error), file, error);
}

void PlatformQueueMailLogonAnswer(const PlatformMailLogonAnswer& answer) {
    MailLogons& logons = Logons();
    std::lock_guard<std::mutex> guard(logons.lock);
    logons.queued.push_back(answer);
}

// Counts the sends that came as far as asking for a logon since the last reset, cancelled ones
// included.
int PlatformMailLogonCount() {
    MailLogons& logons = Logons();
    std::lock_guard<std::mutex> guard(logons.lock);
    return logons.shown;
}

void PlatformResetMailLogons() {
    MailLogons& logons = Logons();
    std::lock_guard<std::mutex> guard(logons.lock);
    logons.queued.clear();
    logons.shown = 0;
}
