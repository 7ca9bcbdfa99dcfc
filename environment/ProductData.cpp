// ProductData: identification of the queue's model and the answers of its
// product data.
#include "environment/ProductData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <locale>
#include <sstream>
#include "utilities/ground/Exceptions.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

// Works out which printer model a queue serves and answers questions about that model from one
// mapping. Initialize turns the handle and the caller's text into a validated mapping, a product
// folder id and a package folder name. The keyed getters read those members, the model facts
// interpret the strings the getters return, and the folder methods build paths from the two names.
// Until Initialize or a copy has run there is no mapping to answer from. The mapping lists, the
// transient folder and the lock are static, so objects in the process share them. Public methods
// call one another while holding that lock, so it has to stay re-entrant.
CriticalResource ProductData::m_CriticalStaticResource(u"ProductDataMappings");
std::map<CZString, CZString> ProductData::m_productMappings;
// Lists are keyed by MappingListKey: the queue's printer name, or "Transient" for objects without
// a queue.
std::map<CZString, std::vector<MappingData>> ProductData::m_oProductMappings;
CZString ProductData::m_sTransientPath;

namespace {

// The index is the InfoType value, so the order must follow that enum exactly. The null rows are 4
// (InfoModelName) and 8 (InfoProductFolderId), which GetInfo answers from members instead of the
// mapping.
const WCHAR* const kInfoKeys[] = {
    u"AUTO", u"CONTROLLERFAMILY", u"CONTROLLERFAMILY_ALT", u"HLK", nullptr, u"PDL", u"PMM", u"FAMPATH", nullptr,
    u"ORVISK", u"ZCAP", u"COMPANYNAME", u"PLATFORMVERSION", u"COLORCAPABLE", u"RATEDSPEED", u"MARG", u"PRINTERLANG",
    u"TONERTYPE", u"PCL6LANGLEVELLOW", u"PCL6LANGLEVELHIGH", u"ALLOWCOLORCHANGEONDOC", u"ALLOWBWDEVMODE",
    u"HALFTONES",
};
constexpr int kInfoKeyCount = sizeof(kInfoKeys) / sizeof(kInfoKeys[0]);

// The key of a table row; null for the rows without one and outside the table.
const WCHAR* KeyOf(ProductData::InfoType type) {
    // InfoType has an int underneath, so a cast can bring in a number outside the table; this
    // check keeps the index in range.
    if (type < 0 || type >= kInfoKeyCount) return nullptr;
    return kInfoKeys[type];
}

// Only ASCII letters and digits count, so a comma, space, hyphen or underscore separates words.
bool IsWordCharacter(WCHAR ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
}

// Whether word occurs in text as a whole word ("ps" is not in "xps"); the
// empty word is in every text.
bool ContainsWord(const CZString& text, const WCHAR* word) {
    const int length = CZString(word).GetLength();
    if (length == 0) return true;
    // A rejected hit moves the search on by one character, so a later whole word is still found.
    // In "xps ps" the hit at 1 fails because "x" precedes it, and the hit at 4 succeeds.
    for (int at = text.Find(word); at >= 0; at = text.Find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordCharacter(text[at - 1]);
        const bool endsWord = at + length >= text.GetLength() || !IsWordCharacter(text[at + length]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

CZString Lower(CZString text) {
    text.MakeLower();
    return text;
}

}  // namespace

ProductData::ProductData()
    : m_hPrinter(INVALID_HANDLE_VALUE),
      m_bOwnsHandle(false),
      m_eModelType(ModelTypeNone),
      m_bInitialized(false),
      m_bValidated(false),
      m_bTransient(false) {}

ProductData::ProductData(HANDLE printer, const CZString& modelInformation, _ModelType type, const CZString& fallback)
    : ProductData() {
    // The result is dropped here; a caller of this constructor learns the outcome from
    // IsValidated.
    Initialize(printer, modelInformation, type, fallback);
}

ProductData& ProductData::operator=(const ProductData& other) {
    // Assignment shares the other object's handle without owning it. Assigning an object to itself
    // changes nothing.
    if (this != &other) CopyFromAnother(other, false, false);
    return *this;
}

ProductData::~ProductData() { ReleaseOwnedHandle(); }

void ProductData::ReleaseOwnedHandle() {
    // Only an owned handle is handed to the local Printer as its owner; a shared or caller's
    // handle is just forgotten. Both members are reset afterwards, so a second call has nothing to
    // release.
    if (m_bOwnsHandle && Printer::IsValidHandle(m_hPrinter)) {
        Printer owner;
        owner.SetPrinterHandle(m_hPrinter, true);
    }
    m_hPrinter = INVALID_HANDLE_VALUE;
    m_bOwnsHandle = false;
}

CZString ProductData::MappingListKey() const {
    // Without a queue there is no printer name to use, so transient objects share one list.
    // Objects on the same queue share that queue's list too.
    if (m_bTransient) return u"Transient";
    Printer printer(m_hPrinter);
    CZString name;
    printer.GetPrinterName(name);
    return name;
}

bool ProductData::Initialize(HANDLE printer, const CZString& modelInformation, _ModelType type,
                             const CZString& fallback) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    // Set before anything can fail, so IsInitialized says that an attempt was made and IsValidated
    // says whether it found a model.
    m_bInitialized = true;
    // The previous answers go first, so an early return below cannot leave the old model's mapping
    // in place.
    m_mapping.Clear();
    m_sProductFolderId.Empty();
    m_bValidated = false;
    // Passing the handle already held keeps its ownership flag. Releasing it here would invalidate
    // the handle that is about to be used.
    if (printer != m_hPrinter) {
        ReleaseOwnedHandle();
        m_hPrinter = printer;  // not owned: the caller closes it
    }
    m_eModelType = type;
    m_bTransient = !Printer::IsValidHandle(printer);
    try {
        Printer queue(m_hPrinter);
        const CZString queueProductId = m_bTransient ? CZString() : queue.GetPrinterProductUniqueIdFromIniFile();
        // A real queue must have a product id, because its package folder is named after it. A
        // transient object goes on with an empty id.
        if (queueProductId.IsEmpty() && !m_bTransient) return false;
        // The id "ABC" gives "kqABCQD"; a transient object gets "kqQD".
        m_sPackageFolderName.Format(u"%s%s%s", u"kq", queueProductId.c_str(), u"QD");
        switch (type) {
            // Nothing is matched for this type, so the validated flag stays false and Initialize
            // returns false although the folder id has been set.
            case ModelTypeProductFolderId:
                m_sProductFolderId = modelInformation;
                break;
            case ModelTypeModelName:
            case ModelTypeSysObjectId:
                // The second argument selects the match: true by model name, false by system
                // object id. FAMPATH must be read after the validation, since it comes from the
                // mapping that was matched.
                if (ValidateModelInfo(modelInformation, type == ModelTypeModelName)) {
                    m_sProductFolderId = m_mapping.GetData(u"FAMPATH");
                } else if (m_bTransient) {
                    ValidateModelInfo(fallback, true);
                    m_sProductFolderId = m_mapping.GetData(u"FAMPATH");
                } else {
                    // For a real queue the folder id is the queue's own product id, whether or not
                    // its model id matches a mapping.
                    ValidateModelInfo(queue.GetPrinterModelIdFromIniFile(), true);
                    m_sProductFolderId = queueProductId;
                }
                break;
            // The caller's model information is not used here. A transient object takes its model
            // from the fallback and ends with an empty folder id, because it has no queue product
            // id.
            case ModelTypeQueueModel: {
                const CZString model = m_bTransient ? fallback : queue.GetPrinterModelIdFromIniFile();
                if (!model.IsBlank()) ValidateModelInfo(model, true);
                m_sProductFolderId = queueProductId;
                break;
            }
            case ModelTypeModelNameOnly:
                if (modelInformation.IsEmpty()) return false;
                if (ValidateModelInfo(modelInformation, true)) m_sProductFolderId = m_mapping.GetData(u"FAMPATH");
                break;
            case ModelTypeSysObjectIdOnly:
                if (ValidateModelInfo(modelInformation, false)) m_sProductFolderId = m_mapping.GetData(u"FAMPATH");
                break;
            case ModelTypeUsbProductId:
                if (ValidateUsbProductId(modelInformation)) m_sProductFolderId = m_mapping.GetData(u"FAMPATH");
                break;
            default:
                break;
        }
    } catch (const ExceptionPrinterFailure&) {
        // A printer failure counts as "not identified". The new handle and the initialized flag
        // stay set.
        return false;
    }
    return m_bValidated;
}

HANDLE ProductData::GetAssociatedPrinterHandle() const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    return Printer::IsValidHandle(m_hPrinter) ? m_hPrinter : INVALID_HANDLE_VALUE;
}

void ProductData::CopyFromAnother(const ProductData& other, bool reopen, bool greatestAccess) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    // When the other object has no valid handle, this one keeps its handle and ownership and takes
    // over only the remaining members.
    if (Printer::IsValidHandle(other.m_hPrinter)) {
        HANDLE reopened = INVALID_HANDLE_VALUE;
        if (reopen) {
            try {
                CZString name;
                Printer(other.m_hPrinter).GetPrinterName(name);
                Printer opened;
                if (greatestAccess) {
                    opened.CreateGreatestAccessHandleAllowed(name);
                } else {
                    opened.CreateHandle(name);
                }
                reopened = opened.GetPrinterHandle(true);
            } catch (const ExceptionPrinterFailure&) {
                reopened = INVALID_HANDLE_VALUE;  // the other's handle is shared instead
            }
        }
        if (Printer::IsValidHandle(reopened)) {
            ReleaseOwnedHandle();
            m_hPrinter = reopened;
            // This object opened the handle itself, so its destructor or the next change of handle
            // has to release it.
            m_bOwnsHandle = true;
        } else if (other.m_hPrinter != m_hPrinter) {
            // Reached only when the handles differ. With equal handles a release could close the
            // very handle both objects go on using.
            ReleaseOwnedHandle();
            m_hPrinter = other.m_hPrinter;
            // A shared handle lives only as long as its owner keeps it, so the owner must outlive
            // this object's use of the queue.
            m_bOwnsHandle = false;
        }
    }
    m_mapping = other.m_mapping;
    m_sProductFolderId = other.m_sProductFolderId;
    m_sPackageFolderName = other.m_sPackageFolderName;
    m_eModelType = other.m_eModelType;
    m_bInitialized = other.m_bInitialized;
    m_bValidated = other.m_bValidated;
    m_bTransient = other.m_bTransient;
    m_sDamagedCabinet = other.m_sDamagedCabinet;
    m_sUnpackFailure = other.m_sUnpackFailure;
}

