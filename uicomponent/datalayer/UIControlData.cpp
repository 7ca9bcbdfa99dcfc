/*
 * Answers questions about controls, menus and summaries from the words of their page records.
 * UIControlData::Create reads a control's type word, finds its kind record and picks the wrapper
 * class, whose constructor then wraps the lists that the kind record points to. Offsets are in
 * bytes, and a list's count stands 4 bytes after its handle. Features stay as words until a getter
 * is given a ListOfFeaturesRef, which supplies the context for that one call. The wrappers hold
 * pointers into the tables, so the tables must outlive them.
 */
#include "uicomponent/datalayer/UIControlData.h"

#include "uicomponent/datalayer/UIData.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"

namespace {
// Returned by the run-time and header items, which have no record word to take an event number
// from.
constexpr int kEventAny = 21001;

// Clears the vector after the deletes, so no dangling pointer stays in it. T must be a complete
// type where this is used, since delete has to run its destructor.
template <typename T>
void DeleteAll(std::vector<T*>& owned) {
    for (T* one : owned) delete one;
    owned.clear();
}

// The feature given for an empty control record, for a zero gate word and where items made at run
// time have no feature of their own.
FeatureIdWithContext WildcardIn(const ListOfFeaturesRef& features) {
    return UIData::makeDataModelFeatureContext(DataModelIds::FEATURE_ANY, features);
}
}  // namespace

UISimpleFeatureData::UISimpleFeatureData(const PageTables* tables, uint32_t word) : m_tables(tables), m_word(word) {}

UISimpleFeatureData::~UISimpleFeatureData() = default;

FeatureIdWithContext UISimpleFeatureData::getFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    // Words up to 4999 are feature numbers themselves; 5000 is path 0 and 5003 is path 3. Without
    // tables there is no path to look up, so the word is passed on as a number whatever its size.
    if (m_word < PageTables::kFeaturePathBase || m_tables == nullptr) {
        return UIData::makeDataModelFeatureContext(static_cast<int>(m_word), features);
    }
    return UIData::makePathFeatureContext(m_tables->featureNumbers(m_word), features);
}

UIFeatureObserverData::UIFeatureObserverData(const PageRecord& record) : m_record(record) {}

UIFeatureObserverData::~UIFeatureObserverData() = default;

FeatureIdWithContext UIFeatureObserverData::getFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_record.feature(0, features);
}

// Searches in table order, so the first of two entries for one value wins. The entry is returned
// by value because the list is a temporary that ends with the loop; the copy still points at the
// same table words.
PageRecord UIFeatureObserverData::valueEntry(int value) const {
    for (const PageRecord& entry : m_record.list(8, &PageTables::values, PageTables::kValueWords)) {
        if (entry.word(0) == value) return entry;
    }
    return PageRecord();
}

CZString UIFeatureObserverData::getValueText(int value) const {
    const PageRecord entry = valueEntry(value);
    // The test keeps a missing entry away from the text lookup, where its word would read as 0
    // rather than as no text.
    return entry ? entry.text(4) : CZString();
}

// A value without an entry gives an empty record, whose words read 0, so a result of 0 does not
// tell a missing entry from a stored 0.
int UIFeatureObserverData::getValueEntryWord(int value) const { return valueEntry(value).word(8); }

int UIFeatureObserverData::getValueStringKind(int value) const { return valueEntry(value).word(12); }

UIListViewColumnData::~UIListViewColumnData() = default;

FeatureIdWithContext UIListViewColumnData::getFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_record.feature(4, features);
}

// Builds the items at once, and each item builds its own sub-sections in turn, so one section
// record brings in its whole submenu tree. The recursion ends at items that list no sections; the
// records must therefore not lead back to a section above them.
UIMenuSectionData::UIMenuSectionData(const PageRecord& record) : m_record(record) {
    for (const PageRecord& item : record.list(8, &PageTables::items, PageTables::kItemWords)) {
        m_items.push_back(new UIMenuItemData(item));
    }
}

