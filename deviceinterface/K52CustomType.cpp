/*
 * Fetches the names of custom paper types from the printer and offers them as supported media
 * types. Download fills m_downloaded on its own thread under m_resultLock, and
 * UpdateDataModelWithBidiInfo hands a copy to Apply. The cached path hands over m_cached instead,
 * which UnpackCachedDataBytes has to fill beforehand. PackNames and UnpackNames turn a list into
 * the cache blob and back, with the same name check that parsing uses.
 */
#include "deviceinterface/K52CustomType.h"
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
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

// Values created at run time are numbered from here on.
const int kFirstRunTimeValue = 10146;

// Pushes run from the outermost feature inward, so their order matters: {kInputTraysCol} gives the
// path kInputTraysCol, kMediaCol, kMediaType, while {} gives the job's own media.
FeatureIdWithContext MediaTypeIn(std::initializer_list<tagFeatureEnum> outer) {
    FeatureIdWithContext path;
    for (tagFeatureEnum feature : outer) path.PushFeature(FeatureId(feature));
    path.PushFeature(FeatureId(FeatureIds::kMediaCol));
    path.PushFeature(FeatureId(FeatureIds::kMediaType));
    return path;
}

}  // namespace

K52CustomType::K52CustomType()
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_K52_CUSTOM_TYPE_DATA, DATA_MODEL_WAITS, CZString(u"ZK52CustomTypes"), 1,
                   -1) {}

K52CustomType::~K52CustomType() { ShutDownThreads(); }

bool K52CustomType::ProceedWithBidi() {
    return GetProductData().GetControllerFamily() == ProductData::kFamilyQuenta &&
           GetProductData().GetPlatformVersion() >= 3.5;
}

bool K52CustomType::ParseDocument(const ByteBuffer& body, std::vector<CZString>& names) {
    if (!DeviceDocument::Contains(body, "<customPaperTypes>")) return false;
    try {
        DeviceDocument::Parsed document(body);
        std::unique_ptr<XmlDomNode> root = document.Root();
        if (!root) return false;
        if (DeviceDocument::FirstElementText(*root, u"version").Compare(u"0.1a") != 0) return true;
        std::unique_ptr<XmlDomNode> printer = root->FindNamedChildElementNodeRecursive(CZString(u"printer"), 0);
        if (!printer || !*printer) return true;
        size_t taken = 0;
        for (std::unique_ptr<XmlDomNode> child = printer->getFirstChild(); child && *child;
             child = child->getNextSibling()) {
            if (!child->isElementNode() || child->getNodeName().Compare(u"customPaperType") != 0) continue;
            std::unique_ptr<XmlDomNode> name = child->FindNamedChildElementNode(CZString(u"name"));
            if (!name || !*name) continue;
            const CZString text = name->GetTextValue();
            if (!DeviceDocument::IsAcceptableName(text)) continue;
            // Only acceptable names count towards the limit: 64 are taken and the 65th ends the
            // loop, however many were skipped before it.
            if (taken++ == kMaxNames) break;
            names.push_back(text);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void K52CustomType::PackNames(const std::vector<CZString>& names, ByteBuffer& blob) {
    blob.clear();
    CacheBlobWriter writer(blob);
    // Filtering comes before the count is written because UnpackNames expects as many texts as the
    // count says and turns down the whole blob for one unacceptable name. An empty list gives a
    // count of 0, which reads back as a valid list.
    std::vector<const CZString*> kept;
    for (const CZString& name : names)
        if (DeviceDocument::IsAcceptableName(name)) kept.push_back(&name);
    writer.PutInt(static_cast<INT32>(kept.size()));
    for (const CZString* name : kept) writer.PutText(*name);
}

bool K52CustomType::UnpackNames(const ByteBuffer& blob, std::vector<CZString>& names) {
    if (blob.empty()) return false;
    CacheBlobReader reader(blob);
    UINT32 count = 0;
    if (!reader.GetCount(count, 2) || count > kMaxNames) return false;
    // Names are gathered here first, so a blob that breaks off at its third name leaves the
    // caller's list untouched. On success they are appended to that list and do not replace it.
    std::vector<CZString> read;
    for (UINT32 i = 0; i < count; ++i) {
        CZString name;
        if (!reader.GetText(name) || !DeviceDocument::IsAcceptableName(name)) return false;
        read.push_back(name);
    }
    names.insert(names.end(), read.begin(), read.end());
    return true;
}

HANDLE K52CustomType::RunDownloadThread() { return StartThread(&K52CustomType::DownloadThread); }

DWORD K52CustomType::DownloadThread(LPVOID parameter) {
    K52CustomType& self = *static_cast<K52CustomType*>(parameter);
    RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_K52_CUSTOM_TYPE_DOWNLOAD, u"RunK52CustomTypeDownload",
                     [&] { self.Download(); });
    return 0;
}

void K52CustomType::Download() {
    // Resetting the status and the list first means that a failed or stopped download leaves
    // success false, and UpdateDataModelWithBidiInfo does not apply an older list as fresh.
    SetSuccess(false);
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_downloaded.clear();
    }
    ByteBuffer body;
    if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), 0, GetPortName(),
                                            CZString(u"device.xml?custompapertypes=1"), body, true, nullptr, nullptr)) {
        return;
    }
    std::vector<CZString> names;
    if (!ParseDocument(body, names)) return;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_downloaded = names;
    }
    SetSuccess(true);
}

