// The UI constraint tables' entries on the UI data source. The tables
// themselves (every family's groups, the families' own, the colour
// restriction's two rows) have not been built yet: until they are, these
// add no rows, and the debug output says so once.
#include <atomic>
#include "platform/WinThread.h"
#include "uicomponent/UIDataSource.h"

namespace {

void NoteTablesMissing(std::atomic<bool>& noted, const char16_t* note) {
    if (!noted.exchange(true)) OutputDebugStringW(note);
}

}  // namespace

void UIDataSource::AddUIConstraints(IConstraintsIntegratorMkII&, DataModelIds::tagValueEnum) {
    static std::atomic<bool> noted{false};
    NoteTablesMissing(noted, u"UIDataSource: the UI constraint tables are not built; no family rows added");
}

void UIDataSource::AddColorRestrictionUIConstraints(IConstraintsIntegratorMkII&) {
    static std::atomic<bool> noted{false};
    NoteTablesMissing(noted, u"UIDataSource: the colour-restriction UI rows are not built; none added");
}