CZString ProductData::GetPrinterProductUniqueId() const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    return m_sProductFolderId;
}

CZString ProductData::GetModelName() const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    return m_mapping.GetModel();
}

void ProductData::EnumerateInstalledDriverModels(std::set<CZString>& models) {
    // Fills the queue's list before it is read below.
    UpdateCachedMapData();
    {
        ZLR_OWN_RESOURCE(m_CriticalStaticResource);
        // Indexing creates an empty list for a key not seen before, and the set drops duplicate
        // model names.
        for (const MappingData& mapping : m_oProductMappings[MappingListKey()]) models.insert(mapping.GetModel());
    }
    // The generic names are removed from the caller's set, even if they were in it before the
    // call.
    models.erase(u"Zelor Velora Line Driver");
    models.erase(u"zdrv-walkup");
    models.erase(u"Zelor Wandrel Relay Driver");
}

// ---- Keyed answers --------------------------------------------------------------------------

bool ProductData::GetInfo(InfoType type, CZString& value) const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    // These two answers return true even when the text is empty; the keyed ones below treat empty
    // as missing.
    if (type == InfoModelName) {
        value = m_mapping.GetModel();
        return true;
    }
    if (type == InfoProductFolderId) {
        value = m_sProductFolderId;
        return true;
    }
    const WCHAR* key = KeyOf(type);
    // An unknown type leaves the caller's value untouched, whereas a key without data overwrites
    // it with an empty string.
    if (key == nullptr) return false;
    m_sLastKey = key;
    value = m_mapping.GetData(key);
    return !value.IsEmpty();
}

