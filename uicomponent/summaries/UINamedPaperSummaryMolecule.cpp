/*
 * Shows the named papers in a list view and lets the user create, edit, copy, delete and use them.
 * Events and setting changes enter through ProcessNotification, which runs an action or refills
 * the list; window messages enter through handleMessage, which answers a new selection by updating
 * UI features and buttons. A row finds its paper through its lParam, an index into m_items, so
 * both are rebuilt together in fillNamedPaperList. m_listReady is false during a fill or a paper
 * dialog and holds back refills and selection notices. initialize has to create the list before
 * registerForNotifications fills it.
 */
#include "uicomponent/summaries/UINamedPaperSummaryMolecule.h"

#include "uicomponent/paper/UINamedPaperDialogs.h"
#include <algorithm>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/molecules/UIButtonMolecule.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/summaries/UISmallSummaryGenerators.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/namedpaper/NamedPaperItem.h"
#include "datamodel/namedpaper/NamedPaperServices.h"
#include "datamodel/namedpaper/NamedPaperSummaryItemList.h"
#include "datamodel/namedpaper/SelectedNamedPaperItems.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinCursor.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/FeatureIds.h"

using namespace MediaPaths;
using namespace DataModelIds;

namespace {

constexpr int kPaperListKind = 18;
constexpr int kPaperSummaryKind = 10;
constexpr int kPaperTextKind = 12;
// The list takes the top 250 units, a gap of 5 follows, and the buttons and the count text start
// at 255, which leaves them 15 of the molecule's 270.
constexpr int kPaperMoleculeHeight = 270;
constexpr int kPaperListHeight = 250;
constexpr int kPaperBelowList = 255;
// Distance of the count text's left side from the molecule's right edge. With m_x 20 and a width
// of 500 the text runs from 360 to 510, which is 10 short of the edge at 520.
constexpr int kPaperCountRight = 160;
constexpr int kPaperCountWidth = 150;
constexpr int kPaperCountText = 11054;
constexpr int kPaperFeaturesTip = 40934;
constexpr int kPaperValuesTip = 40933;
constexpr int kPaperLoadTitle = 42000;
constexpr int kPaperTipTextLength = 2048;
constexpr unsigned kPaperSettingsOrder = 26017;
constexpr unsigned kPaperEventOrder = 26022;
// The load event is subscribed at this order and at the next constant's, one on each side of
// kPaperEventOrder. The priority handed to ProcessNotification then tells the start of the load
// from its end.
constexpr unsigned kPaperBeforeLoad = 26021;
constexpr unsigned kPaperAfterLoad = 26023;
constexpr int kPaperPreferencesPopup = 51;
constexpr int kPaperNewPopup = 52;
constexpr int kPaperEditPopup = 53;
constexpr int kPaperCopyPopup = 54;
constexpr int kPaperNamesakePopup = 230;
constexpr int kPaperJavaPopup = 235;
// The position in this array is the image index that ItemStateImage returns and createToolTipText
// tests, so a new order here would change what the icons say.
constexpr int kPaperStateImages[] = {292, 290, 293};
constexpr int kPaperMask = 257;
constexpr int kPaperStateNone = 20205, kPaperStateNormal = 20206, kPaperStateValues = 20207,
              kPaperStateFeatures = 20208;

// The column features and the preference boolean that shows each ("media-key"
// always shows).
struct PaperColumnPreference {
    const char16_t* feature;
    const char16_t* preference;
};
// isColumnShown looks features up here. Apart from the key column, a column whose feature is
// missing from this table stays hidden even if the definition lists it.
constexpr PaperColumnPreference kPaperColumnPreferences[] = {
    {u"zdrv-media-size-option", u"zdrv-named-paper-size-preference"},
    {u"media-color", u"zdrv-named-paper-color-preference"},
    {u"media-type", u"zdrv-named-paper-type-preference"},
    {u"zdrv-media-weight-option", u"zdrv-named-paper-weight-preference"},
    {u"media-hole-count", u"zdrv-named-paper-punch-preference"},
    {u"zdrv-media-sides-coated", u"zdrv-named-paper-sides-preference"},
    {u"zdrv-media-coating", u"zdrv-named-paper-coating-preference"},
    {u"media-tooth", u"zdrv-named-paper-uncoated-preference"},
    {u"media-grain", u"zdrv-named-paper-grain-preference"},
    {u"media-description", u"zdrv-named-paper-description-preference"},
    {u"media-info", u"zdrv-named-paper-comment-preference"},
};
// The preferences in the order the molecule subscribes to them.
constexpr const char16_t* kPaperPreferenceOrder[] = {
    u"zdrv-named-paper-size-preference",        u"zdrv-named-paper-color-preference",
    u"zdrv-named-paper-type-preference",        u"zdrv-named-paper-weight-preference",
    u"zdrv-named-paper-description-preference", u"zdrv-named-paper-coating-preference",
    u"zdrv-named-paper-punch-preference",       u"zdrv-named-paper-sides-preference",
    u"zdrv-named-paper-uncoated-preference",    u"zdrv-named-paper-grain-preference",
    u"zdrv-named-paper-comment-preference"};
// The media members whose lack turns a UI boolean off, in this order.
struct PaperSupportFlag {
    const char16_t* member;
    int flag;
};
constexpr PaperSupportFlag kPaperSupportFlags[] = {{u"media-grain", 2205},
                                                   {u"media-tooth", 2206},
                                                   {u"media-color", 2207},
                                                   {u"zdrv-media-coating", 2208},
                                                   {u"media-description", 2209}};

FeatureIdWithContext PaperNumbered(int feature) {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(static_cast<tagFeatureEnum>(feature)));
    return path;
}

FeatureIdWithContext PaperEditCollection() { return P({u"zdrv-new-edit-named-paper-col"}); }

int PaperFeatureNumber(const char16_t* keyword) { return static_cast<int>(F(keyword).GetFeatureEnum()); }

