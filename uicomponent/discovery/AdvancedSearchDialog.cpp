/*
 * Runs a modal dialog that yields a network address and subnet mask for a device search: typed in,
 * taken from one device found by its address, or picked from a list saved in the registry.
 * LaunchDialog hands the object to AdvancedSearchProcedure, which passes messages on to
 * AdvancedSearchHandler. That creates the controls on WM_INITDIALOG and afterwards routes
 * commands: a change of option goes through ApplyOption and UpdateOkState, OK through Validate and
 * then SaveSearches. m_network and m_mask carry the result, so Validate has to succeed before a
 * search is stored.
 */
#include "uicomponent/discovery/AdvancedSearchDialog.h"

#include <algorithm>
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/ground/UIMessageHandler.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "uicomponent/discovery/CountedTextList.h"
#include "deviceinterface/DiscoveryComs.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"

namespace {

constexpr UINT kSearchRtlReading = 0x00100000;
const WCHAR kSearchDataValue[] = u"SearchData";
const WCHAR kSearchSeparator[] = u" / ";
const WCHAR kAddressCharacters[] = u"0123456789.";
// The longest dotted IPv4 address has 4 groups of 3 digits and 3 dots, which makes 15 characters.
constexpr int kAddressLimit = 15;
constexpr int kSavedSearchLimit = 258;

// The language comes from a text resource, compared without case. The answer decides both the
// dialog's layout direction and the reading-order flag of the message boxes.
bool SearchInHebrew() { return TextResourceLoader::LoadStringW(40586).CompareNoCase(u"HEB") == 0; }
UINT SearchRtlFlag() { return SearchInHebrew() ? kSearchRtlReading : 0; }
CZString SearchText(UINT id) { return TextResourceLoader::LoadStringW(id); }

}  // namespace

// The registry key is kept by address, so it must outlive this object. No window exists until
// LaunchDialog.
AdvancedSearchDialog::AdvancedSearchDialog(UIServices* services, RegistryKey& searchDataKey,
                                           CZString initialCriteria, CZString helpFilePath,
                                           CZString& communityName, CZString addressOptionLabel, bool hasSubnetList,
                                           bool readOnly)
    : m_services(services),
      m_initialCriteria(initialCriteria),
      m_helpFilePath(helpFilePath),
      m_addressOptionLabel(addressOptionLabel),
      m_communityName(communityName),
      m_searchDataKey(&searchDataKey),
      m_hasSubnetList(hasSubnetList),
      m_readOnly(readOnly) {}

AdvancedSearchDialog::~AdvancedSearchDialog() { DestroyControls(); }

// May run more than once, as LaunchDialog and the destructor both call it: the pointers are null
// after the first pass.
void AdvancedSearchDialog::DestroyControls() {
    m_introText.reset();
    m_networkLabel.reset();
    m_maskLabel.reset();
    m_addressLabel.reset();
    m_networkEdit.reset();
    m_maskEdit.reset();
    m_addressEdit.reset();
    m_networkOption.reset();
    m_addressOption.reset();
    m_savedOption.reset();
    m_deleteSavedButton.reset();
    m_okButton.reset();
    m_cancelButton.reset();
    // By the time LaunchDialog calls this, the combo has normally been destroyed along with its
    // parent dialog, so the handle is tested before use.
    if (m_savedCombo != nullptr && IsWindow(m_savedCombo)) DestroyWindow(m_savedCombo);
    m_savedCombo = nullptr;
    m_toolTips.reset();
}

// Blocks until the dialog closes. Returns 1 for OK, 2 for cancel or close, and -1 for anything
// else, such as a dialog that could not be created.
int AdvancedSearchDialog::LaunchDialog(HWND owner, HFONT font, HFONT boldFont) {
    m_ownerWindow = owner;
    m_font = font;
    m_boldFont = boldFont;
    // The dialog template depends on whether there is a help file to open.
    const int resource = m_helpFilePath.IsEmpty() ? 101 : 150;
    const INT_PTR ended = DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(resource), owner,
                                          &AdvancedSearchDialog::AdvancedSearchProcedure,
                                          reinterpret_cast<LPARAM>(this));
    DestroyControls();
    m_dialog = nullptr;
    return ended == 1 || ended == 2 ? static_cast<int>(ended) : -1;
}

