#pragma once
// The byte-level device of the modem channel: reads (some, exactly n, until
// quiet, until a text), dropping input, its progress and trace output, the
// dump of the bytes and its cancel flag. The raw port operations belong to
// the derived device. Results: 0 or a byte count, -1 port error, -999
// time-out, -9999 cancelled.
#include <memory>

#include "platform/system/WinTypes.h"
#include "registration/script/PmString.h"
#include "registration/channels/Timer.h"

class Displayer;
class Dumper;

constexpr int kCommPortError = -1;
constexpr int kCommTimedOut = -999;
constexpr int kCommCancelled = -9999;

class CommDevice {
public:
    explicit CommDevice(const PmString& name);
    CommDevice(const CommDevice&) = delete;
    CommDevice& operator=(const CommDevice&) = delete;

    virtual void SetName(const PmString& name) { m_name = name; }
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual int SendBytes(const BYTE* bytes, LONG count) { return SendPtr(bytes, count); }
    // The characters as raw 2-byte units.
    virtual int SendString(const PmString& text);
    virtual int SendPtr(const BYTE* bytes, LONG count) = 0;
    // 0 or -1; never waits for data.
    virtual int ReadRaw(BYTE* buffer, LONG count, LONG* read) = 0;
    // Until count bytes came or more than idleTenths empty tenths passed:
    // the count read (a NUL behind a short read), -9999 when cancelled.
    virtual LONG ReadFully(BYTE* buffer, LONG count, LONG idleTenths);
    // Exactly count bytes, each wait ending after tries empty tenths; a
    // failed wait's result (not the bytes read so far).
    virtual LONG ComInMin(BYTE* buffer, LONG count, LONG tries);
    // The next bytes that come, at most count.
    virtual LONG ReadSome(BYTE* buffer, LONG count, short tries);
    virtual int WaitForString(const char* pattern, LONG hundredths, LONG quietTenths);
    virtual LONG BytesWaiting() = 0;
    // Drops input until a read brings nothing; limit (hundredths, 0 none)
    // ends it with -999.
    virtual int TossInput(LONG quietTenths, LONG limitHundredths);
    virtual int ResetDevice(int speedIndex = -1) = 0;
    virtual LONG SetTimeout(LONG value);
    virtual void SetBufferSize(LONG size) { m_bufferSize = size; }
    virtual void ShowStatus(const PmString& text);
    virtual void ShowTraceStatus(const PmString& text);
    virtual void Trace(const PmString& text);
    virtual void SetStatusDisplayer(Displayer* displayer) { m_status = displayer; }
    virtual void SetDumper(Dumper* dumper) { m_dumper = dumper; }
    virtual void SetTraceEnabled(short enabled) { m_traceEnabled = enabled; }
    virtual void SetTraceDisplayer(Displayer* displayer) { m_trace = displayer; }
    virtual void RestartTimer() { m_timer.Restart(); }
    virtual LONG ElapsedSeconds() const { return m_timer.ElapsedSeconds(); }
    // Entry of a string resource, unscrambled when asked, in the ANSI code
    // page with append behind it; an empty entry sends nothing.
    virtual int SendIndirectString(short table, short entry, char append, bool scrambled);
    virtual void SetNumberToDial(const char* number);
    virtual PmString LastLineStatus() const { return m_lastLineStatus; }
    virtual void Reset();
    virtual ~CommDevice();
    virtual void AllocBuffers();
    virtual void Shutdown();

    bool IsCancelled() const { return m_cancel; }
    void SetCancelled(bool cancelled) { m_cancel = cancelled; }
    HANDLE GetPortHandle() const { return m_port; }
    const PmString& GetName() const { return m_name; }
    const char* GetDialString() const { return m_dialString; }
    bool IsTracing() const { return m_traceEnabled != 0; }
    Displayer* GetStatusDisplayer() const { return m_status; }
    Displayer* GetTraceDisplayer() const { return m_trace; }
    void SetLastLineStatus(const PmString& text) { m_lastLineStatus = text; }
    // While set, dumps show every byte as '*' (the user's fields and logon
    // secrets never reach the trace in the clear).
    void SetDumpMasked(bool masked) { m_dumpMasked = masked; }
    // The next dump of exactly count bytes shows image instead (not owned;
    // null ends it).
    void SetDumpImage(const BYTE* image, LONG count) {
        m_dumpImage = image;
        m_dumpImageCount = count;
    }
    // The bytes to the Dumper under label, masked as set.
    void DumpBytes(const WCHAR* label, const BYTE* bytes, LONG count);

protected:
    std::unique_ptr<BYTE[]> m_scratchIn;
    std::unique_ptr<BYTE[]> m_scratchOut;
    HANDLE m_port = nullptr;
    LONG m_bufferSize = 1024;
    PmString m_name;
    LONG m_timeout = 0;
    bool m_cancel = false;
    char m_dialString[256] = {};
    Displayer* m_status = nullptr;
    Displayer* m_trace = nullptr;
    Dumper* m_dumper = nullptr;
    Timer m_timer;
    short m_traceEnabled = 0;
    PmString m_lastLineStatus;
    bool m_dumpMasked = false;
    const BYTE* m_dumpImage = nullptr;
    LONG m_dumpImageCount = 0;
};

// Entry number entry (from 1) of string resource table: the text between
// the (entry - 1)-th line feed and the next. A missing resource is reported
// in a message box and gives "".
PmString GetCStringInd(short table, short entry);
// XOR with the deployment's 8-character key, restarting after the eighth.
void UnscrambleText(WCHAR* text);