bool PaperIsUnspecified(const ValueId& value) { return value.GetValueEnum() == VALUE_ANY; }

// A mass set that ends however the scope is left.
class PaperMassSet {
public:
    explicit PaperMassSet(FeatureServices& services) : m_services(services) { m_services.BeginMassSet(); }
    ~PaperMassSet() { m_services.EndMassSet(); }
    PaperMassSet(const PaperMassSet&) = delete;
    PaperMassSet& operator=(const PaperMassSet&) = delete;

private:
    FeatureServices& m_services;
};

// Clears a flag for its life and sets it again however the scope is left.
class PaperFlagCleared {
public:
    // The destructor sets the flag to true whatever it was before, so two of these must not be
    // nested on one flag: the end of the inner one would also end the protection of the outer one.
    explicit PaperFlagCleared(bool& flag) : m_flag(flag) { m_flag = false; }
    ~PaperFlagCleared() { m_flag = true; }
    PaperFlagCleared(const PaperFlagCleared&) = delete;
    PaperFlagCleared& operator=(const PaperFlagCleared&) = delete;

private:
    bool& m_flag;
};

}  // namespace

// ---- UINamedPaperListViewControl ----

CZString UINamedPaperListViewControl::createToolTipText(int item) const {
    // The tip is a warning for image 1 or 2, followed by the cells in column order. An empty cell
    // still gets its separator, so the cells "Plain", "" and "White" give "Plain;  ;  White".
    auto& self = const_cast<UINamedPaperListViewControl&>(*this);
    CZString text;
    const int image = self.getItemImageIndex(item);
    if (image == 1) text = TextResourceLoader::LoadStringW(kPaperFeaturesTip) + u"\n\n";
    if (image == 2) text = TextResourceLoader::LoadStringW(kPaperValuesTip) + u"\n\n";
    const int columns = self.getColumnCount();
    for (int column = 0; column < columns; ++column) {
        CZString cell;
        self.getRowData(item, column, cell, kPaperTipTextLength);
        if (column > 0) text += u";  ";
        text += cell;
    }
    return text;
}

// ---- UINamedPaperSummaryMolecule ----

UIMolecule* UINamedPaperSummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UINamedPaperSummaryMolecule(init);
}

// m_listReady starts true because no fill is running. Until initialize has created the list,
// refreshIfReady stops at the null m_list instead.
UINamedPaperSummaryMolecule::UINamedPaperSummaryMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init),
      m_list(nullptr),
      m_countText(nullptr),
      m_listDefinition(nullptr),
      m_summaryDefinition(nullptr),
      m_textDefinition(nullptr),
      m_buttonRow(nullptr),
      m_singleButton(nullptr),
      m_parent(nullptr),
      m_font(nullptr),
      m_boldFont(nullptr),
      m_tips(nullptr),
      m_listReady(true),
      m_columnsChanged(false),
      m_shownColumns(0),
      m_controlId(0),
      m_indicator(nullptr),
      m_images(nullptr),
      m_registered(false) {
    UINamedPaperSummaryMolecule::readDefinition();
}

// The molecule owns the list, the image list, the count text and the indicator. The list goes
// before the image list it draws from. The papers in m_items are merely pointed to and are not
// deleted here.
UINamedPaperSummaryMolecule::~UINamedPaperSummaryMolecule() {
    delete m_list;
    if (m_images != nullptr) ImageList_Destroy(m_images);
    delete m_countText;
    m_generator.reset();
    delete m_indicator;
}

// The first composite child becomes the button row and the first button child the single button.
// Either may stay null, and the methods that use them test for that. The height is fixed here,
// while the width is left at 0 for the layout to supply.
void UINamedPaperSummaryMolecule::readDefinition() {
    for (UIMolecule* child : getChildren()) {
        if (m_buttonRow == nullptr && dynamic_cast<UICompositeMolecule*>(child) != nullptr) {
            m_buttonRow = child;
        } else if (m_singleButton == nullptr && dynamic_cast<UIButtonBaseMolecule*>(child) != nullptr) {
            m_singleButton = child;
        }
    }
    setSize(0, kPaperMoleculeHeight);
    for (FeatureIdWithContext& path : m_columnPaths) path = FeatureIdWithContext(FeatureId(FEATURE_ANY));
    m_featureServices->RegisterObserver(*this, EventId(EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED), kPaperEventOrder);
}

int UINamedPaperSummaryMolecule::getAvailability() { return 1; }

// Has to run when position and width are known, since the list and the count text are created from
// m_x, m_y and m_width. The order of the controls in the definition does not matter, because the
// summary data and the list are first used together when the rows are filled.
void UINamedPaperSummaryMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_parent = dialog;
    m_font = font;
    m_boldFont = boldFont;
    m_tips = toolTips;
    m_toolTips = toolTips;
    // The list takes this id and the count text the one after it.
    m_controlId = m_idAllocator->allocateId(PaperFeatureNumber(u"zdrv-new-edit-named-paper-col"),
                                            m_definition->getType(), -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kPaperSummaryKind:
                // The cast gives null if the control carries another kind of data. No generator is
                // made then, and option cells that have a value stay blank for want of a summary
                // entry.
                m_summaryDefinition = dynamic_cast<const UISummaryControlData*>(control);
                if (m_summaryDefinition != nullptr) {
                    m_generator = std::make_unique<UINamedPaperSummaryGenerator>(
                        m_summaryDefinition, m_featureServices, m_stringGenerator, m_featureServices->GetFeatures());
                }
                break;
            case kPaperTextKind:
                m_textDefinition = control;
                // If the definition holds a second text control, it replaces the first one rather
                // than leaking it.
                delete m_countText;
                m_countText =
                    new UITextControl(dialog, m_controlId + 1, *m_services, font, boldFont,
                                      POINT{m_x + m_width - kPaperCountRight, m_y + kPaperBelowList},
                                      SIZE{kPaperCountWidth, control->getKindWord2()}, true, control->getKindWord3());
                break;
            case kPaperListKind:
                m_listDefinition = dynamic_cast<const UIListViewControlData*>(control);
                if (m_listDefinition != nullptr) createListControl();
                break;
            default: break;
        }
    }
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
}