INT_PTR AdvancedSearchDialog::AdvancedSearchProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the object LaunchDialog passed to DialogBoxParamW. It is stored in the window
        // so that later messages, which do not carry it, can find the object.
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        if (SearchInHebrew()) {
            // The XOR flips the layout bit: a template without mirroring gains it and one with
            // mirroring loses it. This happens before CreateControls because child windows inherit
            // the layout of their parent when they are created.
            SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) ^ WS_EX_LAYOUTRTL);
            InvalidateRect(dialog, nullptr, TRUE);
        }
    }
    auto* self = reinterpret_cast<AdvancedSearchDialog*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when no object is stored yet; 0
    // leaves them to the default handling.
    if (self == nullptr) return 0;
    return self->AdvancedSearchHandler(dialog, message, wParam, lParam);
}

// Positions are in dialog units, measured from the client area, so the dialog must have its final
// size before this runs. The order of creation matters too, since ParseSearch and UpdateOkState
// depend on which controls already exist.
void AdvancedSearchDialog::CreateControls(HWND dialog) {
    UIServices& services = *m_services;
    HFONT font = m_font != nullptr ? m_font : reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    RECT client{0, 0, 0, 0};
    GetClientRect(dialog, &client);
    const RECT units = services.getDialogConversion().pixelsToDialogUnits(client);
    const LONG CW = units.right - units.left, CH = units.bottom - units.top;
    // Half the width for the two edits side by side. With CW = 207, HW is 86: the network edit
    // spans 20 to 106 and the mask edit 111 to 197, a gap of 5 units.
    const LONG HW = (CW - 35) / 2;
    auto text = [&](std::unique_ptr<UITextControl>& control, int id, POINT at, SIZE size, const CZString& content) {
        control.reset(new UITextControl(dialog, id, services, font, m_boldFont, at, size, true, 0));
        control->UIControl::setText(content);
    };
    auto edit = [&](std::unique_ptr<UIEditControl>& control, int id, POINT at, SIZE size) {
        control.reset(new UIEditControl(dialog, id, services, font, at, size, true,
                                        ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, UIEditControl::kAllowedSet, kAddressLimit,
                                        CZString(kAddressCharacters), false));
    };
    auto radio = [&](std::unique_ptr<UIRadioButtonControl>& control, int id, POINT at, SIZE size, int value,
                     DWORD style, const CZString& content) {
        control.reset(new UIRadioButtonControl(dialog, id, services, font, at, size, true, value, style));
        control->UIControl::setText(content);
    };
    text(m_introText, 500, POINT{5, 5}, SIZE{CW - 15, 40}, SearchText(40524));
    radio(m_networkOption, kNetworkOptionId, POINT{5, 49}, SIZE{CW - 15, 24}, kNetworkOption,
          WS_GROUP | WS_TABSTOP | BS_MULTILINE | BS_TOP, SearchText(11176));
    text(m_networkLabel, 502, POINT{20, 77}, SIZE{HW, 8}, SearchText(11142));
    text(m_maskLabel, 503, POINT{HW + 25, 77}, SIZE{HW, 8}, SearchText(11143));
    edit(m_networkEdit, kNetworkEditId, POINT{20, 86}, SIZE{HW, 11});
    edit(m_maskEdit, kMaskEditId, POINT{HW + 25, 86}, SIZE{HW, 11});
    // Needs the two edits just created, because ParseSearch skips an edit that does not exist.
    // Setting their text can raise EN_CHANGE while the OK button is still missing, which
    // UpdateOkState allows for.
    ParseSearch(m_initialCriteria);
    radio(m_addressOption, kAddressOptionId, POINT{5, 112}, SIZE{CW - 15, 32}, kAddressOption,
          BS_MULTILINE | BS_TOP, m_addressOptionLabel);
    text(m_addressLabel, 507, POINT{20, 148}, SIZE{CW - 30, 8}, SearchText(11178));
    edit(m_addressEdit, kAddressEditId, POINT{20, 157}, SIZE{CW - 30, 11});
    radio(m_savedOption, kSavedOptionId, POINT{5, 183}, SIZE{CW - 15, 16}, kSavedOption, 0, SearchText(11179));
    // For a drop-down combo the creation height includes the opened list, hence 144 units for a
    // control that shows a single line when closed.
    const RECT combo = services.getDialogConversion().dialogUnitsToPixels(RECT{20, 200, CW - 28, 344});
    m_savedCombo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                   combo.left, combo.top, combo.right - combo.left, combo.bottom - combo.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSavedComboId)),
                                   GetUIDllModuleHandle(), nullptr);
    // A window created directly starts with the system font, so the dialog's font has to be set by
    // hand.
    SendMessageW(m_savedCombo, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    m_deleteSavedButton.reset(new UIBitmapButtonControl(dialog, kDeleteSavedId, services, font, 215, 214,
                                                        POINT{CW - 25, 200}, SIZE{15, 14}, true));
    m_deleteSavedButton->UIControl::setEnable(false);
    m_toolTips.reset(new UIToolTips(m_ownerWindow != nullptr ? m_ownerWindow : dialog));
    m_toolTips->AddToolAndTipMessage(m_deleteSavedButton->UIControl::getHwnd(), TextResourceLoader::GetInstance(),
                                     MAKEINTRESOURCEW(1028));
    m_okButton.reset(new UIButtonControl(dialog, IDOK, services, font, POINT{CW - 133, CH - 20}, SIZE{60, 13}, true,
                                         true));
    m_okButton->UIControl::setText(SearchText(10333));
    m_cancelButton.reset(new UIButtonControl(dialog, IDCANCEL, services, font, POINT{CW - 70, CH - 20},
                                             SIZE{60, 13}, true, false));
    m_cancelButton->UIControl::setText(SearchText(166));

    // The combo is created without CBS_SORT, so the entries keep the order of m_savedSearches,
    // with the most recently used search on top.
    ReadSavedSearches();
    for (const CZString& search : m_savedSearches) {
        SendMessageW(m_savedCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(search.c_str()));
    }
    if (m_savedSearches.empty()) {
        m_savedOption->UIControl::setEnable(false);
        EnableWindow(m_savedCombo, FALSE);
    }
}

