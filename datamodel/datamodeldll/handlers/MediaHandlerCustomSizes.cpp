// MediaHandler: the custom-size dialog's events. A saved size is a page-size
// entry of kind 25003, a supported size of the job and a key in the user's
// "PrinterDriver" registry area, from which the dictionary loads it again.
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "environment/User.h"
#include "utilities/ground/ThrowSupport.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const WCHAR kApplicationName[] = u"PrinterDriver";
const WCHAR kCustomPaperSizesKey[] = u"Zelor Custom Paper Sizes";
const WCHAR kCustomFormIdsKey[] = u"Generated Custom Form Ids";
const double kRoundDown = 0.499999;

// A size named Label gets the key "Zelor Custom Paper Sizes\Label", so each saved size has a
// subkey of its own.
CZString SizeKey(const CZString& name) { return CZString(kCustomPaperSizesKey) + u"\\" + name; }

// Gives the unit in which the registry holds a side: 210 mm becomes 210000.
LONG Thousandths(const Dimension& d) {
    return d.GetValue(Dimension::THOUSANDTHS_OF_MILLIMETERS).GetIntValue(kRoundDown);
}

// A name becomes a registry key below the sizes key: one holding a
// backslash would name a nested key, an empty one the sizes key itself.
bool IsUsableSizeName(const CZString& name) {
    if (name.IsEmpty()) return false;
    for (const WCHAR* c = name.c_str(); *c; ++c)
        if (*c == u'\\') return false;
    return true;
}

[[noreturn]] void ThrowNotACustomSize() {
    throw ZelorExceptionSupport::Build(u"ExceptionNotAZlrCustomSize", &GetExceptionNotAZlrCustomSize, __FILE__,
                                       __LINE__, "void MediaHandler::ProcessNotification()", true, CZString());
}

}  // namespace

