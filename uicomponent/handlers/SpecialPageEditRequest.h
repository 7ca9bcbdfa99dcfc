#pragma once
// SpecialPageEditRequest: what the special-pages summary hands, as the last
// launch parameter, to the exceptions and inserts windows it opens: the
// summary lines selected when it opened them and whether the window edits
// those lines or adds new ones. Borrowed by the window for its life. Also
// the data model's special-pages services, as the windows and the summary
// reach them.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"

class FeatureServices;
class SelectedSpecialPageItems;
class SpecialPagesServices;

struct SpecialPageEditRequest {
    uint32_t reserved;                       // always 0
    SelectedSpecialPageItems* selectedItems;  // not owned
    bool editSelected;                        // false: new ones are added
};

// The most page ranges of all exceptions, and the most inserts, of a job.
constexpr unsigned kMaximumSpecialPageItems = 250;

// The special-pages services of the model; ExceptionUnsupportedFeatureRequest
// for a model that has none.
SpecialPagesServices& SpecialPagesOf(FeatureServices& features);
// Where the request's selected lines stand among all the special pages'
// lines (covers, exceptions, inserts, in page order); empty without a
// request or a selection. Taken before a change that may be undone.
std::vector<size_t> SelectedLinePositions(FeatureServices& features, const SpecialPageEditRequest* request);
// After a change of the services was undone with its transaction: their
// lists read the settings again (an undo does not tell them; the lines a
// list shows refer to the items it had, which this replaces), the
// request's selection becomes the lines at the same positions again, and
// the change is delivered. Never throws: the failure that led here goes on.
void ReloadSpecialPagesAfterUndo(FeatureServices& features, SpecialPageEditRequest* request = nullptr,
                                           const std::vector<size_t>& positions = {}) noexcept;
