#include "uicomponent/framework/UILayoutManager.h"

#include <algorithm>
#include <vector>
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "uicomponent/datalayer/UIMoleculeData.h"

namespace {
constexpr int kDefaultLaneWidth = 18;
constexpr int kContentBottomGap = 24;

// What the second pass needs of a column.
struct ColumnExtents {
    const UIColumn* column;
    int contentLeft;
    int contentRight;
    int laneUsable;
    int columnLeft;
    int columnRight;
};

bool NeedsLane(const UIColumn& column) {
    if (!column.getInfoLaneOnlyWhenNeeded()) return true;
    for (UIMolecule* molecule : column.getMolecules()) {
        if (molecule->hasSideImage()) return true;
    }
    return false;
}
}  // namespace

UILayoutManager::UILayoutManager() = default;
UILayoutManager::~UILayoutManager() = default;

void UILayoutManager::layout(UIMoleculeContainer& container, bool sizeContainer, int x, int y) {
    std::vector<ColumnExtents> extents;
    int totalWidth = 0;
    int widest = 0;  // the right edge of the widest placed molecule, with its column's right margin
    int lowest = 0;
    bool anyColumn = false;
    int columnLeft = x;
    for (const UIColumn* column : container.getColumns()) {
        const int columnWidth = column->getWidth();
        const int columnRight = columnLeft + columnWidth;
        const int usable = columnWidth - column->getLeftMargin() - column->getRightMargin();
        const int contentLeft = columnLeft + column->getLeftMargin();
        const int contentRight = columnRight - column->getRightMargin();
        int laneLeft = contentLeft;
        int laneUsable = usable;
        if (NeedsLane(*column)) {
            const int laneWidth = column->getInfoLaneWidth() != 0 ? column->getInfoLaneWidth() : kDefaultLaneWidth;
            laneLeft += laneWidth;
            laneUsable -= laneWidth;
        }
        int cursor = y + container.getTopMargin();
        for (UIMolecule* molecule : column->getMolecules()) {
            if (molecule->getWidth() == 0 || molecule->getWidth() == -1) {
                molecule->setSize(laneUsable, molecule->getHeight());
            }
            const UIMoleculeData& definition = molecule->getDefinition();
            const bool containerType = UIMoleculeData::isContainerType(definition.getType());
            const int left = containerType ? columnLeft : laneLeft;
            int moleculeX = 0;
            int given = laneUsable;
            switch (definition.getAlignment()) {
                case UIMoleculeData::kLeft:
                    moleculeX = left;
                    break;
                case UIMoleculeData::kRight:
                    moleculeX = (containerType ? columnRight : contentRight) - molecule->getWidth();
                    break;
                case UIMoleculeData::kCentred:
                    // Integer division rounds toward zero, negative differences too.
                    moleculeX = containerType ? columnLeft + (columnWidth - molecule->getWidth()) / 2
                                              : laneLeft + (laneUsable - molecule->getWidth()) / 2;
                    break;
                case UIMoleculeData::kAtOffset:
                    moleculeX = left + definition.getHorizontalOffset();
                    given = laneUsable - definition.getHorizontalOffset();
                    break;
                default:
                    continue;  // bottom-aligned: the second pass
            }
            cursor += definition.getSpacingBefore();
            molecule->place(moleculeX, cursor, given);
            widest = std::max(widest, molecule->getX() + molecule->getWidth() + column->getRightMargin() - x);
            cursor += molecule->getHeight() + definition.getSpacingAfter();
        }
        totalWidth += columnWidth;
        lowest = anyColumn && lowest > cursor ? lowest : cursor;
        anyColumn = true;
        extents.push_back({column, contentLeft, contentRight, laneUsable, columnLeft, columnRight});
        columnLeft = columnRight;
    }

    const int contentHeight = lowest + kContentBottomGap;
    const int bottom = y + (sizeContainer ? contentHeight : container.getSize().second) - container.getBottomMargin();
    for (const ColumnExtents& column : extents) {
        for (UIMolecule* molecule : column.column->getMolecules()) {
            const UIMoleculeData& definition = molecule->getDefinition();
            const bool containerType = UIMoleculeData::isContainerType(definition.getType());
            if (definition.getAlignment() == UIMoleculeData::kBottomLeft) {
                molecule->place(containerType ? column.columnLeft : column.contentLeft, bottom - molecule->getHeight(),
                                column.laneUsable);
            } else if (definition.getAlignment() == UIMoleculeData::kBottomRight) {
                molecule->place((containerType ? column.columnRight : column.contentRight) - molecule->getWidth(),
                                bottom - molecule->getHeight(), column.laneUsable);
            }
        }
    }
    // A sized container (a popup) also takes a molecule wider than what its
    // column leaves right of the lane: nothing is cut at its right edge.
    if (sizeContainer) container.setSize(std::max(totalWidth, widest), contentHeight);
}
