#include "utilities/utilitiesdll/MRUReaderWriter.h"

#include "utilities/debuggingandexceptions/Exceptions.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/utilitiesdll/ZelorUtilities.h"

namespace {

const WCHAR* const kApplication = u"PrinterDriver";

const _MRU_PERSISTENCE_DATA& Row(int index) {
    static const _MRU_PERSISTENCE_DATA rows[] = {
        {177, 10, u"MediaDescription"}, {174, 10, u"MediaColor"},    {175, 10, u"MediaType"},
        {2196, 10, u"OrderedStock"},    {437, 10, u"MediaSize"},     {2178, 10, u"JobName"},
        {2177, 10, u"SenderName"},      {2176, 10, u"RecipientName"}, {467, 10, u"SaveName"},
        {721, 10, u"SaveLocation"},     {541, 10, u"SaveBackgroundForm"}, {573, 10, u"MediaName"},
        {138, 10, u"UserTRC"},          {244, 10, u"DefaultUserId"},
    };
    return rows[index];
}
constexpr int kRows = 14;

CZString ValueName(int index) {
    CZString name;
    name.Format(u"MRU%ld", static_cast<LONG>(index));
    return name;
}

}  // namespace

MRUReaderWriter::MRUReaderWriter() : m_rowsInUse(kRows), m_initialized(false) {}

void MRUReaderWriter::Initialize(const CZString& printerName) {
    m_printerKeyName = ZelorUtilities::ConvertPrinterNameToRegistryKey(printerName, nullptr);
    m_initialized = true;
}

const _MRU_PERSISTENCE_DATA* MRUReaderWriter::findMRUDataByFeature(int feature) const {
    for (int i = 0; i < m_rowsInUse; ++i)
        if (Row(i).feature == feature) return &Row(i);
    return nullptr;
}

CZString MRUReaderWriter::KeyPathOf(const _MRU_PERSISTENCE_DATA& row) const {
    return m_printerKeyName + u"\\" + row.subKeyName;
}

void MRUReaderWriter::GetMostRecentlyUsedStrings(int feature, std::vector<CZString>& values) const {
    const _MRU_PERSISTENCE_DATA* row = m_initialized ? findMRUDataByFeature(feature) : nullptr;
    if (!row) return;
    UserRegistryStore user(kApplication);
    CZString path = KeyPathOf(*row);
    for (int i = 0; i < row->maximum; ++i) {
        CZString value = user.GetUserDataStringFromRegistry(path, ValueName(i), CZString(), false);
        if (!value.IsEmpty()) values.push_back(value);
    }
}

void MRUReaderWriter::UpdateMostRecentlyUsedValues(int feature, const CZString& value) {
    const _MRU_PERSISTENCE_DATA* row = m_initialized ? findMRUDataByFeature(feature) : nullptr;
    if (!row) return;
    UserRegistryStore user(kApplication);
    CZString path = KeyPathOf(*row);
    int start = row->maximum - 1;
    for (int i = 0; i < row->maximum; ++i) {
        if (user.GetUserDataStringFromRegistry(path, ValueName(i), CZString(), false) == value) {
            start = i;
            break;
        }
    }
    try {
        for (int j = start; j >= 1; --j) {
            CZString newer = user.GetUserDataStringFromRegistry(path, ValueName(j - 1), CZString(), false);
            if (!newer.IsEmpty()) user.StoreUserDataStringInRegistry(path, ValueName(j), false, newer, false);
        }
        user.StoreUserDataStringInRegistry(path, ValueName(0), false, value, false);
    } catch (const ExceptionUserFailure&) {
        // A list left partly shifted is still a valid list.
    }
}

void MRUReaderWriter::ClearMostRecentlyUsedValues(int feature) {
    const _MRU_PERSISTENCE_DATA* row = m_initialized ? findMRUDataByFeature(feature) : nullptr;
    if (!row) return;
    try {
        UserRegistryStore(kApplication).DeleteUserKeyInRegistry(KeyPathOf(*row), false);
    } catch (const ExceptionUserFailure&) {
    }
}
