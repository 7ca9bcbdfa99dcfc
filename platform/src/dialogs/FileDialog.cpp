// The open and save file dialogs: the built-in template, the dialog's
// procedure, the hook's child dialog, and the answers tests queue.
#include <algorithm>
#include <deque>
#include <mutex>
#include "platform/src/dialogs/CommonDialogError.h"
#include "platform/src/windows/TemplateBuilder.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/controls/WinEdit.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"

namespace kqplatform::filedialog {
namespace {

constexpr UINT_PTR kAnswerTimer = 0x4644;
constexpr UINT kAnswerPeriod = 10;  // milliseconds between looks for a settled dialog
constexpr size_t kMaxRecords = 100;
const char16_t kHookProperty[] = u"KqFileDialogRun";

thread_local DWORD t_extendedError = 0;

struct AnswerStore {
    std::mutex lock;
    std::deque<PlatformFileDialogAnswer> queued;
    std::deque<PlatformFileDialogRecord> records;
};

AnswerStore& Answers() {
    static AnswerStore* store = new AnswerStore;
    return *store;
}

using kqplatform::TemplateBuilder;

enum : WORD { kButtonAtom = 0x80, kEditAtom = 0x81, kStaticAtom = 0x82, kListAtom = 0x83, kComboAtom = 0x85 };

TemplateBuilder StandardTemplate(bool save, const std::u16string& title) {
    TemplateBuilder built(DS_MODALFRAME | DS_CENTER | DS_3DLOOK | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 280,
                          142, title.c_str());
    const DWORD tab = WS_TABSTOP;
    built.Add(SS_LEFT, 7, 8, 50, 10, stc4, kStaticAtom, save ? u"Save &in:" : u"Look &in:");
    built.Add(CBS_DROPDOWNLIST | WS_VSCROLL | tab, 60, 6, 213, 120, cmb2, kComboAtom, u"");
    built.Add(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | tab, 7, 24, 266, 74, lst1, kListAtom, u"");
    built.Add(SS_LEFT, 7, 106, 52, 10, stc3, kStaticAtom, u"File &name:");
    built.Add(ES_AUTOHSCROLL | WS_BORDER | tab, 60, 104, 150, 12, edt1, kEditAtom, u"");
    built.Add(BS_DEFPUSHBUTTON | tab, 216, 103, 57, 14, IDOK, kButtonAtom, save ? u"&Save" : u"&Open");
    built.Add(SS_LEFT, 7, 124, 52, 10, stc2, kStaticAtom, save ? u"Save as &type:" : u"Files of &type:");
    built.Add(CBS_DROPDOWNLIST | WS_VSCROLL | tab, 60, 122, 150, 100, cmb1, kComboAtom, u"");
    built.Add(BS_PUSHBUTTON | tab, 216, 121, 57, 14, IDCANCEL, kButtonAtom, u"Cancel");
    return built;
}

struct FileType {
    std::u16string description;
    std::vector<std::u16string> patterns;
};

// One dialog's state, on the stack of GetOpenFileNameW / GetSaveFileNameW.
struct DialogRun {
    OPENFILENAMEW* ofn = nullptr;
    bool save = false;
    std::vector<FileType> types;
    DWORD typeIndex = 0;  // 1-based; 0 without types
    std::u16string folder;
    std::u16string firstName;
    std::vector<std::u16string> chain;  // the folder combo box's folders
    HWND dialog = nullptr;
    HWND hook = nullptr;
    DWORD error = 0;
    bool typeChosen = false;  // the current answer's type is chosen; its name and OK come next
    PlatformFileDialogAnswer answer;
    PlatformFileDialogRecord record;
};

std::u16string Trimmed(std::u16string_view text) {
    size_t first = 0, last = text.size();
    while (first < last && (text[first] == u' ' || text[first] == u'\t')) ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t')) --last;
    return std::u16string(text.substr(first, last - first));
}

std::vector<FileType> ParseTypes(LPCWSTR filter) {
    std::vector<FileType> types;
    if (filter == nullptr) return types;
    for (const char16_t* at = filter; *at != 0;) {
        FileType type;
        type.description = at;
        at += type.description.size() + 1;
        const std::u16string patterns = at;
        if (*at != 0) at += patterns.size() + 1;
        for (size_t start = 0; start <= patterns.size();) {
            size_t end = std::min(patterns.find(u';', start), patterns.size());
            std::u16string one = Trimmed(std::u16string_view(patterns).substr(start, end - start));
            if (!one.empty()) type.patterns.push_back(one);
            start = end + 1;
        }
        types.push_back(std::move(type));
    }
    return types;
}

// '*' and '?' wildcards, ignoring case; "*.*" matches names without a dot too.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
    const std::u16string p = wm::Fold(pattern), n = wm::Fold(name);
    if (p == u"*.*") return true;
    size_t pi = 0, ni = 0, star = std::u16string::npos, resume = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == u'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            resume = ni;
        } else if (star != std::u16string::npos) {
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == u'*') ++pi;
    return pi == p.size();
}

