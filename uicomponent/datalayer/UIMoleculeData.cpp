/*
 * Builds a tree of molecules from page records, or holds one assembled by hand through addControl
 * and addChild. The type decides how a record is read: offset 28 leads to branches, one container
 * or child molecules. A branch keeps its record so that a container can be picked later, once the
 * value of its feature is known.
 */
#include "uicomponent/datalayer/UIMoleculeData.h"

#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"

namespace {
constexpr int kBranchType = 4;
constexpr int kControlKindLast = 30;
}  // namespace

UIMoleculeData::UIMoleculeData(const Fields& fields) : m_fields(fields) {}

UIMoleculeData::UIMoleculeData(const PageRecord& record) : m_record(record) {
    m_fields.type = record.word(0);
    m_fields.alignment = record.word(4);
    m_fields.horizontalOffset = record.word(8);
    m_fields.spacingAfter = record.word(12);
    m_fields.spacingBefore = record.word(16);
    m_fields.infoButton = record.byteAt(36) != 0;
    m_fields.containerContext = record.byteAt(37) != 0;
    m_fields.availability = record.word(40);
    m_fields.focus = record.byteAt(44) != 0;
    // Must precede the container test: isContainerType is true for type 4 as well, and would read
    // the branch list as a container.
    if (m_fields.type == kBranchType) return;
    if (isContainerType(m_fields.type)) {
        const PageRecord container = record.at(28, &PageTables::containers, PageTables::kContainerWords);
        if (container) m_container = std::make_unique<UIContainerData>(container);
        return;
    }
    // Each child reads its own record in the same constructor, so the whole subtree is built here.
    for (const PageRecord& child : record.list(28, &PageTables::molecules, PageTables::kMoleculeWords)) {
        addChild(std::make_unique<UIMoleculeData>(child));
    }
    for (const PageRecord& control : record.list(20, &PageTables::controls, PageTables::kControlWords)) {
        const int kind = control.word(0);
        if (kind < 1 || kind > kControlKindLast) continue;
        if (std::unique_ptr<UIControlData> made = UIControlData::Create(control)) addControl(std::move(made));
    }
}

FeatureIdWithContext UIMoleculeData::getBranchFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    const std::vector<PageRecord> branches = m_record.list(28, &PageTables::branches, PageTables::kBranchWords);
    if (branches.empty()) return UIData::makeDataModelFeatureContext(DataModelIds::FEATURE_ANY, features);
    return branches.front().feature(0, features);
}

// A new choice destroys the container chosen before, so pointers to it become invalid. Without a
// match, or when the matching branch has no container, m_container stays as it was.
UIContainerData* UIMoleculeData::selectBranchContainer(int value) {
    if (m_fields.type != kBranchType) return nullptr;
    for (const PageRecord& branch : m_record.list(28, &PageTables::branches, PageTables::kBranchWords)) {
        if (branch.word(4) != value) continue;
        const PageRecord container = branch.at(8, &PageTables::containers, PageTables::kContainerWords);
        if (!container) return nullptr;
        m_container = std::make_unique<UIContainerData>(container);
        return m_container.get();
    }
    return nullptr;
}

// Deleting a child deletes its own subtree in turn; m_container frees itself.
UIMoleculeData::~UIMoleculeData() {
    for (UIControlData* control : m_controls) delete control;
    for (UIMoleculeData* child : m_children) delete child;
}

bool UIMoleculeData::isContainerType(int type) {
    return type == 2 || type == 3 || type == 4 || type == 73 || type == 76;
}

UIControlData& UIMoleculeData::addControl(std::unique_ptr<UIControlData> control) {
    // The pointer is stored before release, so if push_back throws, the unique_ptr still frees the
    // control. It must not be null, as the result is dereferenced.
    m_controls.push_back(control.get());
    return *control.release();
}

UIMoleculeData& UIMoleculeData::addChild(std::unique_ptr<UIMoleculeData> child) {
    m_children.push_back(child.get());
    return *child.release();
}
