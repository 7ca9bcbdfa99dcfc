/*
 * Builds a container's molecules from its definition and passes dialog-wide events on to them.
 * buildColumns walks the definition, and createMolecule picks a creator by type code, keeping the
 * molecule only if it reports itself available. Creators come from a process-wide copy of the
 * factory table, which replaceCreator can alter. The definition has to be set before buildColumns,
 * and the molecules have to exist before initDialog, which hands them the dialog, fonts and
 * tooltips. Setting collection combines what the molecules report, the definition's own features
 * and the popups that can be opened.
 */
#include "uicomponent/framework/UIMoleculeContainer.h"

#include <memory>
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UIPopupLauncher.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UIToolTips.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {
constexpr int kFirstType = 1;
constexpr int kLastType = 87;
constexpr int kCustomType = 63;

// The creators in use, seeded from the table on first use.
UIMoleculeCreator* CreatorSlot(int type, const UIMoleculeFactoryRow* row) {
    // Indexed by the type code itself, so slot 0 stays unused. Being static, the slots are shared
    // by all containers: a replaced creator applies to each of them.
    static UIMoleculeCreator creators[kLastType + 1] = {};
    static bool seeded = false;
    if (!seeded) {
        for (int code = kFirstType; code <= kLastType; ++code) {
            const UIMoleculeFactoryRow* found = UIMoleculeContainer::findFactoryRow(code);
            creators[code] = found != nullptr ? found->creator : nullptr;
        }
        seeded = true;
    }
    // A non-null row proves that the type is within the table, so the index is checked by the
    // caller's findFactoryRow.
    return row != nullptr ? &creators[type] : nullptr;
}
}  // namespace

UIMoleculeContainer::UIMoleculeContainer(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                                         UIEventProcessor* eventProcessor, UIServices* services,
                                         ListOfFeaturesRef features, ProductData* productData, int idBase)
    : IDataUpdater(*featureServices),
      m_definition(nullptr),
      m_dialog(nullptr),
      m_font(nullptr),
      m_boldFont(nullptr),
      m_featureServices(featureServices),
      m_stringGenerator(stringGenerator),
      m_eventProcessor(eventProcessor),
      m_services(services),
      m_productData(productData),
      m_width(0),
      m_height(0),
      m_toolTips(nullptr),
      m_themeEnabled(false),
      m_features(features),
      m_topMargin(0),
      m_bottomMargin(0),
      m_focusMolecule(nullptr),
      m_idAllocator(idBase) {}

UIMoleculeContainer::~UIMoleculeContainer() {
    // Columns go first, while the molecules they were given still exist, and the tooltips last,
    // since molecules hold that pointer. m_font is not deleted: it is the dialog's font or a stock
    // one.
    for (UIColumn* column : m_columns) delete column;
    for (UIMolecule* molecule : m_molecules) delete molecule;
    if (m_boldFont != nullptr) DeleteObject(m_boldFont);
    delete m_toolTips;
}

void UIMoleculeContainer::dump() const {
    for (const UIMolecule* molecule : m_molecules) molecule->dump();
}

int UIMoleculeContainer::getId() { return 0; }
std::pair<int, int> UIMoleculeContainer::getSize() { return {m_width, m_height}; }

void UIMoleculeContainer::setSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void UIMoleculeContainer::setMargins(int top, int bottom) {
    m_topMargin = top;
    m_bottomMargin = bottom;
}

bool UIMoleculeContainer::hasContent() {
    for (UIMolecule* molecule : m_molecules) {
        // Molecules that answer 2 are shown but do not count, so a container holding only those
        // has no content.
        if (molecule->getAvailability() == 1) return true;
    }
    return false;
}

void UIMoleculeContainer::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                            std::set<DialogId>& propertySheets) {
    for (UIMolecule* molecule : m_molecules) molecule->collectSettingIds(settings, dialogs, propertySheets);
}

bool UIMoleculeContainer::initDialog(const _UIWindowsMessage& message, int id) {
    // getId answers 0 here, so a container that does not override it accepts only id 0.
    if (id != getId()) return false;
    m_dialog = message.hwnd;
    delete m_toolTips;
    m_toolTips = new UIToolTips(m_dialog);
    m_themeEnabled = OperatingSystem().IsUiThemeEnabled();
    // Reads the font from m_dialog, so it follows that assignment, and it comes before the loop
    // because initialize takes both fonts.
    createFonts();
    for (UIMolecule* molecule : m_molecules) {
        molecule->setThemeEnabled(m_themeEnabled);
        molecule->setToolTips(m_toolTips);
        molecule->initialize(m_dialog, m_font, m_boldFont, m_toolTips);
    }
    dump();
    return true;
}

void UIMoleculeContainer::setFocus() {
    if (m_focusMolecule != nullptr) m_focusMolecule->setFocus();
}

UIMolecule* UIMoleculeContainer::createCustomMolecule(const _UIMoleculeInitStruct&) { return nullptr; }
UIControlIdAllocator* UIMoleculeContainer::getControlIdAllocator() { return &m_idAllocator; }

void UIMoleculeContainer::registerMolecules() {
    for (UIMolecule* molecule : m_molecules) molecule->registerForNotifications();
    // Focus is set only after every molecule has registered.
    setFocus();
}

void UIMoleculeContainer::unregisterMolecules() {
    for (UIMolecule* molecule : m_molecules) molecule->unregisterForNotifications();
}

