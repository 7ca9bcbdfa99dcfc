#include "uicomponent/paper/UIPaperMismatchMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace papermismatch {
constexpr int kSummaryKind = 10, kTextKind = 12;
// The first three are text resource ids. kSizeOnlyKind is not: it is the kind passed to the string
// generator.
constexpr int kMismatchHeading = 40288, kUnknownHeading = 11020, kBothDiffer = 40303, kSizeOnlyKind = 30;
// The offset lies inside the height: a child placed 35 below the top has 60 of the 95 left.
constexpr int kHeight = 95, kResolutionOffset = 35;
constexpr unsigned kOrderKey = 26017;

// A feature that cannot be read gives kAny_Unspecified, so callers treat unreadable and
// unspecified alike.
int OptionAt(FeatureServices& services, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!services.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
        return ValueIds::kAny_Unspecified;
    return value.GetValueEnum();
}

// Uses an empty context, so the path starts at the top of the feature tree. The member path()
// starts from the molecule's own context instead.
FeatureIdWithContext Top(const std::vector<int>& path) {
    return UIData::makePathFeatureContext(path, FeatureIdWithContext());
}

// Observers are registered for any settings instance, so this is where changes to other instances
// are dropped. One matching change in the bundle is enough, and a notification that is not a
// bundle counts as no change.
bool CarriesCurrentChange(const INotification& notification) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return false;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change != nullptr && change->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT) {
            return true;
        }
    }
    return false;
}
}  // namespace papermismatch

// ---- The common part ------------------------------------------------------------------

UIPaperMismatchMolecule::UIPaperMismatchMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_summary(nullptr) {
    // No override in a derived class could run during this constructor, so the call names this
    // class's version outright.
    UIPaperMismatchMolecule::readDefinition();
}

// The lines are created with new in initialize() and owned here. The entries of m_definitions
// belong to the molecule's definition and are not deleted.
UIPaperMismatchMolecule::~UIPaperMismatchMolecule() {
    for (UITextControl* text : m_texts) delete text;
}

// The order of the text controls fixes the line numbers that the refresh() methods use, so
// reordering them in the definition changes which message appears. Of several summary controls the
// first usable one is kept; without one, m_summary stays null and valueText() falls back to other
// sources.
void UIPaperMismatchMolecule::readDefinition() {
    m_definitions.clear();
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == papermismatch::kSummaryKind && m_summary == nullptr) {
            m_summary = dynamic_cast<const UISummaryControlData*>(control);
        } else if (control->getType() == papermismatch::kTextKind) {
            m_definitions.push_back(control);
        }
    }
    setSize(0, papermismatch::kHeight);
}

void UIPaperMismatchMolecule::dump() const {}

int UIPaperMismatchMolecule::getAvailability() {
    // Without children the answer is a fixed 2, and the composite base is not asked.
    return getChildren().empty() ? 2 : UICompositeMolecule::getAvailability();
}

FeatureIdWithContext UIPaperMismatchMolecule::path(const std::vector<int>& features) {
    return UIData::makePathFeatureContext(features, getFeatures());
}

// Shifts the existing lines by a distance instead of placing them anew, which keeps the heading
// and the lines below it in the same relation. Before initialize() there are no lines, and they
// are later created at the current m_x and m_y.
void UIPaperMismatchMolecule::moveLines(POINT offset) {
    if (offset.x == 0 && offset.y == 0) return;
    for (UITextControl* text : m_texts) text->UIControl::move(offset, false);
}

void UIPaperMismatchMolecule::setPosition(int x, int y) {
    // The distance needs the old m_x and m_y, so it is taken before the base call sets the new
    // position. Moving from (10, 20) to (10, 50) gives (0, 30), and every line goes down by 30.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    moveLines(offset);
}

void UIPaperMismatchMolecule::place(int x, int y, int columnWidth) {
    const POINT offset{x - m_x, y - m_y};
    // The column width goes to the base only; lines that already exist are just shifted. The width
    // a line gets is the one in force when initialize() runs.
    UIMolecule::place(x, y, columnWidth);
    moveLines(offset);
}

void UIPaperMismatchMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips*) {
    int id = m_idAllocator->allocateId(FeatureIds::kZdrvJob, FeatureIds::kZdrvDelayPrintAmPm, -1, -1);
    int below = m_y;
    for (size_t index = 0; index < m_definitions.size(); ++index) {
        const UIControlData& definition = *m_definitions[index];
        const int height = definition.getKindWord2();
        auto* text = new UITextControl(dialog, id++, *m_services, font, boldFont, POINT{m_x, index == 0 ? m_y : below},
                                       SIZE{m_columnWidth, height}, false, 0);
        text->boldText(definition.isBold());
        text->ITextControl::setText(definition.getLabel());
        if (index == 0) below = m_y + height + 1;
        m_texts.push_back(text);
    }
}