// Works in two stages. The first settles which size the event is about, as the value v and its
// dictionary entry; the switch then fills the dialog's fields, saves them as a size, or deletes
// the size. The feature carried by the event is the size option the dialog was opened for, and a
// save ends by selecting the new value there.
void MediaHandler::ProcessCustomSizeEvent(const EventWithFeatureNotification& event) {
    const EventEnum which = event.GetEventId().GetEventEnum();
    const FeatureIdWithContext& f = event.GetFeatureIdWithContext();
    FeatureServices& current = Current();
    const ValueId working = V(u"zdrv-media-size-option", u"ZelorCustom");
    const ValueId mixed = V(u"zdrv-media-size-option", u"Mixed_Sizes");
    ValueId v = OptionOf(current, f);
    // ZelorCustom is the working size from which a new one starts. It also stands in when the
    // option holds no single size, because an unspecified or mixed value gives nothing to edit.
    if (which == EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT || v == Unspecified() || v == mixed) v = working;
    PageSizeDictionary& dictionary = *GetPageSizeDictionary();
    const PageSizeDictionaryEntry* entry = &dictionary.GetPageSizeEntryRef(v);
    // PST_STANDARD_MADE_CUSTOM passes here and can be edited, but the delete case below asks for
    // PST_CUSTOM and refuses it.
    if (entry->GetType() != PST_CUSTOM && entry->GetType() != PST_STANDARD_MADE_CUSTOM && v != working) {
        // A standard size is never edited in place.
        v = working;
        entry = &dictionary.GetPageSizeEntryRef(v);
    }
    const FeatureIdWithContext nameFeature = P({u"zdrv-media-size-custom-name"});
    const FeatureIdWithContext widthFeature = P({u"zdrv-media-size-custom-width"});
    const FeatureIdWithContext lengthFeature = P({u"zdrv-media-size-custom-length"});
    const FeatureIdWithContext unitsFeature = P({u"zdrv-media-size-custom-units"});
    const FeatureIdWithContext jobSizes = P({u"media-col", u"zdrv-media-size-option"});
    const FeatureId sizeOption = F(u"zdrv-media-size-option");
    User user(kApplicationName);

    switch (which) {
        case EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT:
        case EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT: {
            // The working size has no saved name to show, so the dialog gets a default one; a
            // saved size shows the name it was stored under.
            const CZString name = v == working ? GetDefaultCustomPaperSizeName() : entry->GetOverrideDisplayString();
            MassSetScope massSet(current);
            current.GetStringFeature(nameFeature).SetValue(name);
            current.GetDimensionFeature(widthFeature).SetValue(entry->GetWidth());
            current.GetDimensionFeature(lengthFeature).SetValue(entry->GetLength());
            SetOption(current, unitsFeature, entry->GetDisplayUnits());
            return;
        }
        case EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW:
        case EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED: {
            const bool modified = which == EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED;
            CZString name;
            current.GetStringFeature(nameFeature).GetValue(name, FeatureRef::UFAE_NO_ASSERT);
            // The check stands before the first write, so a refused name leaves the settings, the
            // dictionary and the registry as they were.
            if (!IsUsableSizeName(name)) {
                ZLR_THROW(ExceptionInvalidFormName, u"\"%s\" cannot name a custom size", name.c_str());
            }
            const CZString keyword = PageSizeDictionary::CreateCustomSizeValueString(name);
            ValueId value;
            // An existing value id is reused before a new one is created. Saving under the entry's
            // own name keeps its value, saving under a name used before finds that value again,
            // and only an unknown keyword creates one.
            if (entry->GetValueId().GetValueName().Compare(keyword) == 0)
                value = entry->GetValueId();
            else if (ValueId::DoesValueIdExist(sizeOption, keyword))
                value = ValueId(sizeOption, keyword);
            else
                value = ValueId::CreateNewValue(sizeOption, keyword, VALUE_ANY);
            Dimension width, length;
            current.GetDimensionFeature(widthFeature).GetValue(width, FeatureRef::UFAE_NO_ASSERT);
            current.GetDimensionFeature(lengthFeature).GetValue(length, FeatureRef::UFAE_NO_ASSERT);
            const ValueId units = OptionOf(current, unitsFeature);
            // Copied here because entry refers to the dictionary, where ReplaceEntry may exchange
            // it below. From there on the code works with this copy, with v and with stored.
            const CZString oldName = entry->GetOverrideDisplayString();

            MassSetScope massSet(current);
            if (modified) user.DeleteUserDataInRegistry(kCustomFormIdsKey, oldName, false);
            user.DeleteUserDataInRegistry(kCustomFormIdsKey, name, false);
            const Dimension& margin = dictionary.GetInitialMarginValue();
            const PageSizeDictionaryEntry made(value, width, length, units, name,
                                               PageSizeDictionary::GetCustomSizeMsId(name), CZString(), margin, margin,
                                               margin, margin, PST_CUSTOM, CZString(), CZString(), false, false);
            // The value may already have an entry, when a size is saved again under its own name
            // or under a name used before; it is then replaced, so one value does not get two
            // entries.
            const PageSizeDictionaryEntry& stored =
                dictionary.Exists(value) ? dictionary.ReplaceEntry(dictionary.GetPageSizeEntryRef(value), made)
                                         : dictionary.AddNewEntry(made);

            ICapabilitiesIntegrator& caps = SizeCapabilities();
            // The old value is removed before the new one is added. When the name is unchanged
            // both are the same value, and the other order would take away the size just saved.
            // The working size stays supported, since the next new size starts from it.
            if (modified && v != working) caps.RemoveSupportedValues(jobSizes, {v});
            caps.SetSupportedValues(jobSizes, {value}, true);
            if (modified) {
                std::vector<FeatureIdWithContext> contexts;
                current.GetAllContextsForFeature(sizeOption, contexts);
                for (const FeatureIdWithContext& context : contexts) {
                    const FeatureIdWithContext option = Under(context, {u"zdrv-media-size-option"});
                    // Only the places that still hold the edited size follow it to its new value,
                    // units and sides; those with another size keep theirs.
                    if (OptionOf(current, option) != v) continue;
                    SetOption(current, option, value);
                    SetOption(current, Under(context, {u"zdrv-media-size-units"}), stored.GetDisplayUnits());
                    current.GetDimensionFeature(Under(context, {u"media-size", u"x-dimension"}))
                        .SetValue(stored.GetWidth());
                    current.GetDimensionFeature(Under(context, {u"media-size", u"y-dimension"}))
                        .SetValue(stored.GetLength());
                }
                // The old key goes before the new one is written. With an unchanged name the two
                // are the same key, and deleting it afterwards would lose the values just stored.
                user.DeleteUserKeyInRegistry(SizeKey(oldName), false);
            }
            const CZString key = SizeKey(name);
            // The sides are stored in one unit whatever the dialog showed, and IsMetricUnits keeps
            // the display unit apart. A width of 8.5 inches is 215.9 mm and is stored as 215900.
            user.StoreUserDataLongInRegistry(key, u"WidthInThousandthsOfAMillimeter", false,
                                             Thousandths(stored.GetWidth()), false);
            user.StoreUserDataLongInRegistry(key, u"LengthInThousandthsOfAMillimeter", false,
                                             Thousandths(stored.GetLength()), false);
            user.StoreUserDataBooleanInRegistry(key, u"IsMetricUnits", false,
                                                stored.GetDisplayUnits().GetValueEnum() ==
                                                    PageSizeDictionaryEntry::kMillimeters,
                                                false);
            SetOption(current, f, value);
            return;
        }
        case EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE: {
            // A standard size was exchanged for the working entry above, so this test sees the
            // type of that entry.
            if (entry->GetType() != PST_CUSTOM) ThrowNotACustomSize();
            const CZString name = entry->GetOverrideDisplayString();
            MassSetScope massSet(current);
            std::vector<FeatureIdWithContext> contexts;
            current.GetAllContextsForFeature(sizeOption, contexts);
            // The places that use the size go back to their default first; only then does the size
            // leave the supported values, so no such place is left holding a value that is no
            // longer supported.
            for (const FeatureIdWithContext& context : contexts) {
                OptionFeatureRef option = current.GetOptionFeature(Under(context, {u"zdrv-media-size-option"}));
                ValueId value;
                if (!option.GetValue(value, FeatureRef::UFAE_NO_ASSERT) || value != v) continue;
                option.SetValue(option.GetDefaultValue(), true, false);
            }
            SizeCapabilities().RemoveSupportedValues(jobSizes, {v});
            // The entry is not taken out of the dictionary but replaced by a copy marked for
            // deletion. The name was copied above, so the registry clean-up does not read the
            // replaced entry.
            PageSizeDictionaryEntry flagged(*entry);
            flagged.SetFlagForDeletion(true);
            dictionary.ReplaceEntry(*entry, flagged);
            user.DeleteUserKeyInRegistry(SizeKey(name), false);
            user.DeleteUserDataInRegistry(kCustomFormIdsKey, name, false);
            return;
        }
        default:
            return;
    }
}
