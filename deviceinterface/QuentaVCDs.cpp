/*
 * Downloads the printer's colour modes on a worker thread and narrows the data model's placeholder
 * values to the modes found. The base class decides when to download and when to apply; this class
 * supplies the download, the cache format and the update. Downloaded modes live in m_downloaded,
 * shared between threads under m_resultLock, while cached modes live in m_cached, which the
 * download thread does not touch. Both end in UpdateDataModelWithBidiInfo_Internal, which matches
 * modes to placeholders by slot and colour space. The integrator must be set before
 * ProceedWithBidi is asked.
 */
#include "deviceinterface/QuentaVCDs.h"
#include <algorithm>
#include <exception>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DeviceDocument.h"
#include "deviceinterface/DownloadThreadScope.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

enum : int {
    kSpotImages = 293,
    kSpotText = 295,
};
// Placeholder 1 is 6021, placeholder 10 is 6030, and the RGB half runs from 6031 to 6040.
const int kPlaceholderBase = ValueIds::kUndefinedSourceRgbImages_ZdrvCustomVcd_1 - 1;  // placeholder n is 6020 + n
const UINT kFirstSlotText = 40056;

FeatureIdWithContext At(int feature) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))); }
ValueId Placeholder(int n) { return ValueId(static_cast<tagValueEnum>(kPlaceholderBase + n)); }
// For a value that is no placeholder the result may be negative or above 20, so test the range
// before using it as an index.
int PlaceholderNumber(const ValueId& value) { return value.GetValueEnum() - kPlaceholderBase; }
bool IsPlaceholder(const ValueId& value) {
    const int n = PlaceholderNumber(value);
    return n >= 1 && n <= 2 * QuentaVCDs::kSlots;
}

bool IsSlot(INT32 slot) { return slot >= 1 && slot <= QuentaVCDs::kSlots; }

// The first mode in slot of that colour space (any space when space is -1).
const QuentaVCDs::_VCD* FindMode(const std::vector<QuentaVCDs::_VCD>& modes, int slot, int space) {
    // Slots outside the range find nothing, so a mode whose slot index was never given and stayed
    // 0 cannot be matched.
    if (!IsSlot(slot)) return nullptr;
    for (const QuentaVCDs::_VCD& mode : modes) {
        // When the device reports two modes for the same slot and colour space, the earlier one
        // wins.
        if (mode.slotIndex == slot && (space < 0 || mode.colorSpace == space)) return &mode;
    }
    return nullptr;
}

CZString AttributeOf(XmlDomNode& node, const WCHAR* name) {
    CZString value;
    node.GetAttribute(CZString(name), value);
    return value;
}

}  // namespace

// The age limit of -1 makes Initialize accept a cached list however old it is. DATA_MODEL_WAITS
// lets UpdateDataModel wait, for a limited time, for a running download.
QuentaVCDs::QuentaVCDs()
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_QUENTA_VCDS_DATA, DATA_MODEL_WAITS, CZString(u"ZQuentaVCDs"), 1, -1) {}

// The threads must end here, while m_downloaded and the overrides still exist; the base destructor
// does not stop them and closes the events they wait on.
QuentaVCDs::~QuentaVCDs() { ShutDownThreads(); }

bool QuentaVCDs::ProceedWithBidi() {
    ICapabilitiesIntegrator* integrator = GetCapabilitiesIntegrator();
    if (GetProductData().GetControllerFamily() != ProductData::kFamilyQuenta || integrator == nullptr) return false;
    std::vector<ValueId> values;
    integrator->GetSupportedValues(At(FeatureIds::kZdrvColorOutputCorrection), values);
    // Placeholder 1 stands for the whole set: without it the data model is taken to have no custom
    // modes. The answer depends on the list as it is at the time of the call, and applying modes
    // may remove that value.
    return std::find(values.begin(), values.end(), Placeholder(1)) != values.end();
}