INT_PTR AdvancedSearchDialog::AdvancedSearchHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            m_dialog = dialog;
            SetWindowTextW(dialog, SearchText(40535).c_str());
            // 207 by 273 dialog units is the wanted client size; MapDialogRect turns it into
            // pixels.
            RECT size{0, 0, 207, 273};
            MapDialogRect(dialog, &size);
            RECT window{0, 0, 0, 0}, client{0, 0, 0, 0};
            GetWindowRect(dialog, &window);
            GetClientRect(dialog, &client);
            // Adds the frame, which is the window's size less its client size. If the wanted
            // client width is 414 and the window now measures 416 outside and 400 inside, the new
            // width is 414 + 416 - 400 = 430.
            const LONG width = size.right + (window.right - window.left) - client.right;
            const LONG height = size.bottom + (window.bottom - window.top) - client.bottom;
            // Placed at the top left of the owner's client area, or of the screen when there is no
            // owner.
            POINT corner{0, 0};
            if (m_ownerWindow != nullptr) ClientToScreen(m_ownerWindow, &corner);
            SetWindowPos(dialog, nullptr, corner.x, corner.y, width, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            CreateControls(dialog);
            // Set after CreateControls, since ApplyOption uses the controls without testing for
            // null.
            m_option = kNetworkOption;
            ApplyOption();
            return 1;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == kNetworkEditId || id == kMaskEditId || id == kAddressEditId) {
                // The edit control gets its own notifications through this record, whatever the
                // code; a change of text also re-evaluates the OK button.
                const _UIWindowsMessage record{2, dialog, message, wParam, lParam, 0};
                UIEditControl* edit = id == kNetworkEditId ? m_networkEdit.get()
                                      : id == kMaskEditId  ? m_maskEdit.get()
                                                           : m_addressEdit.get();
                if (edit != nullptr) edit->handleMessage(record);
                if (code == EN_CHANGE) UpdateOkState();
                return 1;
            }
            if (id == kSavedComboId && code == CBN_SELCHANGE) {
                const int selected = SelectedSearch();
                // CB_GETCURSEL gives -1 when nothing is selected.
                if (selected >= 0) {
                    const LRESULT length = SendMessageW(m_savedCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
                    // CB_GETLBTEXTLEN does not count the terminator, so a text of 20 characters
                    // gets a buffer of 21. An error result of -1 is treated as length 0.
                    std::vector<WCHAR> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
                    SendMessageW(m_savedCombo, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                                 reinterpret_cast<LPARAM>(buffer.data()));
                    const CZString search(buffer.data());
                    // Copies the saved search into the network and mask edits, which are disabled
                    // under this option but still hold the text that UpdateOkState and Validate
                    // read.
                    ParseSearch(search.Left(kSavedSearchLimit));
                    UpdateOkState();
                    m_deleteSavedButton->UIControl::setEnable(true);
                }
                return 1;
            }
            if (code == EN_CHANGE) {
                UpdateOkState();
                return 1;
            }
            // Code 0 is a button click; Enter and Esc also arrive this way, as IDOK and IDCANCEL.
            if (code != 0) return 0;
            switch (id) {
                case IDOK:
                    // On failure the dialog stays open, and Validate has already told the user
                    // why.
                    if (!Validate()) return 1;
                    // The question is asked only when there is a subnet list that may be changed;
                    // otherwise m_addSubnetToDiscovery keeps the value it had.
                    if (m_hasSubnetList && !m_readOnly) {
                        m_addSubnetToDiscovery =
                            MessageBoxW(dialog, SearchText(11186).c_str(), SearchText(11187).c_str(),
                                        MB_YESNO | MB_ICONQUESTION | SearchRtlFlag()) == IDYES;
                    }
                    // Writes the whole list, so deletions made earlier in the same session are
                    // stored along with the new search.
                    SaveSearches(true);
                    EndDialog(dialog, 1);
                    return 1;
                case IDCANCEL:
                    // Deletions were confirmed one by one, so they are kept even on cancel; no new
                    // search is added.
                    if (m_savedSearchesChanged) SaveSearches(false);
                    EndDialog(dialog, 2);
                    return 1;
                case kDeleteSavedId:
                    DeleteSelectedSearch();
                    return 1;
                case kNetworkOptionId:
                case kAddressOptionId:
                case kSavedOptionId:
                    m_option = id == kNetworkOptionId ? kNetworkOption
                               : id == kAddressOptionId ? kAddressOption
                                                        : kSavedOption;
                    ApplyOption();
                    return 1;
                default:
                    return 0;
            }
        }
        case WM_CLOSE:
            if (m_savedSearchesChanged) SaveSearches(false);
            EndDialog(dialog, 2);
            return 1;
        case WM_HELP:
            HtmlHelpW(dialog, m_helpFilePath.c_str(), HH_HELP_CONTEXT, kHelpContext);
            return 1;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Only the delete button is drawn here. Other ids, or a message that comes before the
            // button object is stored, are left to the default handling.
            if (item == nullptr || item->CtlID != static_cast<UINT>(kDeleteSavedId) || !m_deleteSavedButton) return 0;
            m_deleteSavedButton->Draw(*item);
            return 1;
        }
        default:
            return 0;
    }
}

