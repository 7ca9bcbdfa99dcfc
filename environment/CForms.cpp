#include "environment/CForms.h"

#include <algorithm>

#include "utilities/ground/Exceptions.h"
#include "environment/Printer.h"
#include "environment/SpoolerCalls.h"

namespace {

int CompareNames(const WCHAR* a, const WCHAR* b) {
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (*a == 0) return 0;
    }
}

}  // namespace

CForms::CForms() : m_printer(new Printer()) {}

CForms::CForms(HANDLE printer, bool enumerate) : m_printer(new Printer(printer)) {
    if (enumerate) EnumPrinterForms();
}

CForms::CForms(const CZString& queueName, bool enumerate) : m_printer(new Printer()) {
    try {
        m_printer->CreateHandle(queueName);
    } catch (const ExceptionPrinterFailure&) {
        return;
    }
    if (enumerate) EnumPrinterForms();
}

CForms::~CForms() = default;

HANDLE CForms::OwnHandle() const { return m_printer->GetPrinterHandle(false); }

void CForms::CleanUp() {
    m_forms.clear();
    m_sortedByName = false;
    m_sortedByIndex = false;
}

WORD CForms::EnumPrinterForms() { return EnumPrinterForms(OwnHandle()); }

WORD CForms::EnumPrinterForms(HANDLE printer) {
    CleanUp();
    if (!Printer::IsValidHandle(printer)) return 0;
    std::vector<BYTE> buffer;
    DWORD count = 0;
    const bool read = spoolercalls::ReadSized(buffer, [&](LPBYTE data, DWORD size, DWORD* needed) {
        return EnumFormsW(printer, 1, data, size, needed, &count);
    });
    if (!read || count == 0) {
        CleanUp();
        return 0;
    }
    const FORM_INFO_1W* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    const DWORD kept = count < 0xFFFF ? count : 0xFFFF;
    m_forms.resize(kept);
    for (DWORD i = 0; i < kept; ++i) {
        _ZLR_FORM_INFO& record = m_forms[i];
        record = _ZLR_FORM_INFO{};
        record.index = static_cast<WORD>(i + 1);
        record.flags = forms[i].Flags;
        const WCHAR* name = forms[i].pName != nullptr ? forms[i].pName : u"";
        for (int c = 0; c < 63 && name[c] != 0; ++c) record.name[c] = name[c];
        record.size = forms[i].Size;
        record.imageableArea = forms[i].ImageableArea;
    }
    m_sortedByIndex = true;
    return GetNumForms();
}

void CForms::SortByName() {
    if (m_sortedByName) return;
    std::sort(m_forms.begin(), m_forms.end(), [](const _ZLR_FORM_INFO& a, const _ZLR_FORM_INFO& b) {
        return CompareNames(a.name, b.name) < 0;
    });
    m_sortedByName = true;
    m_sortedByIndex = false;
}

void CForms::SortByIndex() {
    if (m_sortedByIndex) return;
    std::sort(m_forms.begin(), m_forms.end(),
              [](const _ZLR_FORM_INFO& a, const _ZLR_FORM_INFO& b) { return a.index < b.index; });
    m_sortedByIndex = true;
    m_sortedByName = false;
}

const CForms::_ZLR_FORM_INFO* CForms::GetFormW(const CZString& name) {
    if (m_forms.empty()) return nullptr;
    SortByName();
    auto found = std::lower_bound(m_forms.begin(), m_forms.end(), name,
                                  [](const _ZLR_FORM_INFO& form, const CZString& wanted) {
                                      return CompareNames(form.name, wanted.c_str()) < 0;
                                  });
    if (found == m_forms.end() || CompareNames(found->name, name.c_str()) != 0) return nullptr;
    return &*found;
}

const CForms::_ZLR_FORM_INFO* CForms::GetFormW(WORD index) {
    if (m_forms.empty()) return nullptr;
    SortByIndex();
    auto found = std::lower_bound(m_forms.begin(), m_forms.end(), index,
                                  [](const _ZLR_FORM_INFO& form, WORD wanted) { return form.index < wanted; });
    if (found == m_forms.end() || found->index != index) return nullptr;
    return &*found;
}

bool CForms::DoesFormExist(HANDLE printer, const CZString& name) {
    if (m_forms.empty() && Printer::IsValidHandle(printer)) EnumPrinterForms(printer);
    return !m_forms.empty() && GetFormW(name) != nullptr;
}

bool CForms::DoesFormExist(const CZString& name) { return DoesFormExist(OwnHandle(), name); }

bool CForms::AddFormW(HANDLE printer, const FORM_INFO_1W& form) {
    FORM_INFO_1W copy = form;
    return ::AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&copy)) != FALSE;
}

bool CForms::AddFormW(const FORM_INFO_1W& form) { return AddFormW(OwnHandle(), form); }

bool CForms::SetFormW(HANDLE printer, const CZString& name, const FORM_INFO_1W& form) {
    FORM_INFO_1W copy = form;
    std::vector<WCHAR> formName = spoolercalls::Writable(name);
    return ::SetFormW(printer, formName.data(), 1, reinterpret_cast<LPBYTE>(&copy)) != FALSE;
}

bool CForms::SetFormW(HANDLE printer, const FORM_INFO_1W& form) {
    return SetFormW(printer, CZString(form.pName != nullptr ? form.pName : u""), form);
}

bool CForms::SetFormW(const FORM_INFO_1W& form) { return SetFormW(OwnHandle(), form); }