std::u16string FullPathOf(const std::u16string& path) {
    WCHAR buffer[MAX_PATH * 4];
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
    return length == 0 || length >= MAX_PATH * 4 ? path : std::u16string(buffer, length);
}

DWORD AttributesOf(const std::u16string& path) { return GetFileAttributesW(path.c_str()); }

bool IsFolder(const std::u16string& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string InFolder(const std::u16string& folder, std::u16string_view name) {
    std::u16string path = folder;
    if (!path.empty() && path.back() != u'\\') path += u'\\';
    return path.append(name);
}

// The length of a path's root: "C:\" or "\\server\share".
size_t RootLength(const std::u16string& path) {
    if (path.size() >= 2 && path[1] == u':') return std::min<size_t>(3, path.size());
    if (path.rfind(u"\\\\", 0) == 0) {
        size_t server = path.find(u'\\', 2);
        if (server == std::u16string::npos) return path.size();
        size_t share = path.find(u'\\', server + 1);
        return share == std::u16string::npos ? path.size() : share;
    }
    return 0;
}

std::vector<std::u16string> FolderChain(const std::u16string& folder) {
    std::vector<std::u16string> chain;
    const size_t root = RootLength(folder);
    chain.push_back(folder.substr(0, root));
    for (size_t at = folder.find(u'\\', root); at != std::u16string::npos; at = folder.find(u'\\', at + 1)) {
        if (at > root) chain.push_back(folder.substr(0, at));
    }
    if (folder.size() > root) chain.push_back(folder);
    return chain;
}

std::u16string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
    return text;
}

std::u16string NameBoxText(const DialogRun& run) { return WindowText(GetDlgItem(run.dialog, edt1)); }