// One list serves both directions, so whatever is registered is also unregistered with the same
// feature, instance and key. No refresh() reads the alert status; a change there only triggers a
// new look at the trays.
void UIPaperMismatchMolecule::observe(bool on) {
    using FeatureIds::kMediaCol;
    const FeatureIdWithContext features[] = {
        path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}),
        path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}),
        path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}),
        papermismatch::Top({FeatureIds::kMediaCol, FeatureIds::kInputTray}),
        papermismatch::Top({FeatureIds::kAlertStatusCol})};
    for (const FeatureIdWithContext& feature : features) {
        if (on) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), feature,
                                                papermismatch::kOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), feature,
                                                  papermismatch::kOrderKey);
        }
    }
}

void UIPaperMismatchMolecule::registerForNotifications() {
    // Brings the lines up to date at once, since the observers report only later changes.
    refresh();
    observe(true);
}

void UIPaperMismatchMolecule::unregisterForNotifications() { observe(false); }

void UIPaperMismatchMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // Does not look at which feature changed: any change in the current settings recomputes the
    // whole message.
    if (papermismatch::CarriesCurrentChange(notification)) refresh();
}

// Tries three sources in turn: the summary table's entry for the feature, the generator's general
// text for the value, and the value's own display string. An empty text from the table counts as
// not found, so the next source is used.
CZString UIPaperMismatchMolecule::valueText(const FeatureIdWithContext& feature, int value) {
    const ListOfFeaturesRef features = getFeatures();
    if (m_summary != nullptr && m_stringGenerator != nullptr) {
        if (const UIFeatureObserverData* entry =
                m_summary->findFeature(feature.GetFeatureId().GetFeatureEnum(), features)) {
            const CZString text =
                m_stringGenerator->getValueString(features, entry, static_cast<DataModelIds::tagValueEnum>(value));
            if (!text.IsEmpty()) return text;
        }
    }
    if (m_stringGenerator != nullptr) return m_stringGenerator->valueText(static_cast<DataModelIds::tagValueEnum>(value));
    return ValueId(static_cast<DataModelIds::tagValueEnum>(value)).GetDisplayString();
}

// Joins the wanted parts with commas and ends with a space and the closing text, as in "A4, Plain"
// followed by the closing. A part whose value is unspecified is left out even when its flag is
// set, and the comma is added only after an earlier part.
CZString UIPaperMismatchMolecule::describePaper(bool size, bool type, bool colour, int sizeValue, int typeValue,
                                                int colourValue, const CZString& closing) {
    using ValueIds::kAny_Unspecified;
    CZString text;
    // Mixed sizes give no single size to name. The name comes from the page-size table rather than
    // from valueText().
    if (size && sizeValue != ValueIds::kAny_Unspecified && sizeValue != ValueIds::kZdrvMediaSizeOption_MixedSizes) {
        text += m_featureServices->GetMediaHandlerRef()
                    .GetPageSize(ValueId(static_cast<DataModelIds::tagValueEnum>(sizeValue)))
                    .GetDisplayString();
    }
    if (type && typeValue != ValueIds::kAny_Unspecified) {
        if (!text.IsEmpty()) text += u", ";
        text +=
            valueText(path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}), typeValue);
    }
    if (colour && colourValue != ValueIds::kAny_Unspecified) {
        if (!text.IsEmpty()) text += u", ";
        text += valueText(path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}), colourValue);
    }
    text += u" ";
    text += closing;
    return text;
}

// Size and type come from the effective collection, colour from the plain media collection. These
// are the same three paths that observe() watches in the molecule's context.
UIPaperMismatchMolecule::Paper UIPaperMismatchMolecule::jobPaper() {
    using FeatureIds::kMediaCol;
    return Paper{papermismatch::OptionAt(*m_featureServices, path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol,
                                                                   FeatureIds::kZdrvMediaSizeOption})),
                 papermismatch::OptionAt(*m_featureServices, path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol,
                                                                   FeatureIds::kMediaType})),
                 papermismatch::OptionAt(*m_featureServices, path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}))};
}