// The result is null when the feature services are not a DataModelFeatureServices, so callers have
// to test it before use.
NamedPaperServices* UINamedPaperSummaryMolecule::namedPaperServices() const {
    auto* model = dynamic_cast<DataModelFeatureServices*>(m_featureServices);
    return model != nullptr ? &model->GetNamedPaperServices() : nullptr;
}

// Resolves the column against the edit collection and not against a paper. This path serves to
// test support and to identify the column's feature; fillNamedPaperList resolves the same column
// again for each paper to read its value.
FeatureIdWithContext UINamedPaperSummaryMolecule::columnPath(const UIListViewColumnData& column) const {
    return column.getFeatureIdWithContext(m_featureServices->GetListOfFeatures(PaperEditCollection()));
}

// Runs from initialize and again from showPreferences after the old list has been deleted. The
// image list is made the first time and then reused.
void UINamedPaperSummaryMolecule::createListControl() {
    m_list = new UINamedPaperListViewControl(m_parent, m_controlId, *m_services, m_font, POINT{m_x, m_y},
                                             SIZE{m_width, kPaperListHeight}, true, m_tips, 0, false);
    if (m_images == nullptr) {
        m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
        HBITMAP mask = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kPaperMask));
        for (int number : kPaperStateImages) {
            HBITMAP image = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(number));
            if (image == nullptr) continue;
            // ImageList_Add copies the bitmap into the image list, so the loaded one can be
            // released at once. The mask is shared by the images and is therefore released after
            // the loop.
            ImageList_Add(m_images, image, mask);
            DeleteObject(image);
        }
        if (mask != nullptr) DeleteObject(mask);
    }
    m_list->setImageList(m_images, 0);
    insertColumns();
    m_list->setEnableTooltips(true);
    // Just the false case is written. A supported member leaves its UI boolean as it is and does
    // not switch it on.
    for (const PaperSupportFlag& flag : kPaperSupportFlags) {
        if (!m_featureServices->IsFeatureSupported(P({u"media-col", flag.member}), true)) {
            m_dataUpdater->setBooleanValue(PaperNumbered(flag.flag), false);
        }
    }
}

// A column that is unsupported or hidden takes no slot, so the list columns are numbered without
// gaps. With five defined columns of which the second is hidden, the others get the indexes 0, 1,
// 2 and 3, and m_shownColumns ends at 4. Once kColumnSlots columns are shown, the rest of the
// definition is ignored.
void UINamedPaperSummaryMolecule::insertColumns() {
    m_shownColumns = 0;
    for (FeatureIdWithContext& path : m_columnPaths) path = FeatureIdWithContext(FeatureId(FEATURE_ANY));
    if (m_listDefinition == nullptr) return;
    for (const auto& column : m_listDefinition->getColumns()) {
        if (m_shownColumns >= kColumnSlots) break;
        if (insertColumn(m_shownColumns, *column)) ++m_shownColumns;
    }
}

// Stores the list column, its path and its definition under the same index, because the fill reads
// all three by column number. Both tests come first, so a refused column leaves nothing behind.
bool UINamedPaperSummaryMolecule::insertColumn(int index, const UIListViewColumnData& column) {
    const FeatureIdWithContext path = columnPath(column);
    if (!m_featureServices->IsFeatureSupported(path, true)) return false;
    if (!isColumnShown(static_cast<int>(path.GetFeatureId().GetFeatureEnum()))) return false;
    // A negative width in the definition counts as 0, as the cast to unsigned would turn it into a
    // huge number.
    m_list->insertColumn(index, -1, column.getTitle(), static_cast<unsigned>(std::max(0, column.getWidth())));
    m_columnPaths[index] = path;
    m_columnDefinitions.resize(static_cast<size_t>(index) + 1);
    // This points into the list definition, which therefore has to outlive the columns.
    m_columnDefinitions[static_cast<size_t>(index)] = &column;
    return true;
}

bool UINamedPaperSummaryMolecule::isColumnShown(int feature) {
    if (feature == PaperFeatureNumber(u"media-key")) return true;
    for (const PaperColumnPreference& column : kPaperColumnPreferences) {
        if (feature != PaperFeatureNumber(column.feature)) continue;
        // Starts as false so that the column stays hidden if GetValue leaves the variable
        // untouched.
        bool shown = false;
        m_featureServices->GetBooleanFeature(P({column.preference})).GetValue(shown, FeatureRef::UFAE_NO_ASSERT);
        return shown;
    }
    return false;
}

// Looks for the filter anywhere in the name, ignoring case by raising copies of both texts. The
// filter "let" is found in "Letter plain" at position 0, which is why 0 counts as a match. An
// empty filter lets every name through.
bool UINamedPaperSummaryMolecule::MatchesFilter(const CZString& filter, const CZString& name) {
    if (filter.IsEmpty()) return true;
    CZString upperName(name), upperFilter(filter);
    upperName.MakeUpper();
    upperFilter.MakeUpper();
    return upperName.Find(upperFilter.c_str()) >= 0;
}

// The order of the tests decides when several apply: use in the job hides both warnings, and
// unsupported values outrank unsupported features. Index 3 lies past the three state images, which
// are numbered 0 to 2, so an ordinary paper gets no icon.
int UINamedPaperSummaryMolecule::ItemStateImage(const NamedPaperItem& item) {
    if (item.IsUsedInJob()) return 0;
    if (item.ContainsUnsupportedValues()) return 2;
    if (item.ContainsUnsupportedFeatures()) return 1;
    return 3;
}

