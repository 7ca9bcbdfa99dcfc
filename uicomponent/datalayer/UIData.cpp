#include "uicomponent/datalayer/UIData.h"

#include <algorithm>
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
// The members of "media-col" that the page tables name by number alone.
const int kMediaColMembers[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182,
                                183, 184, 185, 193, 238, 443, 444, 483, 578, 711, 732};

FeatureId FeatureNumbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

void PushTableFeature(FeatureIdWithContext& path, int feature) {
    if (feature == FeatureIds::kSaveInfo || feature == FeatureIds::kFormsCol) {
        path.PushFeature(FeatureNumbered(feature), ListOfValuesItemId(0));
    } else {
        path.PushFeature(FeatureNumbered(feature));
    }
}

FeatureIdWithContext FeatureIn(FeatureIdWithContext path, int feature) {
    if (std::find(std::begin(kMediaColMembers), std::end(kMediaColMembers), feature) != std::end(kMediaColMembers)) {
        path.PushFeature(FeatureNumbered(FeatureIds::kMediaCol));
    }
    PushTableFeature(path, feature);
    return path;
}

// The root of each slot: the library's, or one a test put there.
struct RootSlots {
    RootSlots() {
        const PageTables& tables = LibraryPageTables();
        for (int slot = 0; slot < UIData::kRootSlotCount; ++slot) {
            if (LibraryPageTablesSlots[slot] == 0) continue;
            library[slot] = std::make_unique<UIRecordRoot>(tables, LibraryPageTablesSlots[slot]);
            roots[slot] = library[slot].get();
        }
    }
    std::unique_ptr<UIRecordRoot> library[UIData::kRootSlotCount];
    const UIDataRoot* roots[UIData::kRootSlotCount] = {};
};

RootSlots& Slots() {
    static RootSlots slots;
    return slots;
}

std::vector<std::unique_ptr<UIContainerData>> Wrapped(const std::vector<PageRecord>& records) {
    std::vector<std::unique_ptr<UIContainerData>> made;
    for (const PageRecord& record : records) made.push_back(std::make_unique<UIContainerData>(record));
    return made;
}

std::vector<UIContainerData*> Released(std::vector<std::unique_ptr<UIContainerData>> made) {
    std::vector<UIContainerData*> kept;
    for (auto& one : made) kept.push_back(one.release());
    return kept;
}
}  // namespace

UIDataRoot::~UIDataRoot() = default;

std::unique_ptr<UITvTabData> UIDataRoot::makeTvTab() const { return nullptr; }

UIRecordRoot::UIRecordRoot(const PageTables& tables, uint32_t root)
    : m_root(PageRecord::InArray(&tables, tables.roots, PageTables::kRootWords, root)) {}

CZString UIRecordRoot::getTitle() const { return m_root.text(4); }

std::vector<std::unique_ptr<UIContainerData>> UIRecordRoot::makePages() const {
    return Wrapped(m_root.list(8, &PageTables::containers, PageTables::kContainerWords));
}

std::vector<std::unique_ptr<UIContainerData>> UIRecordRoot::makeOffTabAreas() const {
    return Wrapped(m_root.list(16, &PageTables::containers, PageTables::kContainerWords));
}

std::unique_ptr<UIContainerData> UIRecordRoot::makePopup(DialogId id) const {
    for (const PageRecord& popup : m_root.list(52, &PageTables::containers, PageTables::kContainerWords)) {
        if (popup.word(0) == static_cast<int>(id)) return std::make_unique<UIContainerData>(popup);
    }
    return nullptr;
}

PageRecord UIRecordRoot::tabbed(DialogId id) const {
    for (const PageRecord& entry : m_root.list(44, &PageTables::tabbed, PageTables::kTabbedWords)) {
        if (entry.word(0) == static_cast<int>(id)) return entry;
    }
    return PageRecord();
}

bool UIRecordRoot::makeTabbedPopup(DialogId id, std::vector<std::unique_ptr<UIContainerData>>& pages,
                                   std::vector<std::unique_ptr<UIContainerData>>& offTabs) const {
    const PageRecord entry = tabbed(id);
    if (!entry) return false;
    for (auto& page : Wrapped(entry.list(8, &PageTables::containers, PageTables::kContainerWords))) {
        pages.push_back(std::move(page));
    }
    for (auto& area : Wrapped(entry.list(16, &PageTables::containers, PageTables::kContainerWords))) {
        offTabs.push_back(std::move(area));
    }
    return true;
}

CZString UIRecordRoot::getTabbedPopupTitle(DialogId id) const {
    const PageRecord entry = tabbed(id);
    return entry ? entry.text(4) : CZString();
}

