/*
 * Turns a container record, or a set of plain values, into an object that owns its columns,
 * actions and feature words. The record constructor copies the plain words into m_fields and wraps
 * the listed records at once. The size is the exception: for a record it stays in the shared size
 * words of the tables, so getSize and setSize test m_record first and fall back to m_fields when
 * there is none.
 */
#include "uicomponent/datalayer/UIContainerData.h"

#include <algorithm>

namespace {
// Lists the pointer first and gives up ownership after, so a push_back that throws still frees the
// item.
template <typename T>
void AppendOwned(std::vector<T*>& to, std::unique_ptr<T> item) {
    to.push_back(item.get());
    item.release();
}
}  // namespace

UIContainerData::UIContainerData(const Fields& fields) : m_fields(fields) {
    for (int word : fields.features) {
        // With null tables a word of 5000 or more is taken as a plain feature number, not as a
        // path.
        m_features.push_back(std::make_unique<UISimpleFeatureData>(nullptr, static_cast<uint32_t>(word)));
    }
}

UIContainerData::UIContainerData(const PageRecord& record) : m_record(record) {
    m_fields.id = record.word(0);
    m_fields.title = record.text(4);
    m_fields.helpId = record.word(8);
    m_fields.topMargin = record.word(24);
    m_fields.bottomMargin = record.word(28);
    m_fields.validationKind = record.word(32);
    for (const PageRecord& column : record.list(36, &PageTables::columns, PageTables::kColumnWords)) {
        AppendOwned(m_columns, std::make_unique<UIColumnData>(column));
    }
    for (const PageRecord& action : record.list(52, &PageTables::actions, PageTables::kActionWords)) {
        addOkAction(std::make_unique<UIDialogActionData>(action.word(0), action.word(4), action.word(8)));
    }
    for (const PageRecord& action : record.list(44, &PageTables::actions, PageTables::kActionWords)) {
        addOpenAction(std::make_unique<UIDialogActionData>(action.word(0), action.word(4), action.word(8)));
    }
    for (uint32_t word : record.numbers(60)) {
        m_fields.features.push_back(static_cast<int>(word));
        m_features.push_back(std::make_unique<UISimpleFeatureData>(record.tables(), word));
    }
}

namespace {
uint32_t ContainerIndex(const PageRecord& record) {
    // The distance in words from the start of the array, divided by 17: a record at word 51 is
    // container 3, with its width in sizes[6] and its height in sizes[7].
    return static_cast<uint32_t>((record.words() - record.tables()->containers.words) / PageTables::kContainerWords);
}
}  // namespace

std::pair<int, int> UIContainerData::getSize() const {
    if (!m_record) return {m_fields.width, m_fields.height};
    const uint32_t index = ContainerIndex(m_record);
    return {static_cast<int>(m_record.tables()->sizes[2 * index].load(std::memory_order_relaxed)),
            static_cast<int>(m_record.tables()->sizes[2 * index + 1].load(std::memory_order_relaxed))};
}

UIContainerData::~UIContainerData() {
    for (UIColumnData* column : m_columns) delete column;
    for (UIDialogActionData* action : m_openActions) delete action;
    for (UIDialogActionData* action : m_okActions) delete action;
}

void UIContainerData::setSize(int width, int height) {
    if (m_record) {
        // Negative input becomes 0 before the cast; -1 would turn into 4294967295, and words that
        // only grow would keep it.
        m_record.tables()->growSize(ContainerIndex(m_record), static_cast<uint32_t>(std::max(width, 0)),
                                    static_cast<uint32_t>(std::max(height, 0)));
        return;
    }
    m_fields.width = width;
    m_fields.height = height;
}

UIColumnData& UIContainerData::addColumn(std::unique_ptr<UIColumnData> column) {
    // Bound before the move, which leaves column empty.
    UIColumnData& added = *column;
    AppendOwned(m_columns, std::move(column));
    return added;
}

void UIContainerData::addOpenAction(std::unique_ptr<UIDialogActionData> action) {
    AppendOwned(m_openActions, std::move(action));
}

void UIContainerData::addOkAction(std::unique_ptr<UIDialogActionData> action) {
    AppendOwned(m_okActions, std::move(action));
}