// Goes through the row's lParam and not through the row number, so it does not depend on rows and
// m_items having the same order. The result is null without a list, for a negative row, which is
// how a search without a hit ends, and for an index outside m_items.
const NamedPaperItem* UINamedPaperSummaryMolecule::itemOfRow(int row) const {
    if (m_list == nullptr || row < 0) return nullptr;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!m_list->getItem(item) || item.lParam < 0 || static_cast<size_t>(item.lParam) >= m_items.size()) return nullptr;
    return m_items[static_cast<size_t>(item.lParam)];
}

// Empties the list and m_items together and adds a row for each paper that passes the filter.
// Drawing is off meanwhile, and the cleared m_listReady keeps handleMessage from answering the
// item changes that the fill itself causes.
void UINamedPaperSummaryMolecule::fillNamedPaperList() {
    if (m_list == nullptr) return;
    MouseCursor wait(IDC_WAIT, nullptr);
    HWND list = m_list->UIControl::getHwnd();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // The list is ready again, and redrawn, however the fill ends.
    struct Ready {
        UINamedPaperSummaryMolecule& molecule;
        HWND list;
        ~Ready() {
            SendMessageW(list, WM_SETREDRAW, TRUE, 0);
            molecule.m_listReady = true;
        }
    } ready{*this, list};
    m_listReady = false;
    m_list->deleteAllData();
    m_items.clear();

    m_featureServices->GetStringFeature(PaperNumbered(FeatureIds::kZdrvPrivUiNamedPaperFilter))
        .GetValue(m_filter, FeatureRef::UFAE_NO_ASSERT);
    const FeatureIdWithContext context = getFeatures().GetFeatureIdWithContextRef();
    const ValueId jobPaper = OptionOf(*m_featureServices, Under(context, {u"media-col", u"media-key"}));
    NamedPaperServices* services = namedPaperServices();
    // Without the services this list stays empty, so the loop over the papers does not run and the
    // null pointer is not used there.
    NamedPaperSummaryItemList papers;
    if (services != nullptr) papers.PopulateFromNamedPaperServices(*services);
    // What every row shares: the unset text and each column's summary entry.
    const ListOfFeaturesRef root = getFeatures();
    m_unsetText = m_stringGenerator->getFamilyText(root);
    m_columnEntries.assign(static_cast<size_t>(m_shownColumns), nullptr);
    for (int column = 0; column < m_shownColumns && m_summaryDefinition != nullptr; ++column) {
        // A column without a summary entry keeps a null here, and setOptionCell then writes no
        // text for a value in that column.
        m_columnEntries[static_cast<size_t>(column)] = m_summaryDefinition->findFeature(
            static_cast<int>(m_columnPaths[column].GetFeatureId().GetFeatureEnum()), root);
    }
    const int sizeFeature = PaperFeatureNumber(u"zdrv-media-size-option");
    const int infoFeature = PaperFeatureNumber(u"media-info");
    const int keyFeature = PaperFeatureNumber(u"media-key");
    int jobRow = -1;
    for (const NamedPaperItem* paper : papers.GetItemList()) {
        const CZString name = paper->GetName().GetDisplayString();
        if (!MatchesFilter(m_filter, name)) continue;
        const ListOfFeaturesRef features = services->GetNamedPaperFeatureRef(*paper);
        // The lParam is the index that the paper is about to get in m_items, so the size is taken
        // before push_back. If the insertion fails, nothing is pushed and the next paper takes the
        // same index.
        const int row = m_list->insertRowLparam(static_cast<LONG>(m_items.size()), ItemStateImage(*paper));
        if (row < 0) continue;
        m_items.push_back(paper);
        const bool nameOnly = paper->IsNameOnly();
        for (int column = 0; column < m_shownColumns; ++column) {
            const UIListViewColumnData& definition = *m_columnDefinitions[static_cast<size_t>(column)];
            const FeatureIdWithContext path = definition.getFeatureIdWithContext(features);
            const int feature = static_cast<int>(m_columnPaths[column].GetFeatureId().GetFeatureEnum());
            // Sizes get their names from the media handler and media-info is a string, while the
            // other columns are read as options. For a paper that is nothing but a name, the key
            // and the info are still written and the remaining cells stay blank.
            if (feature == sizeFeature) {
                setSizeCell(row, column, path, features, nameOnly);
            } else if (feature == infoFeature) {
                setStringCell(row, column, path, features);
            } else {
                setOptionCell(row, column, path, features, nameOnly && feature != keyFeature);
            }
        }
        // The first test keeps a paper without a name from matching a job without one. If several
        // rows carry the job's paper name, the last one wins. If the filter hides that paper,
        // jobRow stays -1 and no row is selected.
        if (!PaperIsUnspecified(paper->GetName()) && paper->GetName() == jobPaper) jobRow = row;
    }
    // Both have to be restored before the selection below: selectItem changes an item, and
    // handleMessage passes that on to notifySelectionChanged only while m_listReady is true. The
    // guard repeats the two steps when the method ends, which changes nothing more.
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    m_listReady = true;
    if (jobRow >= 0) {
        m_list->selectItem(jobRow);
        m_list->listViewEnsureVisible(jobRow, false);
    }
    InvalidateRect(list, nullptr, TRUE);
}

// A blank cell is left alone and an unset value gets the shared unset text. Otherwise the text
// comes from the column's summary entry, with the plain value text as fallback if that gives an
// empty string.
void UINamedPaperSummaryMolecule::setOptionCell(int row, int column, const FeatureIdWithContext& path,
                                                const ListOfFeaturesRef&, bool blank) {
    if (blank) return;
    const ValueId value = OptionOf(*m_featureServices, path);
    if (PaperIsUnspecified(value)) {
        m_list->changeRowData(row, column, m_unsetText);
        return;
    }
    const UIFeatureObserverData* entry =
        static_cast<size_t>(column) < m_columnEntries.size() ? m_columnEntries[static_cast<size_t>(column)] : nullptr;
    if (entry == nullptr) return;
    CZString text = m_stringGenerator->getValueString(getFeatures(), entry, value.GetValueEnum());
    if (text.IsEmpty()) text = m_stringGenerator->valueText(value.GetValueEnum());
    m_list->changeRowData(row, column, text);
}

