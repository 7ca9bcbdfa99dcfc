// A printed page's drawing kept in order as text, rectangles, paths and
// pictures for its document (PrintDocument.cpp writes them).
#include <algorithm>
#include <utility>
#include <vector>
#include "platform/src/gdi/GdiContext.h"

namespace kqplatform::gdi {


// Records printer drawing as an ordered list of items on the DC instead of touching pixels.
// PrintsVectors says when this applies: a printer DC with an open page and no path being built.
// PrintFill, PrintShape and PrintImage then append to dc.printed, where list order is paint order,
// and save the clip of that moment.
bool PrintsVectors(const Dc& dc) { return dc.kind == DcKind::Printer && dc.pageOpen && !dc.pathOpen; }

bool PrintFill(Dc& dc, const RECT& device, COLORREF colour) {
    const RECT clip = ClipArea(dc, dc.width, dc.height);
    // The fill is cut to the clip here, so the stored rectangle needs no clip of its own; an empty
    // cut counts as done.
    const RECT r{std::max(device.left, clip.left), std::max(device.top, clip.top), std::min(device.right, clip.right),
                 std::min(device.bottom, clip.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return true;
    colour &= 0xFFFFFF;
    // A rectangle that continues the last one along its row joins it.
    if (!dc.printed.empty()) {
        // Joining looks at the newest item alone, so paint order holds. For example, 0..100
        // followed by 100..150 on the same rows in the same colour becomes 0..150.
        PrintedFill& last = dc.printed.back().fill;
        if (dc.printed.back().kind == PrintedItem::Kind::Fill && last.colour == colour && last.rect.top == r.top &&
            last.rect.bottom == r.bottom && r.left >= last.rect.left && r.left <= last.rect.right) {
            last.rect.right = std::max(last.rect.right, r.right);
            return true;
        }
    }
    PrintedItem item;
    item.kind = PrintedItem::Kind::Fill;
    item.fill = PrintedFill{r, colour};
    dc.printed.push_back(std::move(item));
    return true;
}

bool PrintShape(Dc& dc, const std::vector<PathPoint>& path, bool fill, bool stroke) {
    const auto* brush = static_cast<const Brush*>(dc.state.brush.get());
    const auto* pen = static_cast<const Pen*>(dc.state.pen.get());
    const bool filled = fill && brush->style != BS_NULL;
    const bool stroked = stroke && pen->style != PS_NULL;
    // False means nothing was recorded: the list can't express a patterned fill or a raster
    // operation other than a plain copy. A null brush passes, since filled is already false.
    if ((filled && brush->style != BS_SOLID) || dc.state.rop2 != R2_COPYPEN) return false;
    if ((!filled && !stroked) || path.empty()) return true;
    PrintedItem item;
    item.kind = PrintedItem::Kind::Shape;
    PrintedShape& shape = item.shape;
    shape.path = path;
    shape.clip = ClipArea(dc, dc.width, dc.height);
    shape.fill = filled;
    shape.winding = dc.state.fillMode == WINDING;
    shape.fillColour = brush->colour & 0xFFFFFF;
    shape.stroke = stroked;
    shape.dotted = pen->style == PS_DOT && IsCosmeticPen(*pen);
    shape.strokeColour = pen->colour & 0xFFFFFF;
    shape.strokeWidth = std::max(pen->width, 1);
    dc.printed.push_back(std::move(item));
    return true;
}

void PrintImage(Dc& dc, const RECT& device, int width, int height, std::vector<uint32_t> argb) {
    // The pixel count must match exactly, 12 values for 4 by 3; the cast makes the product a
    // size_t rather than an int.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height) return;
    if (device.right <= device.left || device.bottom <= device.top) return;
    PrintedItem item;
    item.kind = PrintedItem::Kind::Image;
    item.image.place = device;
    // The clip is stored beside the place rather than cut from it, which would change the
    // picture's scale.
    item.image.clip = ClipArea(dc, dc.width, dc.height);
    item.image.width = width;
    item.image.height = height;
    item.image.argb = std::move(argb);
    dc.printed.push_back(std::move(item));
}

}  // namespace kqplatform::gdi
