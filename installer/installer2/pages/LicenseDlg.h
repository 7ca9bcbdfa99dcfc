#pragma once
// LicenseDlg: the licence page (template 100): the UI language, switchable
// among the languages of the medium, and the licence agreement in it.
#include <vector>

#include "installer/installer2/pages/BaseWindow.h"

class PathVariableTable;

class LicenseDlg : public BaseWindow {
public:
    static constexpr int kAgreeId = 1001;
    static constexpr int kDisagreeId = 1003;
    static constexpr int kLicenseTextId = 1004;
    static constexpr int kLanguageId = 1046;

    // languages: the medium's language codes; eulaFormat 0 reads the licence
    // as UTF-16, any other value as ANSI.
    LicenseDlg(const PageResources& resources, const std::vector<CZString>& languages, PathVariableTable& variables,
               int eulaFormat);

    // Modal, without owner: 1 when the user agreed, 0 when the page was
    // closed otherwise.
    INT_PTR Show(HINSTANCE instance);
    // The text loader switched to the installed language at index.
    bool SwitchLanguage(int index);
    // The licence of the current language (else the English one) into the
    // text box; unchanged when neither exists.
    void LoadLicenseText();

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    CZString LanguageFolder() const;
    void FillLanguages();

    const PageResources& resources;
    const std::vector<CZString>& languages;
    PathVariableTable& variables;
    int eulaFormat;
};
