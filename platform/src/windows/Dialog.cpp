// Dialogs: creation from templates, the dialog window procedure, the modal
// loop, and module dialog templates.
#include <algorithm>
#include <map>
#include <tuple>
#include "platform/src/windows/DialogNavigation.h"
#include "platform/src/windows/DialogTemplate.h"
#include "platform/src/windows/Hooks.h"
#include "platform/src/windows/Input.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMessageBox.h"

namespace kqplatform::wm {
namespace {

RECT MapUnits(const RECT& units, int baseX, int baseY) {
    return RECT{MulDiv(units.left, baseX, 4), MulDiv(units.top, baseY, 8), MulDiv(units.right, baseX, 4),
                MulDiv(units.bottom, baseY, 8)};
}

// Messages whose dialog-procedure answer is the result itself.
bool AnswersDirectly(UINT message) {
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_COMPAREITEM ||
           message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON ||
           message == WM_INITDIALOG;
}

// The first control a user could tab to.
HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return child;
    }
    return nullptr;
}

std::shared_ptr<Window> DialogOf(HWND dialog) {
    std::shared_ptr<Window> found = FindLocked(dialog);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!found->dialog) {
        SetLastError(ERROR_WINDOW_NOT_DIALOG);
        return nullptr;
    }
    return found;
}

// The template's font (DS_SETFONT): its point size at 96 dpi, weight,
// italic, character set and face; the stock DEFAULT_GUI_FONT for the point
// size 0x7FFF (DS_SHELLFONT's "use the system's"). owned: made here.
HFONT TemplateFont(const DialogTemplate& parsed, bool& owned) {
    owned = false;
    if (!(parsed.style & DS_SETFONT)) return nullptr;
    if (parsed.pointSize == 0x7FFF) return GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTW font{};
    font.lfHeight = -MulDiv(parsed.pointSize, 96, 72);
    font.lfWeight = parsed.weight;
    font.lfItalic = parsed.italic;
    font.lfCharSet = parsed.charSet;
    parsed.typeface.copy(font.lfFaceName, std::min<size_t>(parsed.typeface.size(), LF_FACESIZE - 1));
    HFONT made = CreateFontIndirectW(&font);
    owned = made != nullptr;
    return made;
}

