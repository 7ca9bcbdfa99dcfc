#include "uicomponent/UIData.h"

#include <algorithm>
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"

namespace {
// The members of "media-col" that the page tables name by number alone.
const int kMediaColMembers[] = {163, 164, 168, 174, 175, 176, 177, 178, 179, 180, 181, 182,
                                183, 184, 185, 193, 238, 443, 444, 483, 578, 711, 732};
constexpr int kMediaCol = 210;
constexpr int kSaveInfo = 203;
constexpr int kFormsCol = 206;

FeatureId FeatureNumbered(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

// Filled as the page records land.
const UIDataRoot* g_roots[UIData::kRootSlotCount] = {};

std::vector<UIContainerData*> Released(std::vector<std::unique_ptr<UIContainerData>> made) {
    std::vector<UIContainerData*> kept;
    for (auto& one : made) kept.push_back(one.release());
    return kept;
}
}  // namespace

UIDataRoot::~UIDataRoot() = default;

UIData::UIData(UIMode mode, int controllerFamily, int workflow) : m_root(nullptr) {
    const RootSlot slot = ChooseRoot(mode, controllerFamily, workflow);
    if (slot == kNoRoot) return;
    m_root = g_roots[slot];
    if (m_root == nullptr) return;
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
    const UIDataRoot* previous = g_roots[slot];
    g_roots[slot] = root;
    return previous;
}

FeatureIdWithContext UIData::makeDataModelFeatureContext(int feature, const ListOfFeaturesRef& features) {
    FeatureIdWithContext path(features.GetFeatureIdWithContextRef());
    if (std::find(std::begin(kMediaColMembers), std::end(kMediaColMembers), feature) != std::end(kMediaColMembers)) {
        path.PushFeature(FeatureNumbered(kMediaCol));
    }
    if (feature == kSaveInfo || feature == kFormsCol) {
        path.PushFeature(FeatureNumbered(feature), ListOfValuesItemId(0));
    } else {
        path.PushFeature(FeatureNumbered(feature));
    }
    return path;
}
