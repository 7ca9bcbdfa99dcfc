#include "uicomponent/UIContainerData.h"

namespace {
template <typename T>
void AppendOwned(std::vector<T*>& to, std::unique_ptr<T> item) {
    to.push_back(item.get());
    item.release();
}
}  // namespace

UIContainerData::UIContainerData(const Fields& fields) : m_fields(fields) {}

UIContainerData::~UIContainerData() {
    for (UIColumnData* column : m_columns) delete column;
    for (UIDialogActionData* action : m_openActions) delete action;
    for (UIDialogActionData* action : m_okActions) delete action;
}

void UIContainerData::setSize(int width, int height) {
    m_fields.width = width;
    m_fields.height = height;
}

UIColumnData& UIContainerData::addColumn(std::unique_ptr<UIColumnData> column) {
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