bool K52CustomType::UpdateDataModelWithBidiInfo() {
    // Without a download that succeeded there is nothing fresh: the base
    // applies the cached list instead.
    if (!GetBidiSuccessStatus()) return false;
    // Apply works on this copy, so the lock is not held during the calls to the integrator.
    std::vector<CZString> names;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        names = m_downloaded;
    }
    Apply(names);
    return true;
}

bool K52CustomType::UpdateDataModelWithCachedBidiInfo() {
    // With no cached names Apply still runs and takes out custom values that are already there.
    Apply(m_cached);
    return true;
}

void K52CustomType::Apply(const std::vector<CZString>& names) {
    ICapabilitiesIntegrator* integrator = GetCapabilitiesIntegrator();
    if (integrator == nullptr) return;
    std::vector<ValueId> values;
    integrator->GetSupportedValues(MediaTypeIn({}), values);
    // Takes out what an earlier run may have added, so that types deleted on the printer
    // disappear. From a list of one built-in type, custom3 and the number 10150, only the built-in
    // type stays.
    values.erase(std::remove_if(values.begin(), values.end(),
                                [](const ValueId& value) {
                                    const int number = value.GetValueEnum();
                                    return (number >= ValueIds::kMediaType_Custom1 &&
                                            number <= ValueIds::kMediaType_Custom7) ||
                                           number >= kFirstRunTimeValue;
                                }),
                 values.end());
    const FeatureId mediaType(FeatureIds::kMediaType);
    for (const CZString& name : names) {
        int custom = 0;
        // "Custom Type 3" matches at n = 3 and gives kMediaType_Custom1 + 2, which relies on the
        // seven values being numbered in sequence. If custom stays 0, the value is looked up or
        // created by name.
        for (int n = 1; n <= 7; ++n) {
            CZString fixed;
            fixed.Format(u"Custom Type %d", n);
            if (name.Compare(fixed.c_str()) == 0) custom = ValueIds::kMediaType_Custom1 + n - 1;
        }
        ValueId value = custom != 0 ? ValueId(static_cast<tagValueEnum>(custom))
                                    : integrator->GetOrCreateValue(mediaType, name, DataModelIds::VALUE_ANY, &name);
        // Two entries named "Custom Type 3" give the same value, which enters the list once.
        if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
    }
    // The list was read from the job's media and goes to all three paths, so the effective media
    // and the trays are given the same types as the job.
    integrator->SetSupportedValues(MediaTypeIn({}), values, false);
    integrator->SetSupportedValues(MediaTypeIn({FeatureIds::kZdrvEffectiveCol}), values, false);
    integrator->SetSupportedValues(MediaTypeIn({FeatureIds::kInputTraysCol}), values, false);
}

bool K52CustomType::ProvideCacheDataBytes(ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    PackNames(m_downloaded, bytes);
    return true;
}

std::vector<CZString> K52CustomType::GetDownloadedNames() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_downloaded;
}

bool K52CustomType::UnpackCachedDataBytes(const ByteBuffer& bytes) { return UnpackNames(bytes, m_cached); }