CZString ProductData::GetInfo(const CZString& key) const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    m_sLastKey = key;
    return m_mapping.GetData(key);
}

// Takes no lock itself; the callers hold it.
CZString ProductData::GetPathForKey(const CZString& key) const {
    m_sLastKey = key;
    const CZString value = m_mapping.GetData(key);
    // Stops before the folder is added. Otherwise a missing key would give a non-empty path and
    // the callers' IsEmpty tests would report success.
    if (value.IsEmpty()) return CZString();
    return GetProductDataFolderWithVersion() + u"\\" + value;
}

bool ProductData::GetPath(InfoType type, CZString& path) const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    const WCHAR* key = KeyOf(type);
    // The package folder name is empty until Initialize or a copy sets it. The types without a key
    // have no path.
    if (key == nullptr || m_sPackageFolderName.IsEmpty()) return false;
    path = GetPathForKey(key);
    return !path.IsEmpty();
}

bool ProductData::GetPath(const CZString& key, CZString& path) const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    if (m_sPackageFolderName.IsEmpty()) return false;
    path = GetPathForKey(key);
    return !path.IsEmpty();
}

CZString ProductData::GetMappingFromRegistry(const CZString& key) const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    return m_mapping.GetData(key);
}

bool ProductData::GetMapFilePathFromRegistry(const CZString& key, CZString& path, bool) const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    // Unlike GetPath, this does not ask for a package folder name first.
    path = GetPathForKey(key);
    return !path.IsEmpty();
}