LRESULT NotifyHook(DialogRun& run, UINT code) {
    if (run.hook == nullptr || !IsWindow(run.hook)) return 0;
    OFNOTIFYW notify{};
    notify.hdr.hwndFrom = run.dialog;
    notify.hdr.idFrom = 0;
    notify.hdr.code = code;
    notify.lpOFN = run.ofn;
    return SendMessageW(run.hook, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

void FillList(DialogRun& run) {
    HWND list = GetDlgItem(run.dialog, lst1);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    std::vector<std::u16string> folders, files;
    const std::vector<std::u16string> none;
    const std::vector<std::u16string>& patterns = run.typeIndex ? run.types[run.typeIndex - 1].patterns : none;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(InFolder(run.folder, u"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::u16string name = found.cFileName;
            if (name == u"." || name == u".." || (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                folders.push_back(name);
            } else if (patterns.empty() || std::any_of(patterns.begin(), patterns.end(), [&](const auto& pattern) {
                           return Matches(pattern, name);
                       })) {
                files.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    auto byFoldedName = [](const std::u16string& a, const std::u16string& b) { return wm::Fold(a) < wm::Fold(b); };
    std::sort(folders.begin(), folders.end(), byFoldedName);
    std::sort(files.begin(), files.end(), byFoldedName);
    run.record.files.clear();
    for (const std::u16string& folder : folders) run.record.files.push_back(folder + u"\\");
    run.record.files.insert(run.record.files.end(), files.begin(), files.end());
    for (size_t i = 0; i < run.record.files.size(); ++i) {
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(run.record.files[i].c_str()));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), i < folders.size() ? 1 : 0);
    }
}

void FillFolders(DialogRun& run) {
    HWND combo = GetDlgItem(run.dialog, cmb2);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    run.chain = FolderChain(run.folder);
    for (const std::u16string& folder : run.chain)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageW(combo, CB_SETCURSEL, run.chain.size() - 1, 0);
}

// A folder as the dialog keeps it: no '\\' at the end but a root's.
std::u16string Unslashed(std::u16string folder) {
    if (folder.size() > RootLength(folder) && folder.back() == u'\\') folder.pop_back();
    return folder;
}

void EnterFolder(DialogRun& run, const std::u16string& folder) {
    run.folder = Unslashed(folder);
    FillFolders(run);
    FillList(run);
    NotifyHook(run, CDN_FOLDERCHANGE);
}

// The path a name stands for in the current folder, before the default extension.
std::u16string PathOfName(const DialogRun& run, std::u16string name) {
    std::replace(name.begin(), name.end(), u'/', u'\\');
    if (name.size() >= 2 && name[1] == u':') {
        if (name.size() == 2 || name[2] != u'\\') name.insert(2, u"\\");
        return FullPathOf(name);
    }
    if (name.rfind(u"\\\\", 0) == 0) return FullPathOf(name);
    if (!name.empty() && name[0] == u'\\') return FullPathOf(run.folder.substr(0, RootLength(run.folder)) + name);
    return FullPathOf(InFolder(run.folder, name));
}

bool ValidName(const std::u16string& name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x20 || std::u16string_view(u"<>\"|*?").find(c) != std::u16string_view::npos) return false;
        if (c == u':' && !(i == 1 && ((name[0] | 0x20) >= u'a' && (name[0] | 0x20) <= u'z'))) return false;
    }
    return true;
}

int Ask(const DialogRun& run, const std::u16string& text, const char16_t* caption, UINT type) {
    return MessageBoxW(run.dialog, text.c_str(), caption, type);
}

void PressOk(DialogRun& run) {
    const std::u16string typed = Trimmed(NameBoxText(run));
    if (typed.empty()) return;
    const std::u16string caption = WindowText(run.dialog);
    if (!ValidName(typed)) {
        Ask(run, typed + u"\nThe file name is not valid.", caption.c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    std::u16string path = PathOfName(run, typed);
    if (IsFolder(path)) {
        SetDlgItemTextW(run.dialog, edt1, u"");
        EnterFolder(run, path);
        return;
    }
    size_t nameAt = path.rfind(u'\\') + 1;
    std::u16string_view extension = run.ofn->lpstrDefExt ? run.ofn->lpstrDefExt : u"";
    if (!extension.empty() && extension[0] == u'.') extension.remove_prefix(1);
    if (!extension.empty() && path.find(u'.', nameAt) == std::u16string::npos) path.append(u".").append(extension);
    const std::u16string name = path.substr(nameAt);
    const std::u16string folder = path.substr(0, std::max(nameAt - 1, RootLength(path)));
    const DWORD flags = run.ofn->Flags;
    if ((flags & OFN_PATHMUSTEXIST) && !IsFolder(folder)) {
        Ask(run, folder + u"\nThe folder does not exist.\nCheck the path and try again.", caption.c_str(),
            MB_OK | MB_ICONWARNING);
        return;
    }
    const bool exists = AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
    if ((flags & OFN_FILEMUSTEXIST) && !exists) {
        Ask(run, name + u"\nFile not found.\nCheck the file name and try again.", caption.c_str(),
            MB_OK | MB_ICONWARNING);
        return;
    }
    if (run.save && (flags & OFN_OVERWRITEPROMPT) && exists &&
        Ask(run, name + u" already exists.\nDo you want to replace it?", u"Confirm Save As",
            MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    OPENFILENAMEW& ofn = *run.ofn;
    if (path.size() + 1 > ofn.nMaxFile) {
        ofn.lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
        run.error = FNERR_BUFFERTOOSMALL;
        EndDialog(run.dialog, 0);
        return;
    }
    std::copy(path.begin(), path.end(), ofn.lpstrFile);
    ofn.lpstrFile[path.size()] = 0;
    ofn.nFileOffset = static_cast<WORD>(nameAt);
    const size_t dot = name.rfind(u'.');
    ofn.nFileExtension = dot == std::u16string::npos   ? static_cast<WORD>(path.size())
                         : dot + 1 == name.size() ? 0
                                                  : static_cast<WORD>(nameAt + dot + 1);
    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > 0) {
        const size_t length = std::min<size_t>(name.size(), ofn.nMaxFileTitle - 1);
        std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), ofn.lpstrFileTitle);
        ofn.lpstrFileTitle[length] = 0;
    }
    if (run.typeIndex) ofn.nFilterIndex = run.typeIndex;
    if (NotifyHook(run, CDN_FILEOK) != 0) return;
    run.record.chosen = path;
    EndDialog(run.dialog, IDOK);
}

void TypeChanged(DialogRun& run) {
    const LRESULT chosen = SendDlgItemMessageW(run.dialog, cmb1, CB_GETCURSEL, 0, 0);
    if (chosen < 0) return;
    run.typeIndex = static_cast<DWORD>(chosen) + 1;
    run.ofn->nFilterIndex = run.typeIndex;
    FillList(run);
    NotifyHook(run, CDN_TYPECHANGE);
}

void ListChanged(DialogRun& run, bool doubleClick) {
    HWND list = GetDlgItem(run.dialog, lst1);
    const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (at < 0 || static_cast<size_t>(at) >= run.record.files.size()) return;
    const std::u16string item = run.record.files[static_cast<size_t>(at)];
    if (SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0) == 1) {
        if (doubleClick) EnterFolder(run, InFolder(run.folder, item.substr(0, item.size() - 1)));
        return;
    }
    SetDlgItemTextW(run.dialog, edt1, item.c_str());
    NotifyHook(run, CDN_SELCHANGE);
    if (doubleClick) PressOk(run);
}

// The type chosen as a user does with the keyboard and the pointer: the
// list dropped (F4), the item highlighted, Return.
void ChooseType(DialogRun& run, DWORD index) {
    HWND combo = GetDlgItem(run.dialog, cmb1);
    if (index < 1 || index > run.types.size()) return;
    SendMessageW(combo, WM_KEYDOWN, VK_F4, 0);
    RECT dropped{};
    SendMessageW(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    HWND list = WindowFromPoint(POINT{(dropped.left + dropped.right) / 2, (dropped.top + dropped.bottom) / 2});
    if (list != nullptr && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
        SendMessageW(list, LB_SETCURSEL, index - 1, 0);
        SendMessageW(combo, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        SendMessageW(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    }
}

void TypeName(DialogRun& run, const std::u16string& name) {
    HWND edit = GetDlgItem(run.dialog, edt1);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(name.c_str()));
}

bool Settled(HWND dialog) {
    std::lock_guard<std::mutex> guard(wm::GetState().lock);
    std::shared_ptr<wm::Window> found = wm::FindLocked(dialog);
    return found && found->captured;
}

// A timer tick: the queue is idle, as timers come last. The next answer is
// taken once the dialog has settled; a type choice is left a tick for the
// hook's answer to CDN_TYPECHANGE before the name and OK.
void AnswerTick(DialogRun& run) {
    if (!Settled(run.dialog)) return;
    if (run.typeChosen) {
        run.typeChosen = false;
        if (run.answer.kind == PlatformFileDialogAnswer::Name) TypeName(run, run.answer.name);
        PlatformClickButton(GetDlgItem(run.dialog, IDOK));
        return;
    }
    {
        AnswerStore& store = Answers();
        std::lock_guard<std::mutex> guard(store.lock);
        run.answer = PlatformFileDialogAnswer{};
        if (!store.queued.empty()) {
            run.answer = store.queued.front();
            store.queued.pop_front();
        }
    }
    switch (run.answer.kind) {
    case PlatformFileDialogAnswer::Cancel:
        // A cancel the user cannot click (the hook disabled it) still ends the dialog.
        if (!PlatformClickButton(GetDlgItem(run.dialog, IDCANCEL))) EndDialog(run.dialog, 0);
        return;
    case PlatformFileDialogAnswer::Error:
        run.error = run.answer.error;
        EndDialog(run.dialog, 0);
        return;
    default:
        if (run.answer.filterIndex != 0) ChooseType(run, run.answer.filterIndex);
        run.typeChosen = true;
        return;
    }
}

INT_PTR HookDialogProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRun* run = nullptr;
    if (message == WM_INITDIALOG) {
        run = reinterpret_cast<DialogRun*>(lParam);
        SetPropW(hook, kHookProperty, run);
        lParam = reinterpret_cast<LPARAM>(run->ofn);
    } else {
        run = static_cast<DialogRun*>(GetPropW(hook, kHookProperty));
    }
    if (run == nullptr || !(run->ofn->Flags & OFN_ENABLEHOOK)) return FALSE;
    const INT_PTR answer = static_cast<INT_PTR>(run->ofn->lpfnHook(hook, message, wParam, lParam));
    if (message == WM_NCDESTROY) RemovePropW(hook, kHookProperty);
    return answer;
}

// Makes the child dialog (the hook's, or a template's without a hook) and places it below the standard controls,
// the file dialog grown to hold it. 0, or the error to fail with.
DWORD MakeHookDialog(DialogRun& run) {
    const OPENFILENAMEW& ofn = *run.ofn;
    const LPARAM self = reinterpret_cast<LPARAM>(&run);
    if (ofn.Flags & OFN_ENABLETEMPLATEHANDLE) {
        run.hook = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(ofn.hInstance), run.dialog,
                                              HookDialogProc, self);
    } else if (ofn.Flags & OFN_ENABLETEMPLATE) {
        run.hook = CreateDialogParamW(ofn.hInstance, ofn.lpTemplateName, run.dialog, HookDialogProc, self);
        if (run.hook == nullptr && GetLastError() == ERROR_RESOURCE_NAME_NOT_FOUND) return CDERR_FINDRESFAILURE;
    } else {
        TemplateBuilder empty(WS_CHILD | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK, 0, 0, u"");
        run.hook = CreateDialogIndirectParamW(nullptr, empty.Get(), run.dialog, HookDialogProc, self);
    }
    if (run.hook == nullptr) return CDERR_DIALOGFAILURE;
    if (!(GetWindowLongPtrW(run.hook, GWL_STYLE) & WS_CHILD)) {
        DestroyWindow(run.hook);
        run.hook = nullptr;
        return CDERR_NOTEMPLATE;
    }
    RECT client{}, outer{}, child{};
    GetClientRect(run.dialog, &client);
    GetWindowRect(run.dialog, &outer);
    GetWindowRect(run.hook, &child);
    const int width = std::max<int>(client.right, child.right - child.left), height = child.bottom - child.top;
    SetWindowPos(run.hook, nullptr, 0, client.bottom, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    const int frameX = (outer.right - outer.left) - client.right, frameY = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(run.dialog, nullptr, outer.left - (width - client.right) / 2, outer.top - height / 2, width + frameX,
                 client.bottom + height + frameY, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(run.hook, SW_SHOWNA);
    return 0;
}

void InitDialog(DialogRun& run) {
    HWND types = GetDlgItem(run.dialog, cmb1);
    for (const FileType& type : run.types) {
        SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.description.c_str()));
        run.record.filters.push_back(type.description);
    }
    if (run.typeIndex) SendMessageW(types, CB_SETCURSEL, run.typeIndex - 1, 0);
    FillFolders(run);
    FillList(run);
    SetDlgItemTextW(run.dialog, edt1, run.firstName.c_str());
    if (run.ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) {
        if (DWORD error = MakeHookDialog(run)) {
            run.error = error;
            EndDialog(run.dialog, 0);
            return;
        }
        NotifyHook(run, CDN_INITDONE);
    }
    HWND edit = GetDlgItem(run.dialog, edt1);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetTimer(run.dialog, kAnswerTimer, kAnswerPeriod, nullptr);
}

INT_PTR CopyAnswer(HWND dialog, const std::u16string& text, WPARAM size, LPARAM buffer) {
    if (buffer != 0 && size > text.size()) {
        auto* out = reinterpret_cast<WCHAR*>(buffer);
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
    }
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(text.size() + 1));
    return TRUE;
}