// Brings the controls in line with m_option. All three radio buttons are set explicitly, so the
// display follows m_option even when it was changed by code, as in DeleteSelectedSearch.
void AdvancedSearchDialog::ApplyOption() {
    m_networkOption->setCheck(m_option == kNetworkOption);
    m_addressOption->setCheck(m_option == kAddressOption);
    m_savedOption->setCheck(m_option == kSavedOption);
    m_networkEdit->UIControl::setEnable(m_option == kNetworkOption);
    m_maskEdit->UIControl::setEnable(m_option == kNetworkOption);
    m_addressEdit->UIControl::setEnable(m_option == kAddressOption);
    EnableWindow(m_savedCombo, m_option == kSavedOption ? TRUE : FALSE);
    // Deleting needs both the saved option and a selected entry.
    m_deleteSavedButton->UIControl::setEnable(m_option == kSavedOption && SelectedSearch() >= 0);
    UpdateOkState();
}

void AdvancedSearchDialog::UpdateOkState() {
    // EN_CHANGE can arrive while CreateControls is still building the dialog, when some of these
    // are null.
    if (!m_okButton || !m_networkEdit || !m_maskEdit || !m_addressEdit) return;
    bool valid;
    if (m_option == kAddressOption) {
        valid = DiscoveryComs::ValidateIPFormat(EditText(kAddressEditId), DiscoveryComs::kAddressVersion4, false);
    } else {
        // Serves the network option and the saved option alike, since a saved search is placed in
        // the same edits. Both must be filled in and valid for OK to be enabled.
        m_network = EditText(kNetworkEditId);
        m_mask = EditText(kMaskEditId);
        // A network address ends in 0 as a rule, so it is checked as a mask is.
        valid = !m_network.IsEmpty() && !m_mask.IsEmpty() && DiscoveryComs::ValidateIPFormat(m_network, DiscoveryComs::kAddressVersion4, true) &&
                DiscoveryComs::ValidateIPFormat(m_mask, DiscoveryComs::kAddressVersion4, true);
    }
    m_okButton->UIControl::setEnable(valid);
}