// Prefers the display name of the page size known to the media handler and falls back to the
// value's own name when that is empty. An unset size shows the same text as an unset option.
void UINamedPaperSummaryMolecule::setSizeCell(int row, int column, const FeatureIdWithContext& path,
                                              const ListOfFeaturesRef&, bool blank) {
    if (blank) return;
    const ValueId value = OptionOf(*m_featureServices, path);
    if (PaperIsUnspecified(value)) {
        m_list->changeRowData(row, column, m_unsetText);
        return;
    }
    CZString text = m_featureServices->GetMediaHandlerRef().GetPageSize(value).GetDisplayString();
    if (text.IsEmpty()) text = value.GetDisplayString();
    m_list->changeRowData(row, column, text);
}

// Writes the string as it is. Unlike in the option and size cells, a missing text is not replaced
// by the unset text, so the cell simply stays empty.
void UINamedPaperSummaryMolecule::setStringCell(int row, int column, const FeatureIdWithContext& path,
                                                const ListOfFeaturesRef&) {
    CZString text;
    m_featureServices->GetStringFeature(path).GetValue(text, FeatureRef::UFAE_NO_ASSERT);
    m_list->changeRowData(row, column, text);
}

bool UINamedPaperSummaryMolecule::userListActive() {
    return OptionOf(*m_featureServices, P({u"zdrv-active-named-paper-list"})) ==
           V(u"zdrv-active-named-paper-list", u"named-paper-user");
}

// The user's own list gets the button row, any other list the single button. The two lie at the
// same place, so exactly one of them may be shown.
void UINamedPaperSummaryMolecule::showButtonsForActiveList() {
    const bool user = userListActive();
    if (m_buttonRow != nullptr) m_buttonRow->setShow(user);
    if (m_singleButton != nullptr) m_singleButton->setShow(!user);
}

// Brings the private UI features and the count text in line with the list. The state describes one
// paper, so with no row or several rows selected it is kPaperStateNone. For a single paper,
// unsupported values outrank unsupported features, as in ItemStateImage.
void UINamedPaperSummaryMolecule::updateSelectionState() {
    if (m_list == nullptr) return;
    const int rows = m_list->getItemCount();
    const int selected = m_list->getSelectedItemCount();
    m_dataUpdater->setIntegerValue(PaperNumbered(FeatureIds::kZdrvPrivUiNamedPaperItemCount), rows);
    m_dataUpdater->setIntegerValue(PaperNumbered(FeatureIds::kZdrvPrivUiNamedPaperSelectionCount), selected);
    int state = kPaperStateNone;
    if (selected == 1) {
        const NamedPaperItem* paper = itemOfRow(m_list->getSelection(0));
        if (paper != nullptr) {
            state = paper->ContainsUnsupportedValues()     ? kPaperStateValues
                    : paper->ContainsUnsupportedFeatures() ? kPaperStateFeatures
                                                           : kPaperStateNormal;
        }
    }
    const FeatureIdWithContext statePath = PaperNumbered(FeatureIds::kZdrvPrivUiNamedPaperSelectedItemState);
    // The state is written when it differs, so that moving between two papers of the same state
    // sets nothing.
    if (OptionOf(*m_featureServices, statePath).GetValueEnum() != state) {
        m_dataUpdater->setOptionValue(statePath, static_cast<tagValueEnum>(state));
    }
    if (m_countText != nullptr) {
        CZString count;
        // The format text from the resources has to take two integers, first the number of rows
        // and then the number of selected ones.
        count.Format(TextResourceLoader::LoadStringW(kPaperCountText).c_str(), rows, selected);
        m_countText->ITextControl::setText(count);
    }
    showButtonsForActiveList();
}

// Both button children are put at the same position below the list. A child width of 0 or -1
// counts as no width of its own and is replaced by the full width of the molecule. The child must
// have its size before it is placed.
void UINamedPaperSummaryMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    for (UIMolecule* child : {m_buttonRow, m_singleButton}) {
        if (child == nullptr) continue;
        if (child->getWidth() == 0 || child->getWidth() == -1) child->setSize(m_width, child->getHeight());
        child->place(x, y + kPaperBelowList, m_width);
    }
    showButtonsForActiveList();
}

// The offset has to be taken before the base call overwrites m_x and m_y. A move from (10, 20) to
// (30, 20) gives the offset (20, 0), by which the children, the list and the count text are then
// shifted.
void UINamedPaperSummaryMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UIMolecule* child : getChildren()) child->setPosition(child->getX() + offset.x, child->getY() + offset.y);
    if (m_list != nullptr) m_list->UIControl::move(offset, false);
    if (m_countText != nullptr) m_countText->UIControl::move(offset, false);
}

void UINamedPaperSummaryMolecule::dump() const {
    UICompositeMolecule::dump();
    if (m_list != nullptr) m_list->dump();
    if (m_countText != nullptr) m_countText->dump();
}

// Accepts exactly one selected paper without unsupported values. Unsupported features alone do not
// rule it out, although such a paper carries a warning icon.
bool UINamedPaperSummaryMolecule::validate() {
    if (m_list == nullptr || m_list->getSelectedItemCount() != 1) return false;
    const NamedPaperItem* paper = itemOfRow(m_list->getSelection(0));
    return paper != nullptr && !paper->ContainsUnsupportedValues();
}

bool UINamedPaperSummaryMolecule::handleMessage(const _UIWindowsMessage& message) {
    bool handled = false;
    if (m_list != nullptr && message.message == WM_NOTIFY && message.lParam != 0) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.lParam);
        if (header->hwndFrom == m_list->UIControl::getHwnd()) {
            if (header->code == LVN_ITEMCHANGED) {
                // Item changes caused by a fill, or arriving while a paper dialog is open, are
                // dropped here. Otherwise each inserted row could set off a validation and an
                // update of the counts.
                if (m_listReady) notifySelectionChanged();
            } else if (m_list->handleMessage(message)) {
                handled = true;
                if (m_list->wasDoubleClicked()) acceptOnDoubleClick();
            }
        }
    }
    // The base call stands first so that it runs even when the list has handled the message; with
    // the operands swapped, the || would skip it.
    return UICompositeMolecule::handleMessage(message) || handled;
}

