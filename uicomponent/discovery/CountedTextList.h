#pragma once
// The stored form of the discovery page's network lists (the saved searches
// and the subnets swept at every start): a 32-bit little-endian count, then
// per entry a 16-bit little-endian byte length and that many bytes of
// UTF-16LE text without terminator.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

namespace CountedTextList {

// The whole entries the bytes hold: the list ends at the count or at the
// last entry that fits, whichever comes first; an odd length gives its
// whole code units and the next entry starts after all its bytes. Fewer
// than four bytes give an empty list.
std::vector<CZString> Read(const ByteBuffer& bytes);
// The texts in order; a text longer than a length can say keeps its first
// 32767 code units.
ByteBuffer Write(const std::vector<CZString>& texts);

}  // namespace CountedTextList
