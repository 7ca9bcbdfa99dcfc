#pragma once
// AdvancedSearchDialog: asks which network discovery should sweep: a
// network and mask typed by hand, the network of a printer given by its
// address, or a search saved earlier. The saved searches (most recent
// first) are the binary value "SearchData" of the caller's key, in the form
// of CountedTextList; each is a network and a mask joined by " / ". Modal;
// its controls are made at run time inside the empty template 101 (150 with
// a help button in the caption when there is a help file).
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

class RegistryKey;
class UIBitmapButtonControl;
class UIButtonControl;
class UIEditControl;
class UIRadioButtonControl;
class UIServices;
class UITextControl;
class UIToolTips;

class AdvancedSearchDialog {
public:
    enum Option { kNetworkOption = 1, kAddressOption = 2, kSavedOption = 3 };
    static constexpr int kNetworkEditId = 504;
    static constexpr int kMaskEditId = 505;
    static constexpr int kAddressEditId = 508;
    static constexpr int kNetworkOptionId = 501;
    static constexpr int kAddressOptionId = 506;
    static constexpr int kSavedOptionId = 509;
    static constexpr int kSavedComboId = 510;
    static constexpr int kDeleteSavedId = 511;
    static constexpr DWORD kHelpContext = 95040;

    AdvancedSearchDialog(UIServices* services, RegistryKey& searchDataKey, CZString initialCriteria,
                         CZString helpFilePath, CZString& communityName, CZString addressOptionLabel,
                         bool hasSubnetList, bool readOnly);
    AdvancedSearchDialog(const AdvancedSearchDialog&) = delete;
    AdvancedSearchDialog& operator=(const AdvancedSearchDialog&) = delete;
    virtual ~AdvancedSearchDialog();

    // 1 for OK, 2 for cancel, -1 when the dialog cannot be made.
    int LaunchDialog(HWND owner, HFONT font, HFONT boldFont);
    CZString GetGatewayString() const { return m_network; }
    CZString GetSubnetMaskString() const { return m_mask; }
    bool AddSubnetToDiscovery() const { return m_addSubnetToDiscovery; }

    static INT_PTR AdvancedSearchProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR AdvancedSearchHandler(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls(HWND dialog);
    void DestroyControls();
    void ApplyOption();
    void UpdateOkState();
    // The saved search's network and mask into their edits; a text without
    // " / " changes nothing.
    void ParseSearch(const CZString& search);
    bool Validate();
    void ReadSavedSearches();
    // With adding: network / mask moves (or goes) to the front. Then the
    // list is written unless read-only.
    void SaveSearches(bool adding);
    void DeleteSelectedSearch();
    CZString EditText(int id) const;
    int SelectedSearch() const;

    UIServices* m_services;
    std::unique_ptr<UITextControl> m_introText, m_networkLabel, m_maskLabel, m_addressLabel;
    std::unique_ptr<UIEditControl> m_networkEdit, m_maskEdit, m_addressEdit;
    std::unique_ptr<UIRadioButtonControl> m_networkOption, m_addressOption, m_savedOption;
    std::unique_ptr<UIBitmapButtonControl> m_deleteSavedButton;
    HWND m_savedCombo = nullptr;
    std::unique_ptr<UIButtonControl> m_okButton, m_cancelButton;
    std::unique_ptr<UIToolTips> m_toolTips;
    HWND m_dialog = nullptr;
    HWND m_ownerWindow = nullptr;
    HFONT m_font = nullptr;
    HFONT m_boldFont = nullptr;
    CZString m_network, m_mask;
    CZString m_initialCriteria, m_helpFilePath, m_addressOptionLabel, m_communityName;
    RegistryKey* m_searchDataKey;
    std::vector<CZString> m_savedSearches;
    bool m_savedSearchesChanged = false;
    int m_option = 0;
    bool m_hasSubnetList;
    bool m_addSubnetToDiscovery = false;
    bool m_readOnly;
};
