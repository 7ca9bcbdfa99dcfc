// The wizard's side of the online update: the offer when it is shown and
// the stored script at its first page.
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegAppSupport.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/ResUpdate.h"

void RegWind::OfferOnlineUpdate() {
    if (!UpdateOffered() || m_updateMode == 0) return;
    if (m_updateMode == 1) {
        const PmString text = GetTableText(u"Tamrelon would like to check online for possible updates.  Is this OK?", 14,
                                           FieldTag("RGWN"));
        const PmString title = GetTableText(u"Question", 13, FieldTag("RGWN"));
        if (MessageBoxW(m_hWnd, text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    OpenProductRegistryKey();
    FieldList data = m_user;
    data.Merge(m_headers);
    data.Merge(m_alternate);
    ResUpdateDialog dialog(this, data);
    dialog.DoModal();
}

void RegWind::LoadSavedUpdate() {
    if (m_updateLoaded != 0 || m_updateMode == 0) return;
    m_updateLoaded = 1;
    // The product's key is named by the headers the script's end would set:
    // the same key the update was recorded under.
    SetDefaultHeaders();
    OpenProductRegistryKey();
    if (m_productKey == nullptr) return;
    WCHAR folder[MAX_PATH + 1] = {};
    DWORD size = sizeof(folder) - sizeof(WCHAR), type = 0;
    if (RegQueryValueExW(m_productKey, u"Updates", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ || folder[0] == 0)
        return;
    const char* code = GetCurrentLanguage().AsString();
    PmString name(u"pages");
    for (int i = 0; i < 2 && code[i] != 0; ++i) name += static_cast<WCHAR>(static_cast<unsigned char>(code[i]));
    std::u16string text;
    if (!ReadStoredPages(PmString(folder) + PmString(u"\\") + name + PmString(u".dat"), text)) return;
    CurrentUpdateFolder() = PmString(folder);
    DestroyPages();
    if (m_parser != nullptr) {
        m_parser->Clear();
        PmStrStream stream(std::move(text));
        m_parser->ParseScript(&stream);
    }
    throw RegWindLoadedUpdate();
}
