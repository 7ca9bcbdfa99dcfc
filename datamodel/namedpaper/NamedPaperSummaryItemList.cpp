#include "datamodel/namedpaper/NamedPaperSummaryItemList.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "datamodel/namedpaper/NamedPaperServices.h"

NamedPaperSummaryItemList::NamedPaperSummaryItemList() = default;

NamedPaperSummaryItemList::~NamedPaperSummaryItemList() = default;

void NamedPaperSummaryItemList::PopulateFromNamedPaperServices(const NamedPaperServices& services) {
    m_items.clear();
    const NamedPaperItemList& list = services.GetNamedPaperItemList();
    list.ResetIndex();
    while (const NamedPaperItem* item = list.GetNextItemPtr()) m_items.push_back(item);
    list.ResetIndex();
}
