#pragma once
// The online update of the page script: the checksum of a download, the
// worker that asks the update service on its own thread, the dialog that
// shows its progress and applies a verified script, and the stored copy
// used at later starts.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/network/WinInet.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CProgressCtrl.h"
#include "registration/record/FieldList.h"
#include "registration/script/PmString.h"
#include "registration/wizard/UpdateFolder.h"

class RegWind;

// Thrown by RegWind::LoadSavedUpdate once the stored script was read, so
// that the parser stops reading the built-in one.
struct RegWindLoadedUpdate {};

constexpr UINT kMessageUpdateProgress = 0x434;
constexpr UINT kMessageUpdateReady = 0x435;
constexpr UINT kMessageUpdateEnded = 0x436;

// s = s + b, then s rotated left by one bit, for every byte.
uint32_t UpdateChecksum(const BYTE* bytes, size_t count);

// The process-wide flag the worker clears: one update run per process.
bool& UpdateOffered();

// The stored script: UTF-8 after a byte-order mark; a file without the mark
// (an older one) is read one character per byte. False when the file cannot
// be opened or written.
bool WriteStoredPages(const PmString& path, const std::u16string& text);
bool ReadStoredPages(const PmString& path, std::u16string& text);

class UpdateWorker {
public:
    UpdateWorker(const FieldList& updateData, HWND dialog, HKEY productKey, const PmString& language);
    ~UpdateWorker();
    UpdateWorker(const UpdateWorker&) = delete;
    UpdateWorker& operator=(const UpdateWorker&) = delete;

    // Under the lock: progress += step, the text replaced; then 0x434.
    void SetProgress(int step, const PmString& text);
    bool IsStopped() const;
    void Stop();
    void Done();
    // The text and progress, under the lock.
    void Read(PmString& text, int& progress);
    const std::u16string& GetDownloadedText() const { return m_downloaded; }

    void Run();

private:
    // The progress texts the run shows, numbers below kTextCount of the
    // "RUPD" table, read when the worker is made on the dialog's thread: the
    // run never reads the process-wide tables, which the dialog's thread
    // replaces or clears, also while a cancelled run is still ending.
    static constexpr int kTextCount = 17;
    const PmString& Text(int n) const { return m_texts[n]; }
    void Send(UINT message);
    bool SaveUpdatedPages();

    PmString m_texts[kTextCount];
    PmString m_text;
    std::mutex m_lock;
    HANDLE m_stopEvent;
    HANDLE m_doneEvent;
    FieldList m_updateData;
    int m_progress = 0;
    bool m_success = false;
    std::u16string m_downloaded;
    HWND m_dialog;
    HKEY m_productKey;
    PmString m_language;
    HINTERNET m_root = nullptr;
    HINTERNET m_connection = nullptr;
};

DWORD UpdateThreadProc(LPVOID worker);

class ResUpdateDialog : public CDialog {
public:
    static constexpr UINT kTemplate = 2099;
    static constexpr int kProgressBar = 1021;
    static constexpr int kProgressText = 1022;

    ResUpdateDialog(RegWind* wizard, const FieldList& updateData);
    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override;

protected:
    DECLARE_MESSAGE_MAP()
    LRESULT OnProgress(WPARAM, LPARAM);
    LRESULT OnReady(WPARAM, LPARAM);
    LRESULT OnEnded(WPARAM, LPARAM);

private:
    void Refresh();
    void ApplyUpdate();
    void Forget();

    RegWind* m_wizard;
    FieldList m_updateData;
    UpdateWorker* m_worker = nullptr;
    CProgressCtrl m_bar;
};