void UIMoleculeContainer::savePageState() {
    for (UIMolecule* molecule : m_molecules) molecule->savePageState();
}

void UIMoleculeContainer::commitPendingInput() {
    for (UIMolecule* molecule : m_molecules) molecule->commitPendingInput();
}

const UIMoleculeFactoryRow* UIMoleculeContainer::findFactoryRow(int type) {
    if (type < kFirstType || type > kLastType || static_cast<std::size_t>(type) > kFactoryRowCount) return nullptr;
    const UIMoleculeFactoryRow& row = kFactoryRows[type - kFirstType];
    // The lookup relies on rows being in type order: type 5 reads index 4. Should that row carry
    // another code, the answer is null rather than the wrong class.
    return row.type == type ? &row : nullptr;
}

UIMoleculeCreator UIMoleculeContainer::replaceCreator(int type, UIMoleculeCreator creator) {
    // An unknown type throws. A null creator is accepted and makes createMolecule answer false for
    // that type. Keep the returned creator to put it back later, as the change outlasts the
    // container.
    UIMoleculeCreator* slot = CreatorSlot(type, findFactoryRow(type));
    if (slot == nullptr) ZLR_THROW(ExceptionInvalidArgument, u"no molecule type %d", type);
    UIMoleculeCreator previous = *slot;
    *slot = creator;
    return previous;
}

UIMolecule* UIMoleculeContainer::CreateCustom(const _UIMoleculeInitStruct& init, int) {
    // Goes through the virtual method, so the container's own class decides what a custom molecule
    // is. The argument is not used.
    return init.container->createCustomMolecule(init);
}

bool UIMoleculeContainer::createMolecule(UIMoleculeData* definition, UIColumn* column, IDataUpdater* dataUpdater) {
    // Filled by position, so the order must match the fields of the structure. The record is a
    // local: a molecule has to copy what it needs, as the base constructor does.
    const _UIMoleculeInitStruct init{definition,        getControlIdAllocator(), m_eventProcessor,   m_services,
                                     dataUpdater,       m_featureServices,       m_stringGenerator, m_productData,
                                     m_features,        this};
    const int type = definition->getType();
    const UIMoleculeFactoryRow* row = findFactoryRow(type);
    UIMoleculeCreator* creator = CreatorSlot(type, row);
    if (creator == nullptr || *creator == nullptr) return false;
    std::unique_ptr<UIMolecule> molecule((*creator)(init, row->argument));
    // On rejection the smart pointer deletes the molecule, before any list or column has seen it.
    if (!molecule || molecule->getAvailability() == 0) return false;
    // Ownership is released only after the list has taken the pointer, so a push_back that throws
    // still frees the molecule.
    m_molecules.push_back(molecule.get());
    UIMolecule* added = molecule.release();
    if (column != nullptr) column->addMolecule(added);
    // With several designated definitions, the last one created receives the focus.
    if (definition->isDesignated()) m_focusMolecule = added;
    return true;
}

void UIMoleculeContainer::buildColumns() {
    // setDefinition has to come first. Nothing is cleared here, so a second call would add another
    // set of columns and molecules.
    if (m_definition == nullptr) ZLR_THROW(ExceptionInvalidArgument, u"");
    for (UIColumnData* columnData : m_definition->getColumns()) {
        m_columns.push_back(new UIColumn(*columnData));
        UIColumn* column = m_columns.back();
        for (UIMoleculeData* moleculeData : columnData->getMolecules()) {
            // The result is ignored on purpose of the loop: a definition that yields no molecule
            // is skipped, and its column stays even if it ends up empty.
            createMolecule(moleculeData, column, this);
        }
    }
}

void UIMoleculeContainer::collectAllSettingIds(SetOfSettingIds& settings) {
    std::set<DialogId> dialogs;
    std::set<DialogId> propertySheets;
    // Fills the two local sets besides the settings; they decide below whether popups must be
    // expanded at all.
    collectSettingIds(settings, dialogs, propertySheets);
    if (m_definition != nullptr) {
        for (const auto& feature : m_definition->getFeatures()) {
            settings.InsertSetting(feature->getFeatureIdWithContext(m_features));
        }
    }
    if (!dialogs.empty() || !propertySheets.empty()) {
        // The dependent-popup collector is the popup launcher's, reached
        // through the event processor.
        if (m_eventProcessor == nullptr) {
            ZLR_THROW(ExceptionApplicationFailure,
                      u"The settings of the %u popup(s) the molecules open cannot be collected: there is no popup launcher",
                      static_cast<unsigned>(dialogs.size() + propertySheets.size()));
        }
        UIPopupLauncher::collectDependentSettings(settings, dialogs, propertySheets, *m_featureServices,
                                                  m_eventProcessor->getPopupLauncher(), m_features);
    }
    // Comes last so that it also removes wildcard settings added by the popups' expansion.
    settings.RemoveEachThatStartsWith(FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_ANY)));
}

void UIMoleculeContainer::createFonts() {
    m_font = reinterpret_cast<HFONT>(SendMessageW(m_dialog, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means the dialog uses the system font.
    if (m_font == nullptr) m_font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW description{};
    GetObjectW(m_font, sizeof description, &description);
    // Only the weight differs from the copied description, so the bold font keeps the dialog
    // font's face and size.
    description.lfWeight = FW_BOLD;
    // A repeated initialisation would otherwise leak the earlier bold font.
    if (m_boldFont != nullptr) DeleteObject(m_boldFont);
    m_boldFont = CreateFontIndirectW(&description);
}