// Pairs each tray's name value with its paper. The name can be compared directly with the chosen
// input tray. Nothing is cached, so each call sees the present state, and a printer that lists no
// trays gives an empty result.
std::vector<std::pair<int, UIPaperMismatchMolecule::Paper>> UIPaperMismatchMolecule::trays() {
    using FeatureIds::kMediaCol;
    std::vector<std::pair<int, Paper>> found;
    ListOfValuesRef list = m_featureServices->GetListOfValues(papermismatch::Top({FeatureIds::kInputTraysCol}));
    const unsigned count = list.GetNumItems();
    for (unsigned index = 0; index < count; ++index) {
        const FeatureIdWithContext entry = list.GetListOfFeatures(index).GetFeatureIdWithContextRef();
        const auto at = [&](const std::vector<int>& member) {
            // Resolves the member relative to this tray's entry, so the same path reads a
            // different tray on each pass.
            return papermismatch::OptionAt(*m_featureServices, UIData::makePathFeatureContext(member, entry));
        };
        found.emplace_back(
            at({FeatureIds::kTrayName}),
            Paper{at({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}),
                  at({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}),
                  at({FeatureIds::kMediaCol, FeatureIds::kMediaColor})});
    }
    return found;
}

// Gives the label from the definition, not the line's present text. setLine() overwrites that
// text, so building on it would add the paper description again at every refresh.
CZString UIPaperMismatchMolecule::definitionText(size_t index) const {
    return index < m_definitions.size() ? m_definitions[index]->getLabel() : CZString();
}

// A line the definition does not provide is skipped, so a shorter definition needs no special
// handling in refresh().
void UIPaperMismatchMolecule::show(size_t index, bool shown) {
    if (UITextControl* text = getText(index)) text->UIControl::setShow(shown);
}

void UIPaperMismatchMolecule::setLine(size_t index, const CZString& text) {
    if (UITextControl* line = getText(index)) line->ITextControl::setText(text);
}

// ---- Any tray holds the paper ---------------------------------------------------------------

UIMolecule* UIOtPaperMismatchMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIOtPaperMismatchMolecule(init);
}

void UIOtPaperMismatchMolecule::refresh() {
    using ValueIds::kAny_Unspecified;
    const Paper job = jobPaper();
    // Mixed sizes, the system default type and the device default colour ask for nothing in
    // particular, so like unspecified values they are not compared.
    const bool size = job.size != ValueIds::kAny_Unspecified && job.size != ValueIds::kZdrvMediaSizeOption_MixedSizes;
    const bool type = job.type != ValueIds::kAny_Unspecified && job.type != ValueIds::kMediaType_SystemDefault;
    const bool colour =
        job.colour != ValueIds::kAny_Unspecified && job.colour != ValueIds::kMediaColor_DeviceDefaultColor;
    bool mismatch = true;
    for (const auto& tray : trays()) {
        const Paper& paper = tray.second;
        // One tray has to meet all requested values together. For an A4 blue job, a tray with A4
        // white and another with Letter blue still leave a mismatch. A tray value that is
        // unspecified does not satisfy a specific request.
        if ((!size || paper.size == job.size) && (!type || paper.type == job.type) &&
            (!colour || paper.colour == job.colour)) {
            mismatch = false;
            break;
        }
    }
    // The text is set before the line is shown, so an outdated description does not appear.
    // Without a mismatch the old text stays, but hidden.
    if (mismatch) setLine(1, describePaper(true, true, true, job.size, job.type, job.colour, definitionText(1)));
    show(0, mismatch);
    show(1, mismatch);
}

// ---- The chosen tray holds the paper --------------------------------------------------------

UIVnNoPushPaperMismatchMolecule::UIVnNoPushPaperMismatchMolecule(const _UIMoleculeInitStruct& init)
    : UIPaperMismatchMolecule(init), m_resolution(nullptr) {
    // The first child is taken as the resolution part. It may be absent, so every use checks for
    // null.
    if (!getChildren().empty()) m_resolution = getChildren().front();
}

UIMolecule* UIVnNoPushPaperMismatchMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIVnNoPushPaperMismatchMolecule(init);
}

void UIVnNoPushPaperMismatchMolecule::setPosition(int x, int y) {
    UIPaperMismatchMolecule::setPosition(x, y);
    // The common part moves only its own text lines, so the child has to be placed here: at y 100
    // it goes to 135.
    if (m_resolution != nullptr) m_resolution->setPosition(x, y + papermismatch::kResolutionOffset);
}

void UIVnNoPushPaperMismatchMolecule::place(int x, int y, int columnWidth) {
    UIPaperMismatchMolecule::place(x, y, columnWidth);
    if (m_resolution != nullptr) placeChild(*m_resolution, x, y + papermismatch::kResolutionOffset, columnWidth);
}

void UIVnNoPushPaperMismatchMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UIPaperMismatchMolecule::initialize(dialog, font, boldFont, toolTips);
    // The common initialize() creates the text lines and does not pass the call on to the
    // composite base, so that base is called here for the children.
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
}

