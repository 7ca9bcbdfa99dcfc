#include "registration/wizard/ResUpdate.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/channels/InternetLibrary.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/channels/RpcCall.h"

namespace {

// The program's revision keyword; the number from its seventh character.
const char16_t kUpdateRevisionText[] = u"$Rev: 374 $";
const WCHAR kUpdatePath[] = u"/lookups/resUpdate/";

PmString UpdateText(int n) { return GetTableText(u"", n, FieldTag("RUPD")); }

bool CreateFolderLevel(const PmString& path) {
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

uint32_t UpdateChecksum(const BYTE* bytes, size_t count) {
    uint32_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += bytes[i];
        sum = (sum << 1) | (sum >> 31);
    }
    return sum;
}

bool& UpdateOffered() {
    static bool offered = true;
    return offered;
}

PmString& CurrentUpdateFolder() {
    static PmString* folder = new PmString;
    return *folder;
}

bool WriteStoredPages(const PmString& path, const std::u16string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes = "\xEF\xBB\xBF";
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    if (needed > 0) {
        const size_t start = bytes.size();
        bytes.resize(start + static_cast<size_t>(needed));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[start], needed, nullptr, nullptr);
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

bool ReadStoredPages(const PmString& path, std::u16string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    text.clear();
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        const int needed = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, static_cast<int>(bytes.size() - 3), nullptr, 0);
        if (needed > 0) {
            text.resize(static_cast<size_t>(needed));
            MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, static_cast<int>(bytes.size() - 3), &text[0], needed);
        }
    } else {
        for (unsigned char c : bytes) text += static_cast<char16_t>(c);
    }
    return true;
}

// ---- The worker ---------------------------------------------------------------------------

UpdateWorker::UpdateWorker(const FieldList& updateData, HWND dialog, HKEY productKey, const PmString& language)
    : m_stopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_doneEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_updateData(updateData),
      m_dialog(dialog),
      m_productKey(productKey),
      m_language(language) {
    for (int n = 0; n < kTextCount; ++n) m_texts[n] = UpdateText(n);
    BindWinInet();
}

UpdateWorker::~UpdateWorker() {
    if (IsWinInetBound()) {
        for (HINTERNET handle : {m_connection, m_root})
            if (handle != nullptr) WinInet().closeHandle(handle);
    }
    CloseHandle(m_stopEvent);
    CloseHandle(m_doneEvent);
}

void UpdateWorker::SetProgress(int step, const PmString& text) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_progress += step;
        m_text = text;
    }
    Send(kMessageUpdateProgress);
}

bool UpdateWorker::IsStopped() const { return WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0; }
void UpdateWorker::Stop() { SetEvent(m_stopEvent); }
void UpdateWorker::Done() { SetEvent(m_doneEvent); }

void UpdateWorker::Read(PmString& text, int& progress) {
    std::lock_guard<std::mutex> guard(m_lock);
    text = m_text;
    progress = m_progress;
}

void UpdateWorker::Send(UINT message) {
    if (m_dialog != nullptr) SendMessageW(m_dialog, message, 0, reinterpret_cast<LPARAM>(this));
}

bool UpdateWorker::SaveUpdatedPages() {
    const PmString name = PmString(u"pages") + m_language + PmString(u".dat");
    PmString folder;
    WCHAR stored[MAX_PATH + 1] = {};
    DWORD size = sizeof(stored) - sizeof(WCHAR), type = 0;
    const LONG read = m_productKey != nullptr
                          ? RegQueryValueExW(m_productKey, u"Updates", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size)
                          : ERROR_FILE_NOT_FOUND;
    if (read != ERROR_SUCCESS && read != ERROR_FILE_NOT_FOUND) return false;
    if (read == ERROR_SUCCESS && type == REG_SZ && stored[0] != 0 &&
        WriteStoredPages(PmString(stored) + PmString(u"\\") + name, m_downloaded)) {
        CurrentUpdateFolder() = PmString(stored);
        return true;
    }
    WCHAR base[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, base)) || base[0] == 0) {
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, base)) || base[0] == 0)
            GetWindowsDirectoryW(base, MAX_PATH);
    }
    folder = PmString(base);
    if (!CreateFolderLevel(folder)) return false;
    for (const PmString& level : {PmString(u"Pelmartech"), PmString(u"Tamrelon"), PmString(u"Updates"),
                                  m_updateData.GetValue(FieldTag("PROD"))}) {
        folder += PmString(u"\\") + level;
        if (!CreateFolderLevel(folder)) return false;
    }
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    PmString last;
    last.Format(u"%s-%03X", m_updateData.GetValue(FieldTag("BlVr")).c_str(), std::rand() % 1000);
    folder += PmString(u"\\") + last;
    if (!CreateDirectoryW(folder.c_str(), nullptr)) return false;  // the last level is new
    if (m_productKey != nullptr)
        RegSetValueExW(m_productKey, u"Updates", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.GetLength() + 1) * sizeof(WCHAR)));
    CurrentUpdateFolder() = folder;
    return WriteStoredPages(folder + PmString(u"\\") + name, m_downloaded);
}