UIMenuSectionData::~UIMenuSectionData() { DeleteAll(m_items); }

// Word 0 is tested before the lookup, so a section without a label does not depend on what text
// number 0 holds.
CZString UIMenuSectionData::getLabel() const { return m_record.word(4) == 0 ? CZString() : m_record.text(4); }

UIMenuItemData::UIMenuItemData(const PageRecord& record) : m_record(record) {
    for (const PageRecord& section : record.list(32, &PageTables::sections, PageTables::kSectionWords)) {
        m_sections.push_back(new UIMenuSectionData(section));
    }
}

// Deleting a section deletes its items, and those delete their own sections, so the tree is freed
// from the top down.
UIMenuItemData::~UIMenuItemData() { DeleteAll(m_sections); }

FeatureIdWithContext UIMenuItemData::getActionParameterFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_record.feature(24, features);
}

FeatureIdWithContext UIMenuItemData::getGateFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_record.word(8) == 0 ? WildcardIn(features) : m_record.feature(8, features);
}

FeatureIdWithContext UIMenuItemData::getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_record.feature(4, features);
}

UIDynamicMenuItemData::UIDynamicMenuItemData(const FeatureIdWithContext& feature, int value, const CZString& label,
                                             bool check, int action, int parameter)
    : m_feature(feature), m_value(value), m_label(label), m_check(check), m_action(action), m_parameter(parameter) {}

int UIDynamicMenuItemData::getActionParameterEvent() const { return kEventAny; }

FeatureIdWithContext UIDynamicMenuItemData::getActionParameterFeatureIdWithContext(
    const ListOfFeaturesRef& features) const {
    return WildcardIn(features);
}

int UIMenuItemHeaderData::getActionParameterEvent() const { return kEventAny; }

FeatureIdWithContext UIMenuItemHeaderData::getActionParameterFeatureIdWithContext(
    const ListOfFeaturesRef& features) const {
    return WildcardIn(features);
}

FeatureIdWithContext UIMenuItemHeaderData::getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return WildcardIn(features);
}

// The kind record may be empty; the getters for plain kind words then answer 0.
UIControlData::UIControlData(const PageRecord& control, const PageRecord& kind)
    : m_type(control.word(0)), m_control(control), m_kind(kind) {}

UIControlData::~UIControlData() = default;

std::unique_ptr<UIControlData> UIControlData::Create(const PageRecord& control) {
    // The handle is the fifth and last word of the control record, at byte 16.
    const PageRecord kind = control.kindRecord(16);
    switch (control.word(0)) {
        case 1: return std::make_unique<UIComboControlData>(control, kind);
        case 2: return std::make_unique<UIListControlData>(control, kind);
        case 3: return std::make_unique<UIRadioControlData>(control, kind);
        case 4: return std::make_unique<UIRadioPushControlData>(control, kind);
        case 5: return std::make_unique<UIRadioImageControlData>(control, kind);
        case 6: return std::make_unique<UICheckControlData>(control, kind);
        case 7: return std::make_unique<UISpinControlData>(control, kind);
        case 8: return std::make_unique<UISliderControlData>(control, kind);
        case 9: return std::make_unique<UIEditControlData>(control, kind);
        case 10: return std::make_unique<UISummaryControlData>(control, kind);
        case 11: return std::make_unique<UIMenuControlData>(control, kind);
        case 12: return std::make_unique<UITextControlData>(control, kind);
        case 13: return std::make_unique<UIHyperlinkTextControlData>(control, kind);
        case 14: return std::make_unique<UIButtonControlData>(control, kind);
        case 15: return std::make_unique<UIBitmapButtonControlData>(control, kind);
        case 16: return std::make_unique<UIOptionButtonControlData>(control, kind);
        // These five kinds share one wrapper; getType still tells them apart.
        case 17:
        case 27:
        case 28:
        case 29:
        case 30: return std::make_unique<UIImageControlData>(control, kind);
        case 18: return std::make_unique<UIListViewControlData>(control, kind);
        case 19: return std::make_unique<UIGroupBoxControlData>(control, kind);
        case 20: return std::make_unique<UIDimensionSpinControlData>(control, kind);
        case 21: return std::make_unique<UIEditableListControlData>(control, kind);
        case 22: return std::make_unique<UIJobNotesPrefControlData>(control, kind);
        case 23: return std::make_unique<UINonDataModelListControlData>(control, kind);
        // An empty kind record is passed on purpose in place of the one looked up above, so the
        // kind words read 0 whatever the handle word holds.
        case 24: return std::make_unique<UIControlData>(control, PageRecord());
        case 25: return std::make_unique<UIMRUControlData>(control, kind);
        case 26: return std::make_unique<UITreeViewControlData>(control, kind);
        // A record that reads 0 as its type lands here as well, so callers have to test the
        // result.
        default: return nullptr;
    }
}

