#include "deviceinterface/FinisherDatabase.h"
#include <algorithm>
#include <exception>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "deviceinterface/DeviceDocument.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "platform/windows/WinResource.h"
#include "platform/process/WinThread.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

const tagFeatureEnum kFinishings = FeatureIds::kFinishings;
const tagFeatureEnum kOptionalFinisher = FeatureIds::kZdrvDeviceOptionalFinisher;
const tagFeatureEnum kOptionalHolePunch = FeatureIds::kZdrvDeviceOptionalHolePunch;
const WORD kResourceId = 100;

// The values of "finishings" by keyword.
enum : int {
    kOneStapleLast = 6257,
    kTwoStaplesLast = 6261,
    kCenterStapleLast = 6265,
    kPunchLast = 6272,
    kBindLast = 6276,
    kBookletLast = 6278,
    kFoldLast = 6284,
    kZFoldLast = 6274,
    kStaplesLast = 6286,
    kCoilPunchLast = 6290,
};

bool In(tagValueEnum value, int first, int last) { return value >= first && value <= last; }

tagValueEnum Keyword(tagFeatureEnum feature, const CZString& keyword) {
    CZString trimmed = keyword;
    trimmed.TrimLeft(u" \t\r\n");
    trimmed.TrimRight(u" \t\r\n");
    return ValueId(FeatureId(feature), trimmed).GetValueEnum();
}

// The element's "name" child, trimmed; false without one.
bool NameOf(XmlDomNode& element, CZString& name) {
    std::unique_ptr<XmlDomNode> child = element.FindNamedChildElementNode(CZString(u"name"));
    if (!child || !*child) return false;
    name = child->GetTextValue();
    return true;
}

// Each "value" child of the element's "finishings", in order.
template <typename Add>
void ForEachFinishing(XmlDomNode& element, Add add) {
    std::unique_ptr<XmlDomNode> finishings = element.FindNamedChildElementNode(CZString(u"finishings"));
    if (!finishings || !*finishings) return;
    for (std::unique_ptr<XmlDomNode> child = finishings->getFirstChild(); child && *child;
         child = child->getNextSibling()) {
        if (child->isElementNode() && child->getNodeName().Compare(u"value") == 0)
            add(Keyword(kFinishings, child->GetTextValue()));
    }
}

bool Holds(const std::vector<tagValueEnum>& values, tagValueEnum value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

const int g_moduleAnchor = 0;

}  // namespace

// ---- FinisherDBEntry ---------------------------------------------------------------------

FinisherDBEntry::FinisherDBEntry(tagValueEnum finisher) : m_finisher(finisher) {}
FinisherDBEntry::~FinisherDBEntry() = default;

void FinisherDBEntry::addFinishingValue(tagValueEnum value) {
    m_values.push_back(value);
    if (value == ValueIds::kFinishings_13) m_bookletMaker = true;
    if (In(value, ValueIds::kFinishings_20, kOneStapleLast)) m_oneStaple = m_stapling = true;
    if (In(value, ValueIds::kFinishings_28, kTwoStaplesLast)) m_twoStaples = m_stapling = true;
    if (In(value, ValueIds::kFinishings_32, kCenterStapleLast)) m_centerStaple = true;
    if (In(value, ValueIds::kFinishings_90, kPunchLast)) m_punch = true;
    if (In(value, ValueIds::kFinishings_255, kCoilPunchLast)) m_coilPunch = true;
    if (In(value, ValueIds::kFinishings_50, kBindLast)) m_bind = true;
    if (In(value, ValueIds::kFinishings_110, kBookletLast)) m_booklet = true;
    if (In(value, ValueIds::kFinishings_1000, kFoldLast)) m_fold = true;
    if (In(value, ValueIds::kFinishings_1011, kZFoldLast)) m_zFold = true;
    if (In(value, ValueIds::kFinishings_2000, kStaplesLast)) m_stapling = true;
}

bool FinisherDBEntry::doesSupportValue(tagValueEnum value) const { return Holds(m_values, value); }

void FinisherDBEntry::getSupportedStaplingValues(std::vector<tagValueEnum>& out) const {
    for (tagValueEnum value : m_values)
        if (isStaplingValue(value)) out.push_back(value);
}