void UpdateWorker::Run() {
    UpdateOffered() = false;
    bool ended = false;  // 0x436 sent
    auto end = [&](int n) {
        SetProgress(0, Text(n));
        Send(kMessageUpdateEnded);
        ended = true;
    };
    SetProgress(0, Text(4));
    bool ready = false;
    if (IsWinInetBound()) {
        SetProgress(5, Text(4));
        if (WinInet().attemptConnect(0) == 0) {
            SetProgress(5, Text(4));
            ready = true;
        }
    }
    if (!ready) end(5);
    if (ready && !IsStopped()) {
        SetProgress(0, Text(6));
        m_root = WinInet().open(u"Tamrelon", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (m_root == nullptr) {
            end(5);
        } else if (!IsStopped()) {
            SetProgress(5, Text(6));
            m_connection = WinInet().connect(m_root, DeployedUpdateHost().c_str(), INTERNET_DEFAULT_HTTPS_PORT, nullptr,
                                             nullptr, INTERNET_SERVICE_HTTP, 0, 0);
            if (m_connection == nullptr) end(5);
            else if (!IsStopped()) SetProgress(5, Text(6));
        }
    }
    if (!ended && m_connection != nullptr && !IsStopped()) {
        [&] {
            SetProgress(0, Text(7));
            RpcCall check(m_connection, PmString(kUpdatePath), PmString(u"appUpdateCheck"), true);
            check.AddIntParam(static_cast<int>(wcstol(kUpdateRevisionText + 6, nullptr, 10)));
            for (const char* tag : {"PROD", "BlVr", "VERS"}) check.AddStringParam(m_updateData.GetValue(FieldTag(tag)));
            check.AddStringParam(m_language);
            if (!check.Execute(false)) {
                if (check.GetStatus() != 801) end(16);
                return;
            }
            if (IsStopped()) return;
            SetProgress(10, Text(9));
            PmString identifier;
            if (!check.GetStringResult(identifier)) return;
            RpcCall download(m_connection, PmString(kUpdatePath), PmString(u"appUpdateDownload"), true);
            download.AddStringParam(identifier);
            if (!download.Execute(false)) return end(10);
            if (IsStopped()) return;
            SetProgress(30, Text(9));
            const BYTE* bytes = nullptr;
            size_t count = 0;
            if (!download.GetBase64Result(bytes, count)) return;
            // The bytes as a terminated UTF-16LE text (the result ends in
            // zeros that terminate it).
            std::u16string text;
            for (size_t i = 0; i + 1 < count + 2; i += 2) {
                const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
                if (c == 0) break;
                text += c;
            }
            std::vector<BYTE> encoded;
            for (char16_t c : text) {
                encoded.push_back(static_cast<BYTE>(c & 0xFF));
                encoded.push_back(static_cast<BYTE>(c >> 8));
            }
            const uint32_t sum = UpdateChecksum(encoded.data(), encoded.size());
            RpcCall verify(m_connection, PmString(kUpdatePath), PmString(u"appUpdateChecksum"), true);
            verify.AddStringParam(identifier);
            if (!verify.Execute(false)) return end(10);
            if (IsStopped()) return;
            SetProgress(7, Text(11));
            int expected = 0;
            if (!verify.GetIntResult(expected)) return;
            if (static_cast<uint32_t>(expected) != sum) return end(12);
            m_downloaded = text;
            if (!IsStopped()) {
                SetProgress(7, Text(11));
                SaveUpdatedPages();
                if (!IsStopped()) {
                    SetProgress(6, Text(11));
                    m_success = true;
                }
            }
        }();
    }
    if (m_success) {
        Send(kMessageUpdateReady);
    } else if (!IsStopped() && !ended) {
        int progress = 0;
        PmString text;
        Read(text, progress);
        SetProgress(100 - progress, PmString(u"No updates found."));
        Send(kMessageUpdateEnded);
    }
    HANDLE events[2] = {m_doneEvent, m_stopEvent};
    WaitForMultipleObjects(2, events, FALSE, INFINITE);
}

DWORD UpdateThreadProc(LPVOID parameter) {
    auto* worker = static_cast<UpdateWorker*>(parameter);
    worker->Run();
    delete worker;
    return 0;
}

// ---- The dialog ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(ResUpdateDialog, CDialog)
ON_MESSAGE(kMessageUpdateProgress, OnProgress)
ON_MESSAGE(kMessageUpdateReady, OnReady)
ON_MESSAGE(kMessageUpdateEnded, OnEnded)
END_MESSAGE_MAP()

ResUpdateDialog::ResUpdateDialog(RegWind* wizard, const FieldList& updateData)
    : CDialog(kTemplate, wizard), m_wizard(wizard), m_updateData(updateData) {}

BOOL ResUpdateDialog::OnInitDialog() {
    m_bar.Attach(::GetDlgItem(m_hWnd, kProgressBar));
    m_bar.SetRange(0, 100);
    const char* code = GetCurrentLanguage().AsString();
    PmString languageText;
    for (int i = 0; i < 2 && code[i] != 0; ++i) languageText += static_cast<WCHAR>(static_cast<unsigned char>(code[i]));
    m_worker = new UpdateWorker(m_updateData, m_hWnd, m_wizard->GetProductKey(), languageText);
    HANDLE thread = CreateThread(nullptr, 0, &UpdateThreadProc, m_worker, 0, nullptr);
    if (thread == nullptr) {
        delete m_worker;
        m_worker = nullptr;
    } else {
        CloseHandle(thread);
    }
    return TRUE;
}

void ResUpdateDialog::Refresh() {
    if (m_worker == nullptr) return;
    PmString text;
    int progress = 0;
    m_worker->Read(text, progress);
    SetDlgItemTextW(m_hWnd, kProgressText, text.c_str());
    m_bar.SetPos(progress);
}

void ResUpdateDialog::Forget() { m_worker = nullptr; }

LRESULT ResUpdateDialog::OnProgress(WPARAM, LPARAM) {
    Refresh();
    return 0;
}

LRESULT ResUpdateDialog::OnEnded(WPARAM, LPARAM) {
    ::ShowWindow(::GetDlgItem(m_hWnd, IDOK), SW_SHOW);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    if (m_worker != nullptr) {
        Refresh();
        m_worker->Stop();
        Forget();
    }
    return 0;
}

LRESULT ResUpdateDialog::OnReady(WPARAM, LPARAM) {
    ApplyUpdate();
    HWND ok = ::GetDlgItem(m_hWnd, IDOK);
    ::ShowWindow(ok, SW_SHOW);
    ::SetFocus(ok);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDCANCEL), SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), TRUE);
    if (m_worker != nullptr) {
        m_worker->SetProgress(0, UpdateText(14));
        Refresh();
        m_worker->Done();
        Forget();
    }
    return 0;
}

void ResUpdateDialog::ApplyUpdate() {
    if (m_worker == nullptr || m_worker->IsStopped()) return;
    if (m_worker->GetDownloadedText().empty()) {
        m_worker->Done();
        return;
    }
    m_worker->SetProgress(5, UpdateText(13));
    Refresh();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDCANCEL), FALSE);
    m_wizard->DestroyPages();
    if (RegScript* parser = m_wizard->GetParser()) {
        // The new script replaces the old one's lists and tables too.
        parser->Clear();
        PmStrStream stream(m_worker->GetDownloadedText());
        parser->ParseScript(&stream);
    }
    m_wizard->ShowWizard(0);
    m_worker->SetProgress(15, UpdateText(13));
    Refresh();
}

void ResUpdateDialog::OnCancel() {
    if (m_worker != nullptr) m_worker->SetProgress(0, UpdateText(15));
    OnEnded(0, 0);
    EndDialog(IDCANCEL);
}