FeatureIdWithContext UIControlData::getFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    if (!m_control) return WildcardIn(features);
    return m_control.feature(4, features);
}

// Turns a handle that counts from 1 and an index that counts from 0 into a pool position: handle
// 41 and index 2 give word 42. The index is held to the count in the kind record, the position to
// the size of the pool. The returned pointer leads into the tables and is not the caller's to
// free.
const uint32_t* UIControlData::getItem(int index) const {
    const int count = m_kind.word(28);
    const uint32_t first = m_kind.unsignedWord(24);
    const PageTables* tables = m_kind.tables();
    if (tables == nullptr || first == 0 || index < 0 || index >= count) return nullptr;
    const uint32_t at = first - 1 + static_cast<uint32_t>(index);
    return at < tables->numbers.count ? tables->numbers.words + at : nullptr;
}

// The names here count words while the offsets count bytes: word 2 is offset 8 and word 10 is
// offset 40. What a word means depends on the control's kind. Offset 24, for instance, is a
// feature for getSecondaryFeatureIdWithContext but the handle of the item array for getItem, so
// the caller must choose the getter that fits the kind.
FeatureIdWithContext UIControlData::getFeatureIdWithContextAtWord0(const ListOfFeaturesRef& features) const {
    return m_kind.feature(0, features);
}
FeatureIdWithContext UIControlData::getListFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_kind.feature(4, features);
}
FeatureIdWithContext UIControlData::getFeatureIdWithContextAtWord2(const ListOfFeaturesRef& features) const {
    return m_kind.feature(8, features);
}
FeatureIdWithContext UIControlData::getLinkedFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_kind.feature(12, features);
}
FeatureIdWithContext UIControlData::getFeatureIdWithContextAtWord4(const ListOfFeaturesRef& features) const {
    return m_kind.feature(16, features);
}
FeatureIdWithContext UIControlData::getSecondaryFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return m_kind.feature(24, features);
}
FeatureIdWithContext UIControlData::getFeatureIdWithContextAtWord10(const ListOfFeaturesRef& features) const {
    return m_kind.feature(40, features);
}

// Unlike the plain feature getters this reads the word as a path in either case: a number below
// 5000 becomes a path of one feature, and 5002 the features of path 2. Word 0 is refused before
// the lookup.
bool UIControlData::pathAt(uint32_t offset, const ListOfFeaturesRef& features, FeatureIdWithContext& path) const {
    const uint32_t word = m_kind.unsignedWord(offset);
    if (word == 0 || m_kind.tables() == nullptr) return false;
    path = UIData::makePathFeatureContext(m_kind.tables()->featureNumbers(word), features);
    return true;
}

bool UIControlData::getPathFeatureAtWord4(const ListOfFeaturesRef& features, FeatureIdWithContext& path) const {
    return pathAt(16, features, path);
}

bool UIControlData::getPathFeatureAtWord5(const ListOfFeaturesRef& features, FeatureIdWithContext& path) const {
    return pathAt(20, features, path);
}

