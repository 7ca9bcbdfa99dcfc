#pragma once
// CForms: the forms database of a printer queue, read into a table in the
// spooler's enumeration order and looked up by name or by 1-based index
// (the table is re-sorted for the kind of look-up). Adding and changing
// forms goes to the spooler; the table is not changed by it.
#include <memory>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinTypes.h"

class Printer;

class CForms {
public:
    struct _ZLR_FORM_INFO {
        WORD index;  // 1-based enumeration position
        DWORD flags;
        WCHAR name[64];  // cut to 63 characters
        SIZEL size;
        RECTL imageableArea;
    };

    CForms();
    CForms(HANDLE printer, bool enumerate);
    // Opens the queue; a queue that cannot be opened leaves no forms.
    CForms(const CZString& queueName, bool enumerate);
    virtual ~CForms();
    CForms(const CForms&) = delete;
    CForms& operator=(const CForms&) = delete;

    WORD EnumPrinterForms(HANDLE printer);
    WORD EnumPrinterForms();
    WORD GetNumForms() const { return static_cast<WORD>(m_forms.size()); }
    DWORD GetPrinterFormsDBSize() const { return static_cast<DWORD>(m_forms.size() * sizeof(_ZLR_FORM_INFO)); }
    // None when absent. Names compare by code unit, case-sensitive.
    const _ZLR_FORM_INFO* GetFormW(const CZString& name);
    const _ZLR_FORM_INFO* GetFormW(WORD index);
    bool DoesFormExist(HANDLE printer, const CZString& name);
    bool DoesFormExist(const CZString& name);
    bool AddFormW(HANDLE printer, const FORM_INFO_1W& form);
    bool AddFormW(const FORM_INFO_1W& form);
    bool SetFormW(HANDLE printer, const CZString& name, const FORM_INFO_1W& form);
    bool SetFormW(HANDLE printer, const FORM_INFO_1W& form);
    bool SetFormW(const FORM_INFO_1W& form);
    void CleanUp();

private:
    HANDLE OwnHandle() const;
    void SortByName();
    void SortByIndex();

    std::unique_ptr<Printer> m_printer;
    std::vector<_ZLR_FORM_INFO> m_forms;
    bool m_sortedByName = false;
    bool m_sortedByIndex = false;
};