void QuentaVCDs::UpdateDatamodelOverrideStrings(const ProductData& productData, ICapabilitiesIntegrator* integrator) {
    // ProceedWithBidi reads both the stored integrator and the stored product data, so they are
    // set first.
    SetCapabilitiesIntegrator(integrator);
    GetProductData().CopyFromAnother(productData, false, false);
    if (integrator == nullptr || !ProceedWithBidi()) return;
    for (int n = 1; n <= 2 * kSlots; ++n) {
        // Both halves share ten texts. Placeholders 3 and 13 both give slot 3 and so text 40056 +
        // 3 - 1 = 40058.
        const int slot = n <= kSlots ? n : (n == 2 * kSlots ? kSlots : n - kSlots);
        integrator->ChangeAssociatedDisplayString(Placeholder(n),
                                                  TextResourceLoader::LoadStringW(kFirstSlotText + slot - 1));
    }
}

const QuentaVCDs::_VCD* QuentaVCDs::GetIndexedVCD(int placeholderValue, const std::vector<_VCD>& modes) {
    // 6023 gives slot 3 with a mode of either colour space; 6031 gives 11, which is no slot, and
    // so null.
    return FindMode(modes, placeholderValue - kPlaceholderBase, -1);
}

// ---- Document and cache -------------------------------------------------------------------------------------