// Splits a text in the form SaveSearches builds. With the separator found at position 8, Left(8)
// is the network, and Mid(11) the mask, as the separator is 3 characters long. A text without the
// separator changes nothing, and a blank half leaves its edit as it was.
void AdvancedSearchDialog::ParseSearch(const CZString& search) {
    const int separator = search.Find(kSearchSeparator);
    if (separator < 0) return;
    const CZString network = search.Left(separator);
    const CZString mask = search.Mid(separator + 3);
    if (!network.IsBlank() && m_networkEdit) m_networkEdit->UIControl::setText(network);
    if (!mask.IsBlank() && m_maskEdit) m_maskEdit->UIControl::setText(mask);
}

// Checks the input of the current option and sets m_network and m_mask. For the address option the
// device has to answer, so this can take time; its address becomes the network and its subnet the
// mask.
bool AdvancedSearchDialog::Validate() {
    const UINT rtl = SearchRtlFlag();
    if (m_option == kAddressOption) {
        const CZString address = EditText(kAddressEditId);
        bool found = false;
        {
            // The inner block ends the wait cursor before the message box below appears.
            MouseCursor wait(IDC_WAIT, nullptr);
            DiscoveredDevice* device = DiscoveryComs::NewDevice();
            device->m_IPAddress = address;
            if (DiscoveryComs::Identify(*device, true, true, true, m_communityName)) {
                m_network = address;
                // A device that reports no subnet gets the mask of a 256-address network.
                m_mask = device->m_Subnet.IsBlank() ? CZString(u"255.255.255.0") : device->m_Subnet;
                found = DiscoveryComs::ValidateIPFormat(m_network, DiscoveryComs::kAddressVersion4, true) &&
                        DiscoveryComs::ValidateIPFormat(m_mask, DiscoveryComs::kAddressVersion4, true);
            }
            // Called only after the subnet has been copied, and on both outcomes of Identify, to
            // release what NewDevice returned.
            DiscoveryComs::DeleteDevice(device);
        }
        if (found) return true;
        CZString message;
        message.Format(SearchText(11159).c_str(), address.c_str());
        MessageBoxW(m_dialog, message.c_str(), SearchText(11158).c_str(), MB_OK | MB_ICONEXCLAMATION | rtl);
        // Puts the user back into the field to correct.
        SetFocus(GetDlgItem(m_dialog, kAddressEditId));
        return false;
    }
    m_network = EditText(kNetworkEditId);
    bool networkValid;
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        networkValid = DiscoveryComs::ValidateIPFormat(m_network, DiscoveryComs::kAddressVersion4, true);
    }
    if (!networkValid) {
        MouseCursor arrow(IDC_ARROW, nullptr);
        MessageBoxW(m_dialog, SearchText(11155).c_str(), SearchText(40458).c_str(), MB_OK | MB_ICONEXCLAMATION | rtl);
    }
    m_mask = EditText(kMaskEditId);
    // The mask is checked even after the network has failed, so each wrong field gets its own
    // message, and OK goes through only when both are right.
    const bool maskValid = DiscoveryComs::ValidateIPFormat(m_mask, DiscoveryComs::kAddressVersion4, true);
    if (!maskValid) {
        MessageBoxW(m_dialog, SearchText(11153).c_str(), SearchText(40456).c_str(), MB_OK | MB_ICONEXCLAMATION | rtl);
    }
    return networkValid && maskValid;
}