HWND CreateFromTemplate(HINSTANCE instance, const void* data, HWND parent, DLGPROC procedure, LPARAM parameter,
                        bool modal) {
    DialogTemplate parsed;
    if (!ParseDialogTemplate(data, parsed)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent != nullptr && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto state = std::make_unique<DialogState>();
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        state->baseX = GetState().baseX;
        state->baseY = GetState().baseY;
    }
    bool ownsFont = false;
    const HFONT font = TemplateFont(parsed, ownsFont);
    state->font = font;
    state->ownFont = ownsFont ? font : nullptr;
    const int baseX = state->baseX, baseY = state->baseY;
    RECT rect = MapUnits(RECT{parsed.x, parsed.y, parsed.x + parsed.cx, parsed.y + parsed.cy}, baseX, baseY);
    HWND createParent = parent;
    if (!(parsed.style & WS_CHILD)) {
        HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        createParent = owner;
        LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
        if (parsed.style & DS_CENTER) {
            RECT area{};
            GetWindowRect(owner ? owner : GetDesktopWindow(), &area);
            rect.left = area.left + (area.right - area.left - width) / 2;
            rect.top = area.top + (area.bottom - area.top - height) / 2;
        } else if (!(parsed.style & DS_ABSALIGN) && owner != nullptr) {
            POINT origin{0, 0};
            ClientToScreen(owner, &origin);
            rect.left += origin.x;
            rect.top += origin.y;
        }
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
    }

    CreateParams params;
    // DS_CONTEXTHELP puts the help button in the caption.
    params.exStyle = parsed.exStyle | ((parsed.style & DS_CONTEXTHELP) ? WS_EX_CONTEXTHELP : 0);
    params.className = !parsed.className.present ? WC_DIALOG
                       : parsed.className.ordinal ? MAKEINTATOM(parsed.className.ordinal)
                                                  : parsed.className.text.c_str();
    params.windowName = parsed.title.c_str();
    params.style = parsed.style & ~static_cast<DWORD>(WS_VISIBLE);
    params.x = rect.left;
    params.y = rect.top;
    params.width = rect.right - rect.left;
    params.height = rect.bottom - rect.top;
    params.parent = createParent;
    params.instance = instance;
    params.dialog = std::move(state);
    params.minimumExtra = DLGWINDOWEXTRA;
    HWND dialog = CreateWindowInternal(std::move(params));
    if (dialog == nullptr) {
        if (ownsFont) DeleteObject(font);
        return nullptr;
    }
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    // The dialog procedure hears of the font before the controls are made;
    // each control gets it as it is made.
    if (font != nullptr) SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const DialogItem& item : parsed.items) {
        LPCWSTR className = nullptr;
        if (item.className.ordinal) {
            className = PredefinedControlClass(item.className.ordinal);
            if (className == nullptr) className = MAKEINTATOM(item.className.ordinal);
        } else {
            className = item.className.text.c_str();
        }
        RECT place = MapUnits(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, baseX, baseY);
        // An ordinal title names a resource (an icon, a bitmap): no text.
        LPCWSTR title = item.title.ordinal ? u"" : item.title.text.c_str();
        HWND control = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, className, title, item.style | WS_CHILD,
                                       place.left, place.top, place.right - place.left, place.bottom - place.top,
                                       dialog, reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance,
                                       const_cast<WORD*>(item.creationData));
        if (control == nullptr && !(parsed.style & DS_NOFAILCREATE)) {
            DWORD error = GetLastError();
            DestroyWindow(dialog);
            SetLastError(error);
            return nullptr;
        }
        if (control != nullptr && font != nullptr)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    HWND focus = FirstTabStop(dialog);
    LRESULT takeFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), parameter);
    if (!IsWindow(dialog)) return nullptr;
    if (takeFocus && focus != nullptr && IsWindow(focus)) {
        SetFocus(focus);
        // As WM_NEXTDLGCTL does: an edit taking the first focus has its text selected.
        if (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(focus, EM_SETSEL, 0, -1);
    }
    if (!modal && (parsed.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOWNORMAL);
    return IsWindow(dialog) ? dialog : nullptr;
}

// A focus lost with the dialog returns to the control that held it before,
// or else to the first tab stop of an owning dialog; the active window
// returns likewise.
void RestoreFocusAfterModal(HWND focusBefore, HWND activeBefore, HWND owner) {
    if (GetActiveWindow() == nullptr) {
        if (activeBefore != nullptr && IsWindow(activeBefore)) {
            SetActiveWindow(activeBefore);
        } else if (owner != nullptr && IsWindow(owner)) {
            SetActiveWindow(owner);
        }
    }
    if (GetFocus() != nullptr) return;
    if (focusBefore != nullptr && IsWindow(focusBefore)) SetFocus(focusBefore);
    if (GetFocus() != nullptr || owner == nullptr) return;
    std::shared_ptr<Window> ownerWindow = Find(owner);
    if (!ownerWindow || !ownerWindow->dialog) return;
    if (HWND first = FirstTabStop(owner)) SetFocus(first);
}

INT_PTR RunModal(HINSTANCE instance, const void* data, HWND parent, DLGPROC procedure, LPARAM parameter) {
    if (parent != nullptr && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The focus and the active window to give back when the dialog is gone,
    // as the owner's own return to activation does.
    const HWND focusBefore = GetFocus();
    const HWND activeBefore = GetActiveWindow();
    HWND dialog = CreateFromTemplate(instance, data, parent, procedure, parameter, true);
    if (dialog == nullptr) return -1;
    std::shared_ptr<Window> window = Find(dialog);
    if (!window) return -1;
    std::shared_ptr<ThreadQueue> queue = CurrentQueue();
    // A scripted user that has ended ends the loop once its bound has passed.
    const std::function<bool()> endedLocked = [&] {
        return window->destroyed || window->dialog->ended || ModalAbandonedLocked(*queue);
    };
    auto ended = [&] {
        std::lock_guard<std::mutex> guard(GetState().lock);
        return endedLocked();
    };
    HWND owner = GetWindow(dialog, GW_OWNER);
    bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disabledOwner) EnableWindow(owner, FALSE);
    if (!ended()) ShowWindow(dialog, SW_SHOWNORMAL);

    bool quit = false;
    MSG message;
    while (!ended()) {
        if (RetrieveMessage(&message, nullptr, 0, 0, PM_REMOVE, true, endedLocked) != 1) break;
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            quit = true;
            break;
        }
        if (CallMessageFilter(&message, MSGF_DIALOGBOX)) continue;
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    bool abandoned = false;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (!window->destroyed && !window->dialog->ended && ModalAbandonedLocked(*queue)) {
            abandoned = true;
            InputOfLocked(*queue).abandoned.push_back(window->text);
        }
    }
    if (disabledOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    RestoreFocusAfterModal(focusBefore, activeBefore, owner);
    if (abandoned) {
        SetLastError(ERROR_TIMEOUT);
        return -1;
    }
    if (quit) return 0;
    std::lock_guard<std::mutex> guard(GetState().lock);
    return window->dialog->result;
}

// Module dialog templates by (module, id or folded name).
struct TemplateKey {
    HINSTANCE module;
    WORD id;
    std::u16string name;
    bool operator<(const TemplateKey& other) const {
        return std::tie(module, id, name) < std::tie(other.module, other.id, other.name);
    }
};

struct TemplateStore {
    std::mutex lock;
    std::map<TemplateKey, std::vector<unsigned char>> templates;
};

TemplateStore& Templates() {
    static TemplateStore* store = new TemplateStore;
    return *store;
}

TemplateKey KeyOf(HINSTANCE module, LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return TemplateKey{module, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)), {}};
    return TemplateKey{module, 0, Fold(View(name))};
}

}  // namespace