std::unique_ptr<UITvTabData> UIRecordRoot::makeTvTab() const {
    if (!m_root) return nullptr;
    return std::make_unique<UITvTabData>(m_root);
}

UIData::UIData(UIMode mode, int controllerFamily, int workflow) : m_root(nullptr) {
    const RootSlot slot = ChooseRoot(mode, controllerFamily, workflow);
    if (slot == kNoRoot) return;
    m_root = Slots().roots[slot];
    if (m_root == nullptr) return;
    m_tvTab = m_root->makeTvTab();
    m_pages = Released(m_root->makePages());
    m_offTabs = Released(m_root->makeOffTabAreas());
}

UIData::~UIData() {
    for (UIContainerData* page : m_pages) delete page;
    for (UIContainerData* area : m_offTabs) delete area;
}

CZString UIData::getTitle() const { return m_root != nullptr ? m_root->getTitle() : CZString(); }

UIContainerData* UIData::findPopupContainer(DialogId id) const {
    return m_root != nullptr ? m_root->makePopup(id).release() : nullptr;
}

bool UIData::findTabbedPopup(DialogId id, std::vector<UIContainerData*>& pages,
                             std::vector<UIContainerData*>& offTabs) const {
    if (m_root == nullptr) return false;
    std::vector<std::unique_ptr<UIContainerData>> madePages, madeOffTabs;
    if (!m_root->makeTabbedPopup(id, madePages, madeOffTabs)) return false;
    for (UIContainerData* page : Released(std::move(madePages))) pages.push_back(page);
    for (UIContainerData* area : Released(std::move(madeOffTabs))) offTabs.push_back(area);
    return true;
}

CZString UIData::getTabbedPopupTitle(DialogId id) const {
    return m_root != nullptr ? m_root->getTabbedPopupTitle(id) : CZString();
}

UIData::RootSlot UIData::ChooseRoot(UIMode mode, int controllerFamily, int workflow) {
    if (workflow == 2) {
        if (mode == UI_MODE_PRINTER) return kReducedPrinter;
        return mode == UI_MODE_DOCUMENT ? kReducedDocument : kNoRoot;
    }
    RootSlot document = kNoRoot, printer = kNoRoot;
    bool dialogAndFax = true;
    switch (controllerFamily) {
        case 8430: document = kDocumentQuenta; printer = kPrinterQuenta; break;
        case 8431: document = kDocumentOstrel; printer = kPrinterOstrel; break;
        case 8432: document = kDocumentQuillSP; printer = kPrinterQuillSP; dialogAndFax = false; break;
        case 8433: document = kDocumentFennic; printer = kPrinterFennic; break;
        case 8434: document = kDocumentCaldris; printer = kPrinterCaldris; break;
        default: return kNoRoot;
    }
    switch (mode) {
        case UI_MODE_DOCUMENT: return document;
        case UI_MODE_PRINTER: return printer;
        case UI_MODE_DIALOG: return dialogAndFax ? kDialogRoot : kNoRoot;
        case UI_MODE_LANFAX: return dialogAndFax ? kLanFaxRoot : kNoRoot;
        default: return kNoRoot;
    }
}

const UIDataRoot* UIData::replaceRoot(RootSlot slot, const UIDataRoot* root) {
    if (slot <= kNoRoot || slot >= kRootSlotCount) return nullptr;
    const UIDataRoot* previous = Slots().roots[slot];
    Slots().roots[slot] = root;
    return previous;
}

FeatureIdWithContext UIData::makeDataModelFeatureContext(int feature, const ListOfFeaturesRef& features) {
    return FeatureIn(features.GetFeatureIdWithContextRef(), feature);
}

FeatureIdWithContext UIData::makeTopLevelFeatureContext(int feature) {
    return FeatureIn(FeatureIdWithContext(), feature);
}

FeatureIdWithContext UIData::makePathFeatureContext(const std::vector<int>& path, const ListOfFeaturesRef& features) {
    return makePathFeatureContext(path, features.GetFeatureIdWithContextRef());
}

FeatureIdWithContext UIData::makePathFeatureContext(const std::vector<int>& path, const FeatureIdWithContext& base) {
    FeatureIdWithContext made(base);
    for (int feature : path) PushTableFeature(made, feature);
    return made;
}

int UIData::MapUITrayValueToTrayValue(int value) {
    constexpr int kFirstTray = 7153, kOtherTray = 7151, kNone = 5001;
    if (value >= 20150 && value <= 20158) return kFirstTray + (value - 20150);
    if (value >= 20159 && value <= 20167) return kFirstTray + (value - 20159);
    if (value >= 20168 && value <= 20171) return kOtherTray;
    return kNone;
}