// Needed after a refill as well as after a click, because new rows can change both the selection
// and the counts.
void UINamedPaperSummaryMolecule::notifySelectionChanged() {
    m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_VALIDATE, nullptr);
    updateSelectionState();
}

// Sends the parent the command of an OK button, but only for a selection that passes validate; on
// any other row the double click has no further effect.
void UINamedPaperSummaryMolecule::acceptOnDoubleClick() {
    if (validate()) SendMessageW(m_parent, WM_COMMAND, IDOK, 0);
}

// A refresh that arrives during a fill or a paper dialog is dropped and not made up for later.
// That is why runNamedPaperDialog calls this itself after a confirmed dialog.
void UINamedPaperSummaryMolecule::refreshIfReady() {
    if (m_list == nullptr || !m_listReady) return;
    fillNamedPaperList();
    notifySelectionChanged();
}

// Each search starts one row after the last hit and the loop ends at a negative result. With rows
// 2 and 5 selected, it searches from 0, 3 and 6. A row for which itemOfRow finds no paper is left
// out.
SelectedNamedPaperItems UINamedPaperSummaryMolecule::getSelectedItems() {
    SelectedNamedPaperItems selection;
    if (m_list == nullptr) return selection;
    for (int row = m_list->getSelection(0); row >= 0; row = m_list->getSelection(row + 1)) {
        if (const NamedPaperItem* paper = itemOfRow(row)) selection.AddSelectedItem(const_cast<NamedPaperItem*>(paper));
    }
    return selection;
}

// A call that asks for the present state returns at once, so no observer is registered twice.
// Registration and removal run through the same statements below, so a subscription added there is
// also removed.
void UINamedPaperSummaryMolecule::subscribe(bool registered) {
    if (registered == m_registered) return;
    m_registered = registered;
    const auto event = [&](EventEnum id, unsigned order) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, EventId(id), order);
        } else {
            m_featureServices->UnregisterObserver(*this, EventId(id), order);
        }
    };
    const auto setting = [&](const SettingsInstanceId& instance, const FeatureIdWithContext& path) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, instance, path, kPaperSettingsOrder);
        } else {
            m_featureServices->UnregisterObserver(*this, instance, path, kPaperSettingsOrder);
        }
    };
    // Counts through the event numbers, so the named paper events have to stay one unbroken run
    // that begins with NEW and ends with PREFERENCES. An event outside that run has to be
    // subscribed separately.
    for (int id = EVENT_DRIVER_UI_NAMED_PAPER_NEW; id <= EVENT_DRIVER_UI_NAMED_PAPER_PREFERENCES; ++id) {
        event(static_cast<EventEnum>(id), kPaperEventOrder);
    }
    event(EVENT_LOAD_NAMED_PAPER_FROM_DEVICE, kPaperBeforeLoad);
    event(EVENT_LOAD_NAMED_PAPER_FROM_DEVICE, kPaperAfterLoad);
    const SettingsInstanceId current(SETTINGS_CURRENT);
    setting(current, P({u"zdrv-active-named-paper-list"}));
    setting(current, PaperNumbered(FeatureIds::kZdrvPrivUiNamedPaperFilter));
    for (const char16_t* preference : kPaperPreferenceOrder) setting(current, P({preference}));
    setting(SettingsInstanceId(SETTINGS_CAPABILITIES), Any({u"zdrv-new-edit-named-paper-col"}));
}

// The first fill comes before the subscriptions, so the settings it writes do not come back to
// this molecule through them. The refresh event is sent last, when the molecule is already an
// observer and can answer it with a refill.
void UINamedPaperSummaryMolecule::registerForNotifications() {
    fillNamedPaperList();
    updateSelectionState();
    subscribe(true);
    UICompositeMolecule::registerForNotifications();
    NamedPaperServices* services = namedPaperServices();
    if (services != nullptr && services->DeviceNeedsToBeQueried()) {
        m_featureServices->ProcessEvent(EventNotification(EventId(EVENT_DRIVER_UI_NAMED_PAPER_REFRESH)));
    }
}

void UINamedPaperSummaryMolecule::unregisterForNotifications() {
    subscribe(false);
    UICompositeMolecule::unregisterForNotifications();
}

