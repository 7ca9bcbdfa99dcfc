#include "deviceinterface/FinisherDatabase.h"
#include <algorithm>
#include <exception>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "deviceinterface/DeviceDocument.h"
#include "utilities/utilitiesdll/ByteBuffer.h"
#include "platform/WinResource.h"
#include "platform/WinThread.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

const tagFeatureEnum kFinishings = static_cast<tagFeatureEnum>(144);
const tagFeatureEnum kOptionalFinisher = static_cast<tagFeatureEnum>(263);
const tagFeatureEnum kOptionalHolePunch = static_cast<tagFeatureEnum>(264);
const WORD kResourceId = 100;

// The values of "finishings" by keyword.
enum : int {
    kBookletMaker = 6252,       // "13"
    kOneStapleFirst = 6254,     // "20" to "23"
    kOneStapleLast = 6257,
    kTwoStaplesFirst = 6258,    // "28" to "31"
    kTwoStaplesLast = 6261,
    kCenterStapleFirst = 6262,  // "32" to "35"
    kCenterStapleLast = 6265,
    kPunchFirst = 6270,         // "90" to "92"
    kPunchLast = 6272,
    kBindFirst = 6275,          // "50", "52"
    kBindLast = 6276,
    kBookletFirst = 6277,       // "110", "111"
    kBookletLast = 6278,
    kFoldFirst = 6279,          // "1000", "1001", "1003", "1004", "1005", "1012"
    kFoldLast = 6284,
    kZFoldFirst = 6273,         // "1011", "1008"
    kZFoldLast = 6274,
    kStaplesFirst = 6285,       // "2000", "2001"
    kStaplesLast = 6286,
    kCoilPunchFirst = 6287,     // "255", "257", "254", "256"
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
    if (value == static_cast<tagValueEnum>(kBookletMaker)) m_bookletMaker = true;
    if (In(value, kOneStapleFirst, kOneStapleLast)) m_oneStaple = m_stapling = true;
    if (In(value, kTwoStaplesFirst, kTwoStaplesLast)) m_twoStaples = m_stapling = true;
    if (In(value, kCenterStapleFirst, kCenterStapleLast)) m_centerStaple = true;
    if (In(value, kPunchFirst, kPunchLast)) m_punch = true;
    if (In(value, kCoilPunchFirst, kCoilPunchLast)) m_coilPunch = true;
    if (In(value, kBindFirst, kBindLast)) m_bind = true;
    if (In(value, kBookletFirst, kBookletLast)) m_booklet = true;
    if (In(value, kFoldFirst, kFoldLast)) m_fold = true;
    if (In(value, kZFoldFirst, kZFoldLast)) m_zFold = true;
    if (In(value, kStaplesFirst, kStaplesLast)) m_stapling = true;
}

bool FinisherDBEntry::doesSupportValue(tagValueEnum value) const { return Holds(m_values, value); }

void FinisherDBEntry::getSupportedStaplingValues(std::vector<tagValueEnum>& out) const {
    for (tagValueEnum value : m_values)
        if (isStaplingValue(value)) out.push_back(value);
}

bool FinisherDBEntry::isStaplingValue(tagValueEnum value) {
    return In(value, kOneStapleFirst, kCenterStapleLast) || In(value, kStaplesFirst, kStaplesLast);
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