void AdvancedSearchDialog::ReadSavedSearches() {
    m_savedSearches.clear();
    try {
        // A registry request that throws counts as no saved searches, and CreateControls then
        // disables the saved option.
        m_savedSearches = CountedTextList::Read(m_searchDataKey->GetBytesValue(CZString(kSearchDataValue), ByteBuffer()));
    } catch (const ExceptionRegistryRequest&) {
        m_savedSearches.clear();
    }
}

void AdvancedSearchDialog::SaveSearches(bool adding) {
    if (adding) {
        const CZString entry = m_network + kSearchSeparator + m_mask;
        // Removing an equal entry before inserting moves a repeated search to the front instead of
        // listing it twice: A, B, C becomes C, A, B when C is used again.
        m_savedSearches.erase(std::remove(m_savedSearches.begin(), m_savedSearches.end(), entry),
                              m_savedSearches.end());
        m_savedSearches.insert(m_savedSearches.begin(), entry);
    }
    // In read-only mode the list in memory has changed by now, but the registry is left alone.
    if (m_readOnly) return;
    m_searchDataKey->SetBytesValue(CZString(kSearchDataValue), CountedTextList::Write(m_savedSearches));
}

// Removes the search from the list and the combo only. The registry is written when the dialog
// ends, for which m_savedSearchesChanged is set.
void AdvancedSearchDialog::DeleteSelectedSearch() {
    const int selected = SelectedSearch();
    if (selected < 0) return;
    if (MessageBoxW(m_dialog, SearchText(11161).c_str(), SearchText(11160).c_str(),
                    MB_YESNO | MB_ICONQUESTION | SearchRtlFlag()) != IDYES) {
        return;
    }
    const LRESULT length = SendMessageW(m_savedCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
    std::vector<WCHAR> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, 0);
    SendMessageW(m_savedCombo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(buffer.data()));
    const CZString entry(buffer.data());
    // Matched by text rather than by index, so the entry read from the combo must equal the stored
    // one exactly.
    m_savedSearches.erase(std::remove(m_savedSearches.begin(), m_savedSearches.end(), entry), m_savedSearches.end());
    SendMessageW(m_savedCombo, CB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    m_savedSearchesChanged = true;
    if (m_savedSearches.empty()) {
        m_savedOption->UIControl::setEnable(false);
        EnableWindow(m_savedCombo, FALSE);
        // With the last search gone the saved option is disabled, so it cannot stay the current
        // one.
        m_option = kNetworkOption;
        ApplyOption();
    }
    // The selected entry has just been removed, so the button has nothing left to act on.
    m_deleteSavedButton->UIControl::setEnable(false);
}

// Reads through m_dialog, which WM_INITDIALOG must therefore set before the controls are created.
// The zeroed buffer gives an empty string when the control is missing or empty.
CZString AdvancedSearchDialog::EditText(int id) const {
    WCHAR buffer[kAddressLimit + 2] = {};
    GetDlgItemTextW(m_dialog, id, buffer, kAddressLimit + 2);
    return CZString(buffer);
}

int AdvancedSearchDialog::SelectedSearch() const {
    // The same -1 as CB_GETCURSEL returns without a selection, so callers need just one test.
    if (m_savedCombo == nullptr) return -1;
    return static_cast<int>(SendMessageW(m_savedCombo, CB_GETCURSEL, 0, 0));
}