bool QuentaVCDs::ParseDocument(const ByteBuffer& body, std::vector<_VCD>& modes) {
    if (!DeviceDocument::Contains(body, "ColorModeCount")) return false;
    try {
        DeviceDocument::Parsed document(body);
        std::unique_ptr<XmlDomNode> root = document.Root();
        if (!root) return false;
        std::unique_ptr<XmlDomNode> response = root->FindNamedChildElementNodeRecursive(CZString(u"MULTIRSP"), 0);
        // A document without this element counts as read, with no modes. The download then
        // succeeds with an empty list, and applying it removes the placeholders.
        if (!response || !*response) return true;
        // Modes are collected apart, so that an exception half way leaves the caller's list
        // unchanged.
        std::vector<_VCD> found;
        INT32 position = 0;
        for (std::unique_ptr<XmlDomNode> child = response->getFirstChild(); child && *child;
             child = child->getNextSibling()) {
            if (!child->isElementNode()) continue;
            std::unique_ptr<XmlDomNode> instance = child->FindNamedChildElementNodeRecursive(CZString(u"INSTANCE"), 0);
            if (!instance || !*instance) continue;
            if (AttributeOf(*instance, u"CLASSNAME").Compare(u"ZelorCIM_DownloadedColorMode") != 0) continue;
            _VCD mode;
            // The position counts each colour-mode instance, including those dropped below: if the
            // second has an unacceptable name, the third still gets 3.
            mode.position = ++position;
            for (std::unique_ptr<XmlDomNode> property = instance->getFirstChild(); property && *property;
                 property = property->getNextSibling()) {
                if (!property->isElementNode()) continue;
                std::unique_ptr<XmlDomNode> value = property->FindNamedChildElementNode(CZString(u"VALUE"));
                if (!value || !*value) continue;
                const CZString name = AttributeOf(*property, u"NAME");
                if (name.Compare(u"ColorModeName") == 0) {
                    mode.name = value->GetTextValue();
                } else if (name.Compare(u"VCDType") == 0) {
                    const CZString type = value->GetTextValue();
                    // Any type other than exactly "RGB" is taken as CMYK, which is also the value
                    // when the property is missing.
                    mode.colorSpace = type.Compare(u"RGB") == 0 ? COLOR_SPACE_RGB : COLOR_SPACE_CMYK;
                } else if (name.Compare(u"ColorModeSlotIndex") == 0) {
                    // The number is kept as reported; FindMode is where slots outside 1 to 10 are
                    // ignored.
                    mode.slotIndex = value->GetLongValue();
                }
            }
            if (!DeviceDocument::IsAcceptableName(mode.name)) continue;
            if (found.size() == kMaxModes) break;
            found.push_back(mode);
        }
        modes.insert(modes.end(), found.begin(), found.end());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void QuentaVCDs::PackModes(const std::vector<_VCD>& modes, ByteBuffer& blob) {
    blob.clear();
    CacheBlobWriter writer(blob);
    // The count stands before the entries in the blob, so the modes to write are chosen first. The
    // pointers refer to the caller's list and are used only within this call.
    std::vector<const _VCD*> kept;
    // These are the conditions UnpackModes enforces. Writing one unacceptable name or a 21st mode
    // would make it refuse the whole blob.
    for (const _VCD& mode : modes)
        if (DeviceDocument::IsAcceptableName(mode.name) && kept.size() < kMaxModes) kept.push_back(&mode);
    writer.PutInt(static_cast<INT32>(kept.size()));
    for (const _VCD* mode : kept) {
        writer.PutText(mode->name);
        writer.PutInt(mode->colorSpace);
        writer.PutInt(mode->slotIndex);
    }
}

bool QuentaVCDs::UnpackModes(const ByteBuffer& blob, std::vector<_VCD>& modes) {
    if (blob.empty()) return false;
    CacheBlobReader reader(blob);
    UINT32 count = 0;
    // The smallest entry takes 10 bytes: a 16-bit name length and two 32-bit numbers. GetCount
    // receives that size together with the count to be read.
    if (!reader.GetCount(count, 2 + 4 + 4) || count > kMaxModes) return false;
    std::vector<_VCD> read;
    for (UINT32 i = 0; i < count; ++i) {
        _VCD mode;
        if (!reader.GetText(mode.name) || !reader.GetInt(mode.colorSpace) || !reader.GetInt(mode.slotIndex))
            return false;
        // One bad entry refuses the blob as a whole; the caller's list is untouched, because the
        // entries are still in the local one.
        if (!DeviceDocument::IsAcceptableName(mode.name)) return false;
        // Positions are not stored, so they are numbered anew from the order in the blob.
        mode.position = static_cast<INT32>(i) + 1;
        read.push_back(mode);
    }
    modes.insert(modes.end(), read.begin(), read.end());
    return true;
}

bool QuentaVCDs::ProvideCacheDataBytes(ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    PackModes(m_downloaded, bytes);
    return true;
}

std::vector<QuentaVCDs::_VCD> QuentaVCDs::GetDownloadedModes() const {
    // Taking the lock needs a non-const object, hence the cast. The copy returned is made while
    // the lock is held.
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_downloaded;
}

bool QuentaVCDs::UnpackCachedDataBytes(const ByteBuffer& bytes) { return UnpackModes(bytes, m_cached); }

// ---- Download -------------------------------------------------------------------------------------------------

HANDLE QuentaVCDs::RunDownloadThread() { return StartThread(&QuentaVCDs::DownloadThread); }

DWORD QuentaVCDs::DownloadThread(LPVOID parameter) {
    // StartThread passes the object itself as the thread parameter.
    QuentaVCDs& self = *static_cast<QuentaVCDs*>(parameter);
    RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_QUENTA_VCDS, u"RunVCDDownload", [&] { self.DownloadVCDs(); });
    return 0;
}

void QuentaVCDs::DownloadVCDs() {
    // The old result is withdrawn before the transfer begins; if the download fails or is stopped,
    // no earlier list can pass for a fresh one.
    SetSuccess(false);
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_downloaded.clear();
    }
    ByteBuffer body;
    // The lock is not held during the transfer, so readers of the list are not blocked by a slow
    // printer. The stop event lets a shutdown reach the download.
    if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), 0, GetPortName(), CZString(u"downloadedvcds.html"), body,
                                            true, nullptr, nullptr)) {
        return;
    }
    std::vector<_VCD> modes;
    if (!ParseDocument(body, modes)) return;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_downloaded = modes;
    }
    // Success is set last, after the list is in place, because UpdateDataModelWithBidiInfo goes by
    // it.
    SetSuccess(true);
}

// ---- Data model -------------------------------------------------------------------------------------------------