INT_PTR FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<DialogRun*>(lParam);
        run->dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        InitDialog(*run);
        return FALSE;
    }
    auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (run == nullptr) return FALSE;
    switch (message) {
    case WM_TIMER:
        if (wParam != kAnswerTimer) return FALSE;
        AnswerTick(*run);
        return TRUE;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK && code == BN_CLICKED) PressOk(*run);
        else if (id == IDCANCEL && code == BN_CLICKED) EndDialog(dialog, 0);
        else if (id == cmb1 && code == CBN_SELCHANGE) TypeChanged(*run);
        else if (id == cmb2 && code == CBN_SELCHANGE) {
            const LRESULT at = SendDlgItemMessageW(dialog, cmb2, CB_GETCURSEL, 0, 0);
            if (at >= 0 && static_cast<size_t>(at) < run->chain.size()) EnterFolder(*run, run->chain[static_cast<size_t>(at)]);
        } else if (id == lst1 && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            ListChanged(*run, code == LBN_DBLCLK);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    case CDM_GETSPEC:
        return CopyAnswer(dialog, NameBoxText(*run), wParam, lParam);
    case CDM_GETFILEPATH: {
        const std::u16string typed = Trimmed(NameBoxText(*run));
        return CopyAnswer(dialog, typed.empty() ? run->folder : PathOfName(*run, typed), wParam, lParam);
    }
    case CDM_SETCONTROLTEXT: {
        const int id = wParam == cmb13 ? edt1 : static_cast<int>(wParam);
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                          SetDlgItemTextW(dialog, id, reinterpret_cast<LPCWSTR>(lParam)));
        return TRUE;
    }
    case WM_DESTROY:
        KillTimer(dialog, kAnswerTimer);
        return FALSE;
    default:
        return FALSE;
    }
}