// An event leads to one action and ends there. Setting changes arrive in a bundle, which is read
// to its end before the list is touched; other notifications are ignored.
void UINamedPaperSummaryMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        switch (event->GetEventId().GetEventEnum()) {
            case EVENT_DRIVER_UI_NAMED_PAPER_NEW: newNamedPaper(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_EDIT: editSelectedPaper(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_COPY: copySelected(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_DELETE: deleteSelected(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_ADD_TO_MY_LIST: addSelectedToMyList(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_REFRESH: refreshIfReady(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_SELECT: useSelectedInJob(); break;
            case EVENT_DRIVER_UI_NAMED_PAPER_PREFERENCES: showPreferences(); break;
            case EVENT_LOAD_NAMED_PAPER_FROM_DEVICE:
                if (priority == kPaperBeforeLoad) {
                    startIndicator();
                } else {
                    stopIndicator();
                }
                break;
            case EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED:
                m_eventProcessor->displayDialog(kPaperJavaPopup, m_featureServices->GetFeatures(), m_parent);
                break;
            default: break;
        }
        return;
    }
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return;
    const int active = PaperFeatureNumber(u"zdrv-active-named-paper-list");
    const int edit = PaperFeatureNumber(u"zdrv-new-edit-named-paper-col");
    // Collected over the whole bundle, so that a new filter and a new active list arriving
    // together refill the list once and not twice.
    bool refresh = false;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change == nullptr) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        const SettingIdWithContext* registered = change->GetOriginallyRegisteredSetting();
        // The setting that was registered for is preferred to the one that changed, because a
        // change may concern a member of the edit collection, while the test below compares with
        // the collection's own number.
        const SettingIdWithContext& setting = registered != nullptr ? *registered : change->GetSettingIdWithContext();
        const int feature = static_cast<int>(setting.GetSetting().GetFeatureEnum());
        if (instance == SETTINGS_CURRENT) {
            if (feature == active || feature == FeatureIds::kZdrvPrivUiNamedPaperFilter) {
                refresh = true;
            } else {
                for (const char16_t* preference : kPaperPreferenceOrder) {
                    // A changed preference just leaves a mark. The columns are rebuilt in
                    // showPreferences, after its dialog has been confirmed.
                    if (feature == PaperFeatureNumber(preference)) m_columnsChanged = true;
                }
            }
        } else if (instance == SETTINGS_CAPABILITIES && feature == edit) {
            refresh = true;
        }
    }
    if (refresh) refreshIfReady();
}

// An indicator that still exists is started again and not replaced, so two starts without a stop
// in between leave a single object to delete.
void UINamedPaperSummaryMolecule::startIndicator() {
    if (m_indicator == nullptr) m_indicator = new CActivityIndicator(m_parent, IndicatorCentered);
    m_indicator->StartActivity(TextResourceLoader::LoadStringW(kPaperLoadTitle), CZString(), 100, 200);
}

// A stop without an earlier start does nothing. The pointer is cleared after the delete because
// startIndicator and the destructor both rely on it.
void UINamedPaperSummaryMolecule::stopIndicator() {
    if (m_indicator == nullptr) return;
    m_indicator->StopActivity();
    delete m_indicator;
    m_indicator = nullptr;
}

// The job takes one paper, so with several rows selected the first one is used. Without a
// selection the job stays as it is.
void UINamedPaperSummaryMolecule::useSelectedInJob() {
    SelectedNamedPaperItems selection = getSelectedItems();
    NamedPaperServices* services = namedPaperServices();
    if (!selection.AreAnySelected() || services == nullptr) return;
    services->UseInJob(*selection.GetFirstSelectedItem(), getFeatures().GetFeatureIdWithContextRef());
}

// A single selected paper fills the dialog; with none or several selected it starts without one.
// The transaction spans the whole dialog and is closed in the same way whether the user confirmed
// or cancelled.
void UINamedPaperSummaryMolecule::newNamedPaper() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    SelectedNamedPaperItems selection = getSelectedItems();
    // Only one selected paper is a template.
    if (selection.GetNumberSelected() != 1) selection.Empty();
    runNamedPaperDialog(selection, kPaperNewPopup);
    transaction->Close(true);
}

// Unlike New and Copy, this needs a selection and returns before a transaction is opened. With
// several rows selected, the first paper is the one that is edited and replaced.
void UINamedPaperSummaryMolecule::editSelectedPaper() {
    SelectedNamedPaperItems selection = getSelectedItems();
    if (!selection.AreAnySelected()) return;
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    runNamedPaperDialog(selection, kPaperEditPopup);
    transaction->Close(true);
}

// Hands on the whole selection, so the dialog's parameter can carry several papers. With nothing
// selected the dialog still opens, but without a paper to start from.
void UINamedPaperSummaryMolecule::copySelected() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    SelectedNamedPaperItems selection = getSelectedItems();
    runNamedPaperDialog(selection, kPaperCopyPopup);
    transaction->Close(true);
}