bool QuentaVCDs::UpdateDataModelWithBidiInfo() {
    // Without a download that succeeded there is nothing fresh: the base
    // applies the cached list instead.
    if (!GetBidiSuccessStatus()) return false;
    std::vector<_VCD> modes;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        // The list is copied under the lock and applied outside it, so the integrator is not
        // called with the lock held.
        modes = m_downloaded;
    }
    UpdateDataModelWithBidiInfo_Internal(modes);
    return true;
}

bool QuentaVCDs::UpdateDataModelWithCachedBidiInfo() {
    UpdateDataModelWithBidiInfo_Internal(m_cached);
    return true;
}

void QuentaVCDs::UpdateDataModelWithBidiInfo_Internal(const std::vector<_VCD>& modes) {
    ICapabilitiesIntegrator* integrator = GetCapabilitiesIntegrator();
    if (integrator == nullptr) return;

    std::vector<ValueId> values;
    integrator->GetSupportedValues(At(FeatureIds::kZdrvColorOutputCorrection), values);
    // With no values for this feature the source features below are left alone as well.
    if (values.empty()) return;
    // Placeholder s of a CMYK mode in slot s, placeholder s + 10 of an RGB one.
    std::vector<bool> kept(2 * kSlots + 1, false);
    // The flags are indexed by placeholder number, 1 to 20; entry 0 is unused. An RGB mode in slot
    // 3 keeps number 13, value 6033, and a CMYK mode in the same slot also keeps number 3.
    for (int slot = 1; slot <= kSlots; ++slot) {
        for (int space : {COLOR_SPACE_CMYK, COLOR_SPACE_RGB}) {
            const _VCD* mode = FindMode(modes, slot, space);
            if (mode == nullptr) continue;
            const int n = space == COLOR_SPACE_CMYK ? slot : slot + kSlots;
            kept[n] = true;
            integrator->ChangeAssociatedDisplayString(Placeholder(n), mode->name);
        }
    }
    // IsPlaceholder has to come first: it limits the number to 1 to 20 before it indexes kept.
    // Ordinary values stay in the list.
    values.erase(
        std::remove_if(values.begin(), values.end(),
                       [&](const ValueId& value) { return IsPlaceholder(value) && !kept[PlaceholderNumber(value)]; }),
        values.end());
    integrator->SetSupportedValues(At(FeatureIds::kZdrvColorOutputCorrection), values, false);

    // The source features offer placeholders 1 to 10 only, standing for slots.
    struct SourcePair {
        int images;
        int text;
        int space;  // -1: a mode of either space keeps the placeholder
        bool rename;
    };
    for (const SourcePair& pair :
         {SourcePair{FeatureIds::kUndefinedSourceRgbImages, FeatureIds::kUndefinedSourceRgbText, COLOR_SPACE_RGB, true},
          SourcePair{FeatureIds::kUndefinedSourceCmykImages, FeatureIds::kUndefinedSourceCmykText, COLOR_SPACE_CMYK,
                     false},
          SourcePair{kSpotImages, kSpotText, -1, false}}) {
        std::vector<ValueId> source;
        // Only the images list is read; the text feature later receives the same result.
        integrator->GetSupportedValues(At(pair.images), source);
        bool removed = false;
        std::vector<ValueId> rest;
        for (const ValueId& value : source) {
            const int n = PlaceholderNumber(value);
            // Everything but placeholders 1 to 10 passes through in its original order.
            if (n < 1 || n > kSlots) {
                rest.push_back(value);
                continue;
            }
            const _VCD* mode = FindMode(modes, n, pair.space);
            // For example, without an RGB mode in slot 4, value 6024 leaves the RGB pair, while a
            // CMYK mode in slot 4 keeps it in the CMYK pair.
            if (mode == nullptr) {
                removed = true;
                continue;
            }
            if (pair.rename) integrator->ChangeAssociatedDisplayString(value, mode->name);
            rest.push_back(value);
        }
        // Both lists are left as they are when no placeholder had to go.
        if (removed) {
            integrator->SetSupportedValues(At(pair.images), rest, false);
            integrator->SetSupportedValues(At(pair.text), rest, false);
        }
    }
}