void UIVnNoPushPaperMismatchMolecule::registerForNotifications() {
    UIPaperMismatchMolecule::registerForNotifications();
    if (m_resolution != nullptr) m_resolution->registerForNotifications();
    // Refreshes again after the child has registered, so that this class has the last word on
    // whether the child is shown.
    refresh();
}

void UIVnNoPushPaperMismatchMolecule::unregisterForNotifications() {
    UIPaperMismatchMolecule::unregisterForNotifications();
    if (m_resolution != nullptr) m_resolution->unregisterForNotifications();
}

void UIVnNoPushPaperMismatchMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    // The child goes first, so the refresh that may follow decides its visibility last.
    if (m_resolution != nullptr) m_resolution->ProcessNotification(notification, priority);
    UIPaperMismatchMolecule::ProcessNotification(notification, priority);
}

void UIVnNoPushPaperMismatchMolecule::refresh() {
    using ValueIds::kAny_Unspecified;
    bool shown = false;
    bool typeOnly = false;
    const Paper job = jobPaper();
    const int tray = papermismatch::OptionAt(*m_featureServices,
                                             papermismatch::Top({FeatureIds::kMediaCol, FeatureIds::kInputTray}));
    const bool anySize =
        job.size == ValueIds::kAny_Unspecified || job.size == ValueIds::kZdrvMediaSizeOption_MixedSizes;
    const bool anyType = job.type == ValueIds::kAny_Unspecified;
    // With automatic choice any tray that fits will do. A tray with an unspecified size or type
    // does not fit a specific request, and the unknown message is not used in this branch.
    // typeOnly stays false, so the child stays hidden.
    if (tray == ValueIds::kMedia_Automatic) {
        bool found = false;
        for (const auto& entry : trays()) {
            if ((anySize || entry.second.size == job.size) && (anyType || entry.second.type == job.type)) {
                found = true;
                break;
            }
        }
        if (!found) {
            shown = true;
            setLine(
                3, describePaper(true, true, false, job.size, job.type, ValueIds::kAny_Unspecified, definitionText(3)));
            show(3, true);
            show(1, false);
            show(2, false);
            setLine(0, TextResourceLoader::LoadStringW(papermismatch::kMismatchHeading));
        }
    } else {
        for (const auto& entry : trays()) {
            // If no entry carries the chosen tray's name, the loop ends with shown still false and
            // no warning appears.
            if (entry.first != tray) continue;
            bool unknown = false, sizeMismatch = false, typeMismatch = false;
            if (!anySize) {
                // An unspecified tray value is neither a match nor a mismatch; it marks the tray's
                // paper as unknown.
                if (entry.second.size == ValueIds::kAny_Unspecified) {
                    unknown = true;
                } else {
                    sizeMismatch = entry.second.size != job.size;
                }
            }
            if (!anyType) {
                if (entry.second.type == ValueIds::kAny_Unspecified) {
                    unknown = true;
                } else {
                    typeMismatch = entry.second.type != job.type;
                }
            }
            typeOnly = typeMismatch && !sizeMismatch && !unknown;
            if (!unknown && !sizeMismatch && !typeMismatch) break;
            shown = true;
            if (unknown) {
                show(2, true);
                show(1, false);
                show(3, false);
                setLine(0, TextResourceLoader::LoadStringW(papermismatch::kUnknownHeading));
            } else if (typeOnly) {
                setLine(1, describePaper(true, true, false, job.size, job.type, ValueIds::kAny_Unspecified,
                                         definitionText(1)));
                show(1, true);
                show(2, false);
                show(3, false);
                setLine(0, TextResourceLoader::LoadStringW(papermismatch::kMismatchHeading));
            } else {
                // Reached only with a size mismatch. If the type differs too, a fixed text closes
                // the line; otherwise the generator supplies it, or it stays empty when there is
                // no generator.
                const CZString closing =
                    typeMismatch ? TextResourceLoader::LoadStringW(papermismatch::kBothDiffer)
                    : m_stringGenerator != nullptr
                        ? m_stringGenerator->generateString(getFeatures(), CZString(), papermismatch::kSizeOnlyKind, 0)
                        : CZString();
                setLine(3, describePaper(true, true, false, job.size, job.type, ValueIds::kAny_Unspecified, closing));
                show(3, true);
                show(1, false);
                show(2, false);
                setLine(0, TextResourceLoader::LoadStringW(papermismatch::kMismatchHeading));
            }
            break;
        }
    }
    // The branches above touch the lines only when there is something to report, so lines left
    // from an earlier warning have to be hidden here.
    show(0, shown);
    if (!shown) {
        show(1, false);
        show(2, false);
        show(3, false);
    }
    // The child appears only when the type is the sole difference in a specifically chosen tray.
    if (m_resolution != nullptr) m_resolution->setShow(typeOnly);
}
