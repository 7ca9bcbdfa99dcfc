/*
 * Decodes the tree-view tab of a root record into its entries and its container. The UITvTabData
 * constructor walks the tab's rows, ReadRow turns each row and its kind record into plain Fields,
 * and a UITvControlData built from these turns the option fields into UIOptionData objects. Rows
 * that ReadRow refuses are left out of the tab.
 */
#include "uicomponent/datalayer/UITvTabData.h"

#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIData.h"

namespace {
constexpr uint32_t kTvTabOffset = 24;  // the tree-view tab inside a root record
}  // namespace

UIOptionData::UIOptionData(const PageRecord& record) {
    m_fields.value = static_cast<DataModelIds::tagValueEnum>(record.word(0));
    m_fields.text = record.text(4);
    m_fields.actionKind = record.word(8);
    m_fields.actionArgument = record.word(12);
    m_fields.pictureFlags = record.word(24);
    m_fields.icon = record.word(28);
    m_fields.stringKind = record.word(32);
    m_fields.sortPosition = record.word(36);
}

UITvControlData::UITvControlData(const Fields& fields) : m_fields(fields), m_feature(fields.feature) {
    for (const UIOptionData::Fields& option : fields.options) m_options.emplace_back(option);
}

bool UITvControlData::ReadRow(const PageRecord& row, Fields& fields) {
    fields.kind = row.word(0);
    if (fields.kind < kNode || fields.kind > kPointsCombo) return false;
    fields.level = row.byteAt(4);
    fields.label = row.text(8);
    // Exactly one number makes a top-level feature; none or several go through the path form.
    const std::vector<int> feature = row.tables()->featureNumbers(row.unsignedWord(12));
    fields.feature = feature.size() == 1 ? UIData::makeTopLevelFeatureContext(feature[0])
                                         : UIData::makePathFeatureContext(feature, FeatureIdWithContext());
    fields.nameTemplate = row.word(24);
    // The layout of the kind record depends on the row kind: word 0 is an icon for a node but a
    // minimum for a spin. The range check on the kind therefore comes first.
    const PageRecord kind = row.kindRecord(20);
    switch (fields.kind) {
        case kNode:
            fields.icon = kind.word(0);  // the heading's icon (64000 and above)
            break;
        case kCombo:
        case kPointsCombo:
            fields.extPush = kind.byteAt(0) != 0;
            fields.showAll = kind.byteAt(1) != 0;
            for (const PageRecord& option : kind.list(4, &PageTables::options, PageTables::kOptionWords)) {
                const UIOptionData read(option);
                // The values are positional and must follow the order in which
                // UIOptionData::Fields declares its members; two swapped ints would still compile.
                fields.options.push_back({read.getText(), read.getValue(), read.getIcon(), read.getActionKind(),
                                          read.getActionArgument(), read.getPictureFlags(), read.getStringKind(),
                                          read.getSortPosition()});
            }
            if (fields.extPush) fields.extPushTitle = kind.text(12);
            break;
        case kSpin:
        case kPointsSpin:
            fields.minimum = kind.word(0);
            fields.maximum = kind.word(4);
            break;
        case kEdit:
            fields.maximumLength = kind.word(0);
            fields.extPush = kind.byteAt(4) != 0;
            if (fields.extPush) fields.extPushTitle = kind.text(8);
            break;
        case kButton:
            fields.buttonText = kind.text(0);
            fields.actionKind = kind.word(4);
            fields.actionArgument = kind.word(8);
            break;
        default:
            break;
    }
    return true;
}

UITvTabData::UITvTabData(const PageRecord& root) : m_container(nullptr) {
    // The offset is in bytes while words() is stepped in 4-byte words, so the tab starts at word 6
    // and gets the remaining kRootWords - 6 words.
    const PageRecord tab(root.tables(), root.words() + kTvTabOffset / 4, PageTables::kRootWords - kTvTabOffset / 4);
    for (const PageRecord& row : tab.list(8, &PageTables::rows, PageTables::kRowWords)) {
        // Fresh for each row, so nothing of the row before, such as its options, carries over.
        UITvControlData::Fields fields;
        if (UITvControlData::ReadRow(row, fields)) m_controls.emplace_back(new UITvControlData(fields));
    }
    const PageRecord container = tab.at(16, &PageTables::containers, PageTables::kContainerWords);
    if (container) {
        m_ownContainer = std::make_unique<UIContainerData>(container);
        // A plain pointer to what m_ownContainer owns; it stays null when the tab names no
        // container.
        m_container = m_ownContainer.get();
    }
}

UITvTabData::~UITvTabData() = default;