// Shared by New, Edit and Copy. The edit collection is filled from the first selected paper, the
// dialog changes it, and a confirmed result is saved as a paper. For Edit the old paper is then
// deleted, and in the end the collection is unspecified again.
void UINamedPaperSummaryMolecule::runNamedPaperDialog(SelectedNamedPaperItems& selection, int popup) {
    NamedPaperServices* found = namedPaperServices();
    if (found == nullptr) return;
    NamedPaperServices& services = *found;
    const FeatureIdWithContext edit = PaperEditCollection();
    const auto under = [&](std::initializer_list<const char16_t*> keywords) { return Under(edit, keywords); };
    // The paths all start at the edit collection, so the job's own media features are not among
    // them. They are full paths from there, which is why a collection and its members are listed
    // separately.
    const std::vector<FeatureIdWithContext> restricted = {
        edit,
        under({u"media-col"}),
        under({u"zdrv-media-or-media-key-name"}),
        under({u"media-col", u"media-key"}),
        under({u"zdrv-use-media-by-name"}),
        under({u"media"}),
        under({u"media-col", u"zdrv-media-size-option"}),
        under({u"media-col", u"media-size"}),
        under({u"media-col", u"media-size", u"x-dimension"}),
        under({u"media-col", u"media-size", u"y-dimension"}),
        under({u"media-col", u"zdrv-media-size-units"}),
        under({u"media-col", u"media-color"}),
        under({u"media-col", u"media-type"}),
        under({u"media-col", u"media-pre-printed"}),
        under({u"media-col", u"media-recycled"}),
        under({u"media-col", u"media-order-count"}),
        under({u"media-col", u"media-hole-count"}),
        under({u"media-col", u"media-weight-metric"}),
        under({u"media-col", u"zdrv-media-weight-option"}),
        under({u"media-col", u"zdrv-media-sides-coated"}),
        under({u"media-col", u"zdrv-media-coating"}),
        under({u"media-col", u"media-front-coating"}),
        under({u"media-col", u"media-back-coating"}),
        under({u"media-col", u"media-tooth"}),
        under({u"media-col", u"media-grain"}),
        under({u"media-col", u"media-info"}),
        under({u"media-col", u"media-description"}),
        under({u"zdrv-effective-col"}),
        under({u"zdrv-priv-ui-is-custom-app-szie"}),
        under({u"zdrv-priv-ui-custom-app-size-edit"}),
        under({u"zdrv-priv-ui-is-custom-effective-size"}),
        under({u"zdrv-priv-ui-custom-effective-size-edit"}),
    };
    const NamedPaperItem* first = selection.AreAnySelected() ? selection.GetFirstSelectedItem() : nullptr;
    // A copy of the path, taken before the dialog and the save. The first paper is not looked into
    // after the save, when the list may already have been filled anew; this copy identifies it
    // instead.
    const FeatureIdWithContext filledFrom =
        first != nullptr ? first->GetFeatureIdWithContext() : FeatureIdWithContext();
    bool confirmed = false;
    {
        // The engines are free again, and the list ready, however the dialog
        // or the services end.
        struct Restriction {
            FeatureServices& services;
            ~Restriction() { services.RemoveFeatureRestrictionsForConstraints(); }
        } restriction{*m_featureServices};
        m_featureServices->SetFeatureRestrictionsForConstraints(restricted);
        {
            // While this lives, a refresh event cannot refill the list, so the rows and m_items
            // stay as they were when the selection was made. Its scope ends before the save.
            PaperFlagCleared notReady(m_listReady);
            services.InitializeNewEditNamedPaper(first);
            UINamedPaperDialogParameter parameter{first, &selection, popup == kPaperEditPopup};
            confirmed = m_eventProcessor->displayCustomDialog(popup, m_featureServices->GetListOfFeatures(edit),
                                                              m_parent, &parameter);
        }
        if (confirmed) {
            // The save comes before the deletion, so if it fails with an exception, the old paper
            // has not been deleted.
            services.SaveNewEditNamedPaper(nullptr);
            // The edited paper replaces the paper the dialog was filled from,
            // and that one only.
            if (popup == kPaperEditPopup && first != nullptr) {
                NamedPaperSummaryItemList papers;
                papers.PopulateFromNamedPaperServices(services);
                for (const NamedPaperItem* paper : papers.GetItemList()) {
                    // Papers are compared by path and not by name, since the saved paper may well
                    // bear the same name as the one it replaces.
                    if (!(paper->GetFeatureIdWithContext() == filledFrom)) continue;
                    SelectedNamedPaperItems replaced;
                    replaced.AddSelectedItem(const_cast<NamedPaperItem*>(paper));
                    services.DeleteItems(replaced);
                    break;
                }
            }
        }
    }
    // Waits for the end of the scope above, so the refill runs without the restrictions and with
    // the list ready again.
    if (confirmed) refreshIfReady();
    PaperMassSet massSet(*m_featureServices);
    // This also runs after a cancel, so what was entered in the dialog does not stay specified in
    // the edit collection. The mass set encloses both changes.
    ListOfFeaturesRef collection = m_featureServices->GetListOfFeatures(edit);
    collection.SetIsSpecified(true);
    collection.SetIsSpecified(false);
}

// The transaction is closed before the refill, so the list is read when the deletion is complete.
// An empty selection is passed on to the services as it is.
void UINamedPaperSummaryMolecule::deleteSelected() {
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    SelectedNamedPaperItems selection = getSelectedItems();
    if (NamedPaperServices* services = namedPaperServices()) services->DeleteItems(selection);
    transaction->Close(true);
    refreshIfReady();
}

// A paper whose name the user's list lacks is copied without a question. For the others the user
// decides one by one, and a refusal skips that paper alone. With A, B and C selected and a
// namesake for B, a yes deletes the old B and copies all three; a no copies A and C and deletes
// nothing.
void UINamedPaperSummaryMolecule::addSelectedToMyList() {
    NamedPaperServices* found = namedPaperServices();
    if (found == nullptr) return;
    NamedPaperServices& services = *found;
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    SelectedNamedPaperItems selection = getSelectedItems();
    SelectedNamedPaperItems namesakes, copies;
    {
        // The rows' papers stay as they are while the questions are open.
        PaperFlagCleared notReady(m_listReady);
        // Walks a copy of the pointers, so the loop does not depend on the selection's own
        // container while dialogs are open.
        for (NamedPaperItem* paper : std::vector<NamedPaperItem*>(selection.GetItems())) {
            NamedPaperItem* namesake = services.FindUserDefinedPaper(paper->GetName());
            if (namesake == nullptr) {
                copies.AddSelectedItem(paper);
                continue;
            }
            // Set before the dialog opens, so that the name in question is available to it.
            m_dataUpdater->setStringValue(PaperNumbered(FeatureIds::kZdrvPrivUiNewName),
                                          paper->GetName().GetDisplayString(), false);
            if (!m_eventProcessor->displayDialog(kPaperNamesakePopup, m_featureServices->GetFeatures(), m_parent))
                continue;
            namesakes.AddSelectedItem(namesake);
            copies.AddSelectedItem(paper);
        }
        // The old papers go before the copies are made, so that the user's list does not hold two
        // papers of one name in between.
        if (namesakes.AreAnySelected()) services.DeleteItems(namesakes);
        services.CopyPrinterPapersToUserList(copies);
    }
    transaction->Close(true);
}

// New columns are shown by replacing the whole list control. ProcessNotification sets
// m_columnsChanged when a preference changes, so a confirmed dialog without changes keeps the
// present list, and so does a cancelled one.
void UINamedPaperSummaryMolecule::showPreferences() {
    const bool confirmed =
        m_eventProcessor->displayDialog(kPaperPreferencesPopup, m_featureServices->GetFeatures(), m_parent);
    if (confirmed && m_columnsChanged && m_list != nullptr) {
        delete m_list;
        m_list = nullptr;
        // insertColumn resizes this vector only when it adds a column, so without the clear old
        // entries would remain if no column were shown.
        m_columnDefinitions.clear();
        createListControl();
        fillNamedPaperList();
        updateSelectionState();
    }
    // Reset after a cancel too; a mark left over from this dialog would otherwise rebuild the list
    // after the next one, even if nothing was changed there.
    m_columnsChanged = false;
}