// ---- Model facts -------------------------------------------------------------------------------

int ProductData::GetControllerFamilyValue(const CZString& code) {
    if (code == u"M") return kFamilyQuenta;
    if (code == u"E") return kFamilyOstrel;
    if (code == u"D") return kFamilyQuillSP;
    if (code == u"G") return kFamilyFennic;
    if (code == u"Y") return kFamilyCaldris;
    return kValueNone;
}

int ProductData::GetControllerFamily() const {
    CZString code;
    // A missing code gives 5001. The alternate is asked only when the main code is present but
    // unknown: "Z" with alternate "G" gives 8433, and "Z" with no usable alternate gives
    // kFamilyCaldris, 8434.
    if (!GetInfo(InfoControllerFamily, code)) return kValueNone;
    const int family = GetControllerFamilyValue(code);
    if (family != kValueNone) return family;
    CZString alternate;
    if (GetInfo(InfoControllerFamilyAlt, alternate)) {
        const int alternateFamily = GetControllerFamilyValue(alternate);
        if (alternateFamily != kValueNone) return alternateFamily;
    }
    return kFamilyCaldris;
}

int ProductData::GetCompanyName() const {
    CZString company;
    if (!GetInfo(InfoCompanyName, company)) return kValueNone;
    if (company == u"JZ") return kCompanyAffiliate;
    if (company == u"HV") return kCompanyEdition;
    // Any other name that is present counts as the maker; only a missing one gives kValueNone.
    return kCompanyMaker;
}

DWORD ProductData::GetSupportedPDLS() const {
    CZString languages;
    if (!GetInfo(InfoPrinterLanguage, languages)) return 0;
    languages.MakeLower();
    DWORD pdls = 0;
    // These are substring tests on the lower-cased text, so separators don't matter.
    // "PScript,PCL6" gives 0x200 | 0x40 = 0x240.
    if (languages.Find(u"pscript") >= 0) pdls |= 0x200;
    if (languages.Find(u"pcl5") >= 0) pdls |= 0x80;
    if (languages.Find(u"pcl6") >= 0) pdls |= 0x40;
    if (languages.Find(u"zraster") >= 0) pdls |= 0x100;
    if (languages.Find(u"xps") >= 0) pdls |= 0x400;
    return pdls;
}