// A copy of the template, so that it stays valid while the dialog is made.
bool FindModuleDialogTemplate(HINSTANCE module, LPCWSTR name, std::vector<unsigned char>& out) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    TemplateStore& store = Templates();
    std::lock_guard<std::mutex> guard(store.lock);
    auto it = store.templates.find(KeyOf(module, name));
    if (it == store.templates.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    out = it->second;
    return true;
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM parameter) {
    return CreateFromTemplate(instance, dialogTemplate, parent, procedure, parameter, false);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC procedure,
                                LPARAM parameter) {
    return RunModal(instance, dialogTemplate, parent, procedure, parameter);
}

void PlatformRegisterDialogTemplate(HINSTANCE module, LPCWSTR name, const void* dialogTemplate, size_t size) {
    if (name == nullptr || dialogTemplate == nullptr) return;
    const auto* bytes = static_cast<const unsigned char*>(dialogTemplate);
    TemplateStore& store = Templates();
    std::lock_guard<std::mutex> guard(store.lock);
    store.templates[KeyOf(module, name)].assign(bytes, bytes + size);
}

void PlatformUnregisterDialogTemplates(HINSTANCE module) {
    TemplateStore& store = Templates();
    std::lock_guard<std::mutex> guard(store.lock);
    for (auto it = store.templates.begin(); it != store.templates.end();) {
        it = it->first.module == module ? store.templates.erase(it) : std::next(it);
    }
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
    std::vector<unsigned char> data;
    if (!FindModuleDialogTemplate(instance, templateName, data)) return nullptr;
    return CreateFromTemplate(instance, data.data(), parent, procedure, parameter, false);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM parameter) {
    std::vector<unsigned char> data;
    if (!FindModuleDialogTemplate(instance, templateName, data)) return -1;
    return RunModal(instance, data.data(), parent, procedure, parameter);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = DialogOf(dialog);
    if (!found) return FALSE;
    found->dialog->ended = true;
    found->dialog->result = result;
    found->queue->wake.notify_all();  // a modal loop waiting for messages looks again
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (procedure != nullptr) {
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        INT_PTR answer = procedure(dialog, message, wParam, lParam);
        if (answer != 0) {
            if (AnswersDirectly(message) || !IsWindow(dialog)) return answer;
            return GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
        }
        if (!IsWindow(dialog)) return 0;
    }
    switch (message) {
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel != nullptr && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
        } else {
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        }
        return 0;
    }
    case DM_GETDEFID: {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindLocked(dialog);
        if (!found || !found->dialog || found->dialog->defaultId == 0) return 0;
        return MAKELRESULT(found->dialog->defaultId, DC_HASDEFID);
    }
    case DM_SETDEFID: {
        WORD previous = 0;
        {
            std::lock_guard<std::mutex> guard(GetState().lock);
            std::shared_ptr<Window> found = FindLocked(dialog);
            if (!found || !found->dialog) return FALSE;
            previous = found->dialog->defaultId;
            found->dialog->defaultId = static_cast<WORD>(wParam);
        }
        MoveDefaultButtonStyle(dialog, previous, static_cast<WORD>(wParam));
        return TRUE;
    }
    case WM_NEXTDLGCTL:
        return NextDialogControl(dialog, wParam, lParam);
    case WM_INITDIALOG:
        return 0;
    case WM_SETFONT:
    case WM_GETFONT: {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindLocked(dialog);
        if (!found || !found->dialog) return 0;
        if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(found->dialog->font);
        found->dialog->font = reinterpret_cast<HANDLE>(wParam);
        return 0;
    }
    case WM_NCDESTROY: {
        HANDLE font = nullptr;
        {
            std::lock_guard<std::mutex> guard(GetState().lock);
            std::shared_ptr<Window> found = FindLocked(dialog);
            if (found && found->dialog) std::swap(font, found->dialog->ownFont);
        }
        if (font != nullptr) DeleteObject(font);
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(dialog);
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND child : found->children) {
        std::shared_ptr<Window> control = FindLocked(child);
        if (control && static_cast<int>(control->id) == id) return child;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(found->id);
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int size) {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(GetWindowTextW(control, buffer, size)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    bool negative = isSigned && static_cast<int>(value) < 0;
    unsigned long long magnitude = negative ? -static_cast<long long>(static_cast<int>(value)) : value;
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits.insert(digits.begin(), u'-');
    return SetDlgItemTextW(dialog, id, digits.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return 0;
    int length = GetWindowTextLengthW(control);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    size_t at = 0;
    auto blank = [&](size_t i) { return i < text.size() && (text[i] == u' ' || text[i] == u'\t'); };
    while (blank(at)) ++at;
    bool negative = false;
    if (isSigned && at < text.size() && text[at] == u'-') {
        negative = true;
        ++at;
    }
    const unsigned long long limit = !isSigned ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    unsigned long long value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at, ++digits) {
        value = value * 10 + static_cast<unsigned>(text[at] - u'0');
        if (value > limit) return 0;
    }
    while (blank(at)) ++at;
    if (digits == 0 || at != text.size()) return 0;
    if (translated) *translated = TRUE;
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id) {
        if (HWND control = GetDlgItem(dialog, id)) {
            SendMessageW(control, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = DialogOf(dialog);
    if (!found) return FALSE;
    *rect = MapUnits(*rect, found->dialog->baseX, found->dialog->baseY);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    std::lock_guard<std::mutex> guard(GetState().lock);
    return MAKELONG(GetState().baseX, GetState().baseY);
}

void PlatformSetDialogBaseUnits(int baseX, int baseY) {
    if (baseX <= 0 || baseY <= 0) return;
    std::lock_guard<std::mutex> guard(GetState().lock);
    GetState().baseX = baseX;
    GetState().baseY = baseY;
}