// The first folder and name from lpstrFile, lpstrInitialDir and the current directory.
void FirstFolderAndName(DialogRun& run) {
    const OPENFILENAMEW& ofn = *run.ofn;
    std::u16string given(ofn.lpstrFile, std::find(ofn.lpstrFile, ofn.lpstrFile + ofn.nMaxFile, u'\0'));
    std::replace(given.begin(), given.end(), u'/', u'\\');
    const size_t slash = given.rfind(u'\\');
    run.firstName = slash == std::u16string::npos ? given : given.substr(slash + 1);
    std::vector<std::u16string> candidates;
    if (slash != std::u16string::npos) candidates.push_back(given.substr(0, slash == 2 && given[1] == u':' ? 3 : slash));
    if (ofn.lpstrInitialDir != nullptr && *ofn.lpstrInitialDir) candidates.push_back(ofn.lpstrInitialDir);
    for (const std::u16string& candidate : candidates) {
        const std::u16string full = FullPathOf(candidate);
        if (IsFolder(full)) {
            run.folder = full;
            break;
        }
    }
    if (run.folder.empty()) {
        WCHAR current[MAX_PATH * 4];
        const DWORD length = GetCurrentDirectoryW(MAX_PATH * 4, current);
        run.folder = length > 0 && length < MAX_PATH * 4 ? std::u16string(current, length) : u"C:\\";
    }
    run.folder = Unslashed(run.folder);
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
    auto fail = [](DWORD error) {
        t_extendedError = error;
        return FALSE;
    };
    if (ofn == nullptr) return fail(CDERR_INITIALIZATION);
    if (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)
        return fail(CDERR_STRUCTSIZE);
    const DWORD flags = ofn->Flags;
    if (ofn->lpstrFile == nullptr || ofn->nMaxFile == 0 || (flags & OFN_ALLOWMULTISELECT) ||
        ((flags & OFN_ENABLEHOOK) && !(flags & OFN_EXPLORER)))
        return fail(CDERR_INITIALIZATION);
    if ((flags & OFN_ENABLEHOOK) && ofn->lpfnHook == nullptr) return fail(CDERR_NOHOOK);
    if ((flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) && ofn->hInstance == nullptr)
        return fail(CDERR_NOHINSTANCE);
    if (ofn->hwndOwner != nullptr && !IsWindow(ofn->hwndOwner)) return fail(CDERR_DIALOGFAILURE);

    DialogRun run;
    run.ofn = ofn;
    run.save = save;
    run.types = ParseTypes(ofn->lpstrFilter);
    if (!run.types.empty())
        run.typeIndex = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= run.types.size() ? ofn->nFilterIndex : 1;
    FirstFolderAndName(run);
    run.record.save = save;
    run.record.title = ofn->lpstrTitle != nullptr && *ofn->lpstrTitle ? ofn->lpstrTitle
                       : save                                         ? u"Save As"
                                                                      : u"Open";
    run.record.folder = run.folder;
    run.record.filterIndex = run.typeIndex;

    const TemplateBuilder built = StandardTemplate(save, run.record.title);
    const INT_PTR result =
        DialogBoxIndirectParamW(nullptr, built.Get(), ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&run));
    {
        AnswerStore& store = Answers();
        std::lock_guard<std::mutex> guard(store.lock);
        store.records.push_back(run.record);
        if (store.records.size() > kMaxRecords) store.records.pop_front();
    }
    if (result == -1 && run.error == 0) run.error = CDERR_DIALOGFAILURE;
    t_extendedError = run.error;
    return result == IDOK && run.error == 0 ? TRUE : FALSE;
}

}  // namespace
}  // namespace kqplatform::filedialog

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return kqplatform::filedialog::RunFileDialog(ofn, false); }

BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return kqplatform::filedialog::RunFileDialog(ofn, true); }

void kqplatform::filedialog::SetExtendedError(DWORD error) { t_extendedError = error; }

DWORD CommDlgExtendedError() { return kqplatform::filedialog::t_extendedError; }

void PlatformQueueFileDialogAnswer(const PlatformFileDialogAnswer& answer) {
    auto& store = kqplatform::filedialog::Answers();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.push_back(answer);
}

std::vector<PlatformFileDialogRecord> PlatformFileDialogRecords() {
    auto& store = kqplatform::filedialog::Answers();
    std::lock_guard<std::mutex> guard(store.lock);
    return {store.records.begin(), store.records.end()};
}

void PlatformResetFileDialogs() {
    auto& store = kqplatform::filedialog::Answers();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.clear();
    store.records.clear();
}