int ProductData::GetRatedSpeed() const {
    CZString speed;
    if (!GetInfo(InfoRatedSpeed, speed)) return 0;
    const std::vector<char> narrow = speed.GetAsMultiByte();
    // Reads the leading number and ignores what follows, so "45 ppm" gives 45 and text without a
    // leading number gives 0.
    const long long value = std::strtoll(narrow.data(), nullptr, 10);
    // The limits are applied while the value is still 64 bits wide; casting first would turn a
    // large number into an unrelated int.
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

double ProductData::GetPlatformVersion() const {
    CZString version;
    if (!GetInfo(InfoPlatformVersion, version)) return 0.0;
    // Zero-filled and one byte longer than the length passed below, which leaves room for the
    // terminator.
    char narrow[21] = {};
    version.GetAsMultiByte(narrow, 20);
    // The decimal point of the product data is ".", whatever the process's
    // locale, which is left alone.
    std::istringstream in(narrow);
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    // Text that is not a number gives 0.0, the same answer as a missing key.
    return in.fail() ? 0.0 : value;
}

bool ProductData::AllowMonochromeDevmode() const {
    CZString allowed;
    if (!GetInfo(InfoAllowBwDevmode, allowed)) return true;
    allowed.MakeLower();
    // Indexing is valid because GetInfo returned true only for non-empty text. A first letter "y"
    // or "n" settles the answer; anything else is read as a list of PDL words.
    if (allowed[0] == u'y') return true;
    if (allowed[0] == u'n') return false;
    ULONGLONG pdl = 0;
    try {
        PrintDriver driver;
        pdl = driver.GetDriverCapability(GetAssociatedPrinterHandle(), PrintDriver::kPdlGroup);
    } catch (const ZelorException&) {
        pdl = 0;  // no queue to ask: every PDL word is allowed
    }
    // The first matching bit wins, so a driver reporting several languages is tested by the
    // earliest one here. With "pcl5 pcl6", a PCL XL driver looks for "pcl6" and is allowed, while
    // a PostScript driver looks for "ps" and is refused. No known bit gives the empty word, which
    // allows.
    const WCHAR* word = (pdl & PrintDriver::kPostScript) ? u"ps"
                        : (pdl & PrintDriver::kHpgl2)    ? u"pcl5"
                        : (pdl & PrintDriver::kPclXl)    ? u"pcl6"
                        : (pdl & PrintDriver::kXps)      ? u"xps"
                                                         : u"";
    return ContainsWord(allowed, word);
}

bool ProductData::AllowColorChangeOnDoc() const {
    if (!AllowMonochromeDevmode()) return false;
    CZString colour;
    // The result can be ignored: a missing key leaves the text empty, which does not equal
    // "monochrome".
    GetInfo(InfoColorCapable, colour);
    if (Lower(colour) == u"monochrome") return false;
    CZString allowed;
    // An explicit setting decides alone, and only a first letter "y" allows. The family and folder
    // id rules below apply when the setting is missing.
    if (GetInfo(InfoAllowColorChangeOnDoc, allowed)) return Lower(allowed)[0] == u'y';
    if (GetControllerFamily() == kFamilyFennic) return false;
    return GetPrinterProductUniqueId() != u"OBYC";
}

void ProductData::UpdateRegistryWithProductDataValues() {
    Printer printer(GetAssociatedPrinterHandle());
    struct Copy {
        InfoType type;
        const WCHAR* valueName;
    } const copies[] = {
        {InfoColorCapable, u"zColor"},
        {InfoPcl6LanguageLevelLow, u"ZPCL6LangLevelLow"},
        {InfoPcl6LanguageLevelHigh, u"ZPCL6LangLevelHigh"},
    };
    for (const Copy& copy : copies) {
        CZString value;
        // A value the mapping lacks is skipped, so whatever the queue already stores under that
        // name remains.
        if (GetInfo(copy.type, value)) printer.SetPrinterDataString(copy.valueName, value);
    }
    printer.SetPrinterDataString(u"zUPDCurrentModel", GetModelName());
}

// ---- Folders ----------------------------------------------------------------------------------

CZString ProductData::ProductDataRootFolder() { return PrintDriver::GetZelorDriverDataFilePath() + u"\\Product Data"; }

CZString ProductData::GetProductDataFolderWithoutVersion() const {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    // Transient objects use the one process-wide folder, whatever their package folder name.
    if (m_bTransient) return m_sTransientPath;
    return ProductDataRootFolder() + u"\\" + m_sPackageFolderName;
}

CZString ProductData::GetProductDataFolderWithVersion() const {
    CZString folder;
    // For package "kqABCQD" this ends in "\Product Data\kqABCQD\V5.0".
    folder.Format(u"%s\\%s", GetProductDataFolderWithoutVersion().c_str(), u"V5.0");
    return folder;
}

CZString ProductData::GetPrinterModelProductDataFolder() const {
    CZString folder;
    // With an empty product folder id the result is the version folder followed by a backslash.
    folder.Format(u"%s\\%s", GetProductDataFolderWithVersion().c_str(), GetPrinterProductUniqueId().c_str());
    return folder;
}
