#pragma once
// UITraySorter: the one display order of the printer's paper trays, the
// items of "input-trays-col" by their "tray-name": the bypass
// tray first for the "zdrv-caldris" family, then trays 1 to 9, feeders 1 to
// 8, the feed units and insert positions of tray units 1 to 4, the two
// inserters, the bypass tray for every other family, and any other tray
// (unspecified names too), equal ranks in item order. Every item is listed;
// callers skip what they do not show. Made with new, deleted by its owner;
// UI thread only. Exported: the tray summaries and the status molecule
// use it.
#include <list>
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"

class FeatureServices;

class UITraySorter {
public:
    // The services are not owned; the sorted list starts empty.
    explicit UITraySorter(FeatureServices& services);
    ~UITraySorter();
    UITraySorter(const UITraySorter&) = delete;
    UITraySorter& operator=(const UITraySorter&) = delete;

    // The rank of a tray in the display order, 0 to 37, lower first.
    static int getSortPosition(DataModelIds::tagValueEnum tray, DataModelIds::tagValueEnum family);
    // The item indexes of "input-trays-col" in display order, sorted afresh
    // when sortFirst, else as the last sort left them (empty before one).
    const std::list<int>& getSortedTrayList(bool sortFirst);
    // The item index at a display position of the last sort; -1 outside it.
    int getNthItemFromList(int position) const;
    // The display position of an item index in the last sort; -1 when absent.
    int getListPositionOfItemN(int item) const;

protected:
    // Rebuilds the sorted list from the current settings; an error of the
    // data model leaves it empty and goes on to the caller.
    void sortTrayList();

private:
    FeatureServices& m_services;
    std::list<int> m_sorted;
};
