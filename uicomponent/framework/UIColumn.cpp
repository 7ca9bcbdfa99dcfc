#include "uicomponent/framework/UIColumn.h"

UIColumn::UIColumn(const UIColumnData& definition) : m_definition(definition) {}

UIColumn::~UIColumn() { m_molecules.clear(); }

void UIColumn::dump() const {}
