#pragma once
// NamedPaperSummaryItemList: the items of the active stock list for a
// summary, in list order. The pointers are not owned and become invalid when
// the services rebuild their lists.
#include <vector>
#include "datamodel/ground/KqCoreApi.h"

class NamedPaperItem;
class NamedPaperServices;

class KQCORE_API NamedPaperSummaryItemList {
public:
    NamedPaperSummaryItemList();
    ~NamedPaperSummaryItemList();

    // The active list of the services (the stock files are imported first
    // when that has not happened).
    void PopulateFromNamedPaperServices(const NamedPaperServices& services);
    const std::vector<const NamedPaperItem*>& GetItemList() const { return m_items; }

private:
    std::vector<const NamedPaperItem*> m_items;
};