bool FinisherDBEntry::isStaplingValue(tagValueEnum value) {
    return In(value, ValueIds::kFinishings_20, kCenterStapleLast) ||
           In(value, ValueIds::kFinishings_2000, kStaplesLast);
}

// ---- FinisherDBPunchEntry ----------------------------------------------------------------

FinisherDBPunchEntry::FinisherDBPunchEntry(tagValueEnum puncher) : m_puncher(puncher) {}
FinisherDBPunchEntry::~FinisherDBPunchEntry() = default;

bool FinisherDBPunchEntry::doesSupportValue(tagValueEnum value) const { return Holds(m_values, value); }

// ---- FinisherDatabase --------------------------------------------------------------------

FinisherDatabase::FinisherDatabase() = default;
FinisherDatabase::~FinisherDatabase() = default;

FinisherDatabase::FinisherDatabase(const FinisherDatabase& other) { *this = other; }

FinisherDatabase& FinisherDatabase::operator=(const FinisherDatabase& other) {
    if (this == &other) return *this;
    std::map<tagValueEnum, std::unique_ptr<FinisherDBEntry>> finishers;
    for (const auto& entry : other.m_finishers)
        finishers.emplace(entry.first, std::unique_ptr<FinisherDBEntry>(new FinisherDBEntry(*entry.second)));
    std::map<tagValueEnum, std::unique_ptr<FinisherDBPunchEntry>> punchers;
    for (const auto& entry : other.m_punchers)
        punchers.emplace(entry.first, std::unique_ptr<FinisherDBPunchEntry>(new FinisherDBPunchEntry(*entry.second)));
    m_finishers.swap(finishers);
    m_punchers.swap(punchers);
    return *this;
}

bool FinisherDatabase::initialize() {
    const HMODULE module = PlatformModuleFromAddress(&g_moduleAnchor);
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kResourceId), u"XMLFILE");
    if (resource == nullptr) return true;
    HGLOBAL loaded = LoadResource(module, resource);
    const auto* bytes = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr) return true;
    try {
        const ByteBuffer document(bytes, SizeofResource(module, resource));
        DeviceDocument::Parsed parsed(document);
        std::unique_ptr<XmlDomNode> root = parsed.Root();
        if (!root) return false;
        buildFinisherDBEntries(*root);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void FinisherDatabase::buildFinisherDBEntries(XmlDomNode& root) {
    for (std::unique_ptr<XmlDomNode> child = root.getFirstChild(); child && *child; child = child->getNextSibling()) {
        if (!child->isElementNode()) continue;
        const CZString kind = child->getNodeName();
        CZString name;
        if (kind.Compare(u"zdrv-device-optional-finisher") == 0) {
            if (!NameOf(*child, name)) continue;
            std::unique_ptr<FinisherDBEntry> entry(new FinisherDBEntry(Keyword(kOptionalFinisher, name)));
            ForEachFinishing(*child, [&](tagValueEnum value) { entry->addFinishingValue(value); });
            std::unique_ptr<XmlDomNode> custom = child->FindNamedChildElementNode(CZString(u"finishing-template"));
            if (custom && *custom) entry->setSupportForCustomFinishing();
            const tagValueEnum key = entry->getFinisher();
            m_finishers.emplace(key, std::move(entry));
        } else if (kind.Compare(u"zdrv-device-optional-hole-punch") == 0) {
            if (!NameOf(*child, name)) continue;
            std::unique_ptr<FinisherDBPunchEntry> entry(new FinisherDBPunchEntry(Keyword(kOptionalHolePunch, name)));
            ForEachFinishing(*child, [&](tagValueEnum value) { entry->addFinishingValue(value); });
            const tagValueEnum key = entry->getPuncher();
            m_punchers.emplace(key, std::move(entry));
        }
    }
}

const FinisherDBEntry* FinisherDatabase::getFinisher(tagValueEnum finisher) const {
    auto found = m_finishers.find(finisher);
    return found == m_finishers.end() ? nullptr : found->second.get();
}

const FinisherDBPunchEntry* FinisherDatabase::getPuncher(tagValueEnum puncher) const {
    auto found = m_punchers.find(puncher);
    return found == m_punchers.end() ? nullptr : found->second.get();
}