// Subclasses call this from their initializer lists. That works because the base class, and with
// it m_kind, is built before their own members.
std::vector<UIOptionData> UIControlData::readOptions(uint32_t offset) const {
    std::vector<UIOptionData> options;
    for (const PageRecord& option : m_kind.list(offset, &PageTables::options, PageTables::kOptionWords)) {
        options.emplace_back(option);
    }
    return options;
}

std::vector<std::unique_ptr<UISimpleFeatureData>> UIControlData::readFeatures(uint32_t offset) const {
    std::vector<std::unique_ptr<UISimpleFeatureData>> features;
    for (uint32_t word : m_kind.numbers(offset)) {
        // The tables go along with the word, so that a word of 5000 or more can be resolved as a
        // path later.
        features.push_back(std::make_unique<UISimpleFeatureData>(m_kind.tables(), word));
    }
    return features;
}

// The pointer leads into the vector passed in, so it is good as long as that vector is neither
// changed nor destroyed.
const UIOptionData* UIControlData::FindIn(const std::vector<UIOptionData>& options, int value) {
    for (const UIOptionData& option : options) {
        if (static_cast<int>(option.getValue()) == value) return &option;
    }
    return nullptr;
}

UIOptionsControlData::UIOptionsControlData(const PageRecord& control, const PageRecord& kind, uint32_t optionsOffset)
    : UIControlData(control, kind), m_options(readOptions(optionsOffset)) {}

// The word at byte 12 is kept twice: a stored 0 gives a gap of 1 but leaves m_word3 at 0, while a
// stored 6 gives 6 in both.
UIRadioControlData::UIRadioControlData(const PageRecord& control, const PageRecord& kind)
    : UIControlData(control, kind),
      m_options(readOptions(0)),
      m_style(kind.word(8)),
      m_height(kind.word(16)),
      m_gap(kind.word(12) == 0 ? 1 : kind.word(12)),
      m_word3(kind.word(12)) {}

UIBitmapButtonControlData::UIBitmapButtonControlData(const PageRecord& control, const PageRecord& kind)
    : UIControlData(control, kind), m_features(readFeatures(28)), m_options(readOptions(40)) {}

UIImageControlData::UIImageControlData(const PageRecord& control, const PageRecord& kind)
    : UIControlData(control, kind), m_features(readFeatures(12)) {}

UISummaryControlData::UISummaryControlData(const PageRecord& control, const PageRecord& kind)
    : UIControlData(control, kind) {
    for (const PageRecord& feature : kind.list(4, &PageTables::summaries, PageTables::kSummaryWords)) {
        m_features.push_back(std::make_unique<UIFeatureObserverData>(feature));
    }
}

// Resolves the entries one after another in the given context and compares the feature number of
// the result. An entry stored as a path is therefore matched by the feature it resolves to, not by
// its word.
const UIFeatureObserverData* UISummaryControlData::findFeature(int feature, const ListOfFeaturesRef& features) const {
    for (const auto& entry : m_features) {
        const FeatureIdWithContext path = entry->getFeatureIdWithContext(features);
        if (static_cast<int>(path.GetFeatureId().GetFeatureEnum()) == feature) return entry.get();
    }
    return nullptr;
}

UIMenuControlData::UIMenuControlData(const PageRecord& control, const PageRecord& kind)
    : UIControlData(control, kind) {
    for (const PageRecord& section : kind.list(0, &PageTables::sections, PageTables::kSectionWords)) {
        m_sections.push_back(new UIMenuSectionData(section));
    }
}

UIMenuControlData::~UIMenuControlData() { DeleteAll(m_sections); }

UIListViewControlData::UIListViewControlData(const PageRecord& control, const PageRecord& kind)
    : UIControlData(control, kind) {
    for (const PageRecord& column : kind.list(0, &PageTables::listColumns, PageTables::kListColumnWords)) {
        m_columns.push_back(std::make_unique<UIListViewColumnData>(column));
    }
}
