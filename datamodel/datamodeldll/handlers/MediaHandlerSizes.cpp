// MediaHandler: the size services (custom sizes, scaling, ranges) and the
// page-size change processing that keeps the four descriptions of a page
// size in agreement.
#include <algorithm>

#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "platform/gdi/WinGdi.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

// The one rounding argument for this file: Hundredths, Micrometres and NearInTenths all pass it,
// so the numbers they yield stay comparable with one another.
const double kRoundDown = 0.499999;

// Range checks compare these whole numbers, so two dimensions that differ by less than the unit
// can count as equal.
int Hundredths(const Dimension& d) {
    return d.GetValue(Dimension::HUNDREDTHS_OF_INCHES).GetIntValue(kRoundDown);
}

// The finer unit serves CalculateAutoScale, where a ratio of two lengths would lose precision in
// hundredths of an inch.
int Micrometres(const Dimension& d) {
    return d.GetValue(Dimension::THOUSANDTHS_OF_MILLIMETERS).GetIntValue(kRoundDown);
}

// The coarser comparison that gives Fits and Snap their tolerance around a bound.
bool NearInTenths(const Dimension& a, const Dimension& b) {
    return Dimension::IsEquivalent(a, b, Dimension::TENTHS_OF_INCHES, 0, kRoundDown);
}

// True for the two values that name no single size, for which callers have no width or length to
// work with.
bool IsMixedOrUnspecified(const ValueId& size) {
    return size == Unspecified() || size == V(u"zdrv-media-size-option", u"Mixed_Sizes");
}

// The bounds of one axis as the capabilities report them; IsCustomSizeValid holds one for x and
// one for y.
struct Range {
    Dimension min;
    Dimension max;
};

// Whether value lies in the range in whole hundredths, or near a bound.
bool Fits(Dimension& value, const Range& range) {
    // The comparisons in hundredths are strict, so a value that sits on a bound passes only
    // through the near test. With a range of 300 to 850, a value of 600 passes both sides without
    // it.
    const int v = Hundredths(value);
    const bool nearMin = NearInTenths(value, range.min);
    const bool nearMax = NearInTenths(value, range.max);
    return (Hundredths(range.min) < v || nearMin) && (v < Hundredths(range.max) || nearMax);
}

// A value near a bound and outside the range takes the bound.
void Snap(Dimension& value, const Range& range) {
    // A value inside the range is kept even when it is near a bound. One far outside is not moved
    // either, so Fits has to reject it first.
    if (NearInTenths(value, range.min) && value < range.min) value = range.min;
    if (NearInTenths(value, range.max) && value > range.max) value = range.max;
}

}  // namespace

// More than a query: on success the width and length, pulled to the bounds where needed, are
// written back to the settings. On failure nothing is written.
bool MediaHandler::IsCustomSizeValid() {
    FeatureServices& current = Current();
    DimensionFeatureRef widthRef = current.GetDimensionFeature(P({u"zdrv-media-size-custom-width"}));
    DimensionFeatureRef lengthRef = current.GetDimensionFeature(P({u"zdrv-media-size-custom-length"}));
    Dimension w;
    Dimension l;
    widthRef.GetValue(w, FeatureRef::UFAE_NO_ASSERT);
    lengthRef.GetValue(l, FeatureRef::UFAE_NO_ASSERT);
    Range x;
    Range y;
    Capabilities().GetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), x.min, x.max);
    Capabilities().GetDimensionRange(P({u"media-col", u"media-size", u"y-dimension"}), y.min, y.max);
    // These point at the ranges that accepted the size, so that Snap later uses the same pairing
    // as the successful test.
    const Range* widthRange = &x;
    const Range* lengthRange = &y;
    // The size is tried as given, then turned. With x from 300 to 1200 and y from 500 to 1800, a
    // size of 1700 by 1100 fails as given, because 1700 exceeds 1200, but passes turned.
    if (!(Fits(w, x) && Fits(l, y))) {
        if (!(Fits(w, y) && Fits(l, x))) return false;
        widthRange = &y;
        lengthRange = &x;
    }
    // Fits also accepts values slightly outside a bound; without this step such a value would be
    // stored beyond what the range allows.
    Snap(w, *widthRange);
    Snap(l, *lengthRange);
    // Width and length keep their roles even when the turned pairing matched; the two are not
    // exchanged.
    widthRef.SetValue(w);
    lengthRef.SetValue(l);
    return true;
}

// The name is turned into the option value a custom size of that name would have, and that value
// is looked up in the dictionary.
bool MediaHandler::DoesCustomSizeNameAlreadyExist(CZString name) {
    const ValueId value = Capabilities().GetValueIdForStringValue(
        F(u"zdrv-media-size-option"), PageSizeDictionary::CreateCustomSizeValueString(name));
    PageSizeDictionary* dictionary = GetPageSizeDictionary();
    // Without a dictionary no name counts as taken. Exists comes first, so the entry is fetched
    // only for a value the dictionary holds.
    if (!dictionary || !dictionary->Exists(value)) return false;
    // An entry waiting for deletion no longer holds its name, so the name can be used again.
    return !dictionary->GetPageSizeEntryRef(value).IsFlaggedForDeletion();
}

// Finds the lowest free number after the localized base text: with numbers 1 and 3 in use, the
// answer carries 2.
CZString MediaHandler::GetDefaultCustomPaperSizeName() {
    PageSizeDictionary* dictionary = GetPageSizeDictionary();
    // Stays empty without a dictionary, in which case the first candidate is returned.
    PageSizeDictionary::EntryRefs customs;
    if (dictionary) customs = dictionary->GetPageSizeEntryRefs(PST_CUSTOM);
    const CZString base = m_strings.LoadStringW(34603);
    // The loop needs no limit: an entry can block one candidate at most, so with five custom sizes
    // a free name turns up by the sixth pass.
    for (unsigned n = 1;; ++n) {
        CZString candidate;
        candidate.Format(u"%s %u", base.c_str(), n);
        bool taken = false;
        // Entries flagged for deletion are passed over, the same rule as in
        // DoesCustomSizeNameAlreadyExist. The comparison is with the displayed name, not the
        // option value.
        for (const PageSizeDictionaryEntry* entry : customs)
            if (!entry->IsFlaggedForDeletion() && entry->GetOverrideDisplayString().Compare(candidate) == 0) {
                taken = true;
                break;
            }
        if (!taken) return candidate;
    }
}

// The dictionary's custom entry is the source here; its width, length and units are copied to the
// default settings and to the current ones.
void MediaHandler::DefaultCustomSizeUnitsChanged(const ValueId& units) {
    PageSizeDictionary* dictionary = HostDictionary();
    if (!dictionary) return;
    // Has to come before the entry is read: the entry below is a copy and would not show a later
    // change.
    dictionary->DefaultCustomSizeUnitsChanged(units);
    const PageSizeDictionaryEntry entry =
        dictionary->GetPageSizeEntryRef(V(u"zdrv-media-size-option", u"ZelorCustom"));
    // One writer for both stores, so that defaults and current settings receive the same three
    // values.
    auto write = [&entry](auto& width, auto& length, auto& unitsRef) {
        width.SetValue(entry.GetWidth());
        length.SetValue(entry.GetLength());
        unitsRef.SetValue(entry.GetDisplayUnits(), true, false);
    };
    const FeatureIdWithContext w = P({u"zdrv-media-size-custom-width"});
    const FeatureIdWithContext l = P({u"zdrv-media-size-custom-length"});
    const FeatureIdWithContext u = P({u"zdrv-media-size-custom-units"});
    // The two stores are independent: a missing one is skipped and the other is still written.
    if (m_pSourceData) {
        ListOfFeaturesRef defaults = m_pSourceData->GetDefaultSettings();
        DimensionFeatureRef width = defaults.GetDimensionFeature(w);
        DimensionFeatureRef length = defaults.GetDimensionFeature(l);
        OptionFeatureRef unitsRef = defaults.GetOptionFeature(u);
        write(width, length, unitsRef);
    }
    if (m_pCurrent) {
        DimensionFeatureRef width = m_pCurrent->GetDimensionFeature(w);
        DimensionFeatureRef length = m_pCurrent->GetDimensionFeature(l);
        OptionFeatureRef unitsRef = m_pCurrent->GetOptionFeature(u);
        write(width, length, unitsRef);
    }
}

// Gives the percentage at which the application's page fits on the output page. A result of 100
// also stands for cases where no scale can be worked out.
int MediaHandler::CalculateAutoScale() const {
    FeatureServices& current = Current();
    const ValueId output = OptionOf(current, P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}));
    const ValueId application =
        OptionOf(current, P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}));
    const ValueId mixed = V(u"zdrv-media-size-option", u"Mixed_Sizes");
    if (output == mixed || output == Unspecified() || application == mixed) return 100;
    // Without the host's sizes there is nothing to fit.
    PageSizeDictionary* dictionary = HostDictionary();
    if (!dictionary) return 100;
    const PageSizeDictionaryEntry& o = dictionary->GetPageSizeEntryRef(output);
    const PageSizeDictionaryEntry& a = dictionary->GetPageSizeEntryRef(application);
    // All four lengths are in the same unit, so their ratios need no conversion.
    const int ow = Micrometres(o.GetWidth());
    const int ol = Micrometres(o.GetLength());
    const int aw = Micrometres(a.GetWidth());
    const int al = Micrometres(a.GetLength());
    // A size without extent has no scale (MulDiv would answer -1).
    if (ow <= 0 || ol <= 0 || aw <= 0 || al <= 0) return 100;
    // The smaller ratio governs, since the page has to fit on both axes. For an application page
    // of 215900 by 279400 on an output of 139700 by 215900 the ratios are 65 and 77, and the
    // result is 65. An output larger than the application's page gives more than 100.
    return std::min(MulDiv(ow, 100, aw), MulDiv(ol, 100, al));
}

void MediaHandler::UpdateScaleToValue(const FeatureIdWithContext&) const {
    FeatureServices& current = Current();
    // In any other fit mode the stored percentage is left alone, so a value set there is not
    // overwritten.
    if (OptionOf(current, P({u"zdrv-fit-force-to-page"})) != V(u"zdrv-fit-force-to-page", u"auto-scale")) return;
    const ValueId output = OptionOf(current, P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}));
    const ValueId application =
        OptionOf(current, P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}));
    // Leaves the stored percentage as it is; going on would overwrite it with the neutral 100 of
    // CalculateAutoScale for mixed sizes.
    if (IsMixedOrUnspecified(output) || IsMixedOrUnspecified(application)) return;
    current.GetIntegerFeature(P({u"zdrv-scaling-fit-to"})).SetValue(CalculateAutoScale());
}

void MediaHandler::ResetOutputSizeToMatchApplicationSize() {
    if (!m_pCurrent) return;
    const ValueId application =
        OptionOf(*m_pCurrent, P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}));
    SetOption(*m_pCurrent, P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}), application);
    // The output size now comes from the application, so the setting that honours the last output
    // size is turned off along with it.
    SetOption(*m_pCurrent, P({u"zdrv-honor-output-size"}),
              V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
}

// Answers whether the paper can be fed in either orientation, judged by its dimensions, except for
// envelopes.
bool MediaHandler::IsMediaSizeInRange(const ValueId& size) {
    if (IsMixedOrUnspecified(size)) return true;
    const PageSize page = GetPageSize(size);
    // Envelopes are judged by the list of supported values, whatever their dimensions. If the
    // option has no capability, the answer is false.
    if (page.GetType() == PST_ENVELOPE) {
        const std::unique_ptr<const OptionCapability> sizes =
            Current().GetOptionFeature(P({u"media-col", u"zdrv-media-size-option"})).GetOptionCapabilities();
        return sizes && sizes->ValueIsSupported(size);
    }
    Dimension minX, maxX, minY, maxY;
    Capabilities().GetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), minX, maxX);
    Capabilities().GetDimensionRange(P({u"media-col", u"media-size", u"y-dimension"}), minY, maxY);
    const int w = Hundredths(page.GetWidth());
    const int l = Hundredths(page.GetLength());
    const int x0 = Hundredths(minX), x1 = Hundredths(maxX), y0 = Hundredths(minY), y1 = Hundredths(maxY);
    // Bounds are inclusive and have no near tolerance, unlike in Fits. Only a page that fails both
    // ways is out: with x up to 1200 and y up to 1800, a page of 1300 by 1300 fails straight on
    // its width and turned on its length.
    const bool straightFails = w < x0 || w > x1 || l < y0 || l > y1;
    const bool turnedFails = w < y0 || w > y1 || l < x0 || l > x1;
    return !(straightFails && turnedFails);
}

// Page-size change processing.

void MediaHandler::ProcessPageSizeChange(const FeatureIdWithContext* changed, const FeatureIdWithContext* mediaSize,
                                         const FeatureIdWithContext* sizeOption, const FeatureIdWithContext* msId,
                                         const FeatureIdWithContext* msFormName) {
    // The sizes are the host's: without it no description can be found.
    if (!mediaSize || !sizeOption || !m_pHost) return;
    // The pointers are compared, not the paths, so the caller must pass as changed the very
    // pointer it passes for one of the four. The null tests keep a null changed from matching an
    // optional path that is absent.
    if (changed != mediaSize && changed != sizeOption && (changed != msId || !msId) &&
        (changed != msFormName || !msFormName))
        return;
    FeatureServices& current = Current();
    // Held from the first read, so that a failure of the host or the store
    // on any path ends the hold too.
    MassSetScope massSet(current);
    const ValueId mixed = V(u"zdrv-media-size-option", u"Mixed_Sizes");
    const ValueId custom = V(u"zdrv-media-size-option", u"ZelorCustom");

    ValueId s;
    // All four descriptions are read before anything is written, because the changed one selects
    // the page and the old values of the others help to choose between several matches.
    const bool sRead = ReadOption(current, *sizeOption, s);
    Dimension w;
    Dimension l;
    const FeatureIdWithContext xPath = Under(*mediaSize, {u"x-dimension"});
    const FeatureIdWithContext yPath = Under(*mediaSize, {u"y-dimension"});
    // The dimensions count as one description: the collection and both axes must be specified and
    // both reads must succeed.
    const bool dimsUsable = current.GetFeature(*mediaSize)->IsSpecified() &&
                            current.GetFeature(xPath)->IsSpecified() && current.GetFeature(yPath)->IsSpecified() &&
                            current.GetDimensionFeature(xPath).GetValue(w, FeatureRef::UFAE_NO_ASSERT) &&
                            current.GetDimensionFeature(yPath).GetValue(l, FeatureRef::UFAE_NO_ASSERT);
    int n = 0;
    bool nRead = false;
    // nRead can be true only when msId is not null, so later code tests nRead alone before it
    // dereferences the path. The same holds for fRead and msFormName.
    if (msId) nRead = current.GetIntegerFeature(*msId).GetValue(n, FeatureRef::UFAE_NO_ASSERT);
    CZString formName;
    bool fRead = false;
    if (msFormName) fRead = current.GetStringFeature(*msFormName).GetValue(formName, FeatureRef::UFAE_NO_ASSERT);

    // Clearing the descriptions that were read.
    auto clearRead = [&]() {
        if (dimsUsable) SetSpecified(current, *mediaSize, false);
        if (nRead) SetSpecified(current, *msId, false);
        if (fRead) SetSpecified(current, *msFormName, false);
    };
    auto clear = [&]() { clearRead(); };
    // The changed description cannot be read: the size option gives way too.
    auto incomplete = [&]() {
        // Mixed already stands for no single size and is kept.
        if (sRead && s != mixed) {
            const std::unique_ptr<const OptionCapability> capability =
                current.GetOptionFeature(*sizeOption).GetOptionCapabilities();
            // A required option cannot go without a value, so it falls back to mixed; an optional
            // one, or one without a capability, becomes unspecified.
            if (capability && capability->IsRequired())
                SetOption(current, *sizeOption, mixed);
            else
                SetSpecified(current, *sizeOption, false);
        }
        clearRead();
    };

    std::vector<PageSize> candidates;
    // The size option is the source when it changed, and also whenever it holds the custom size.
    // In that case a change of dimensions, id or form name is overwritten with the values of the
    // custom page.
    if (changed == sizeOption || (sRead && s == custom)) {
        if (!sRead) return clear();
        // Mixed names no single page, so the other descriptions are withdrawn while the option
        // itself stays.
        if (s == mixed) return clear();
        candidates.push_back(GetPageSize(s));
    } else if (changed == mediaSize) {
        if (!dimsUsable) return incomplete();
        candidates = GetPageSizes(w, l, true, true);
    } else if (changed == msId) {
        if (!nRead) return incomplete();
        candidates = GetPageSizes(n);
    } else {
        if (!fRead) return incomplete();
        candidates = GetPageSizes(formName);
    }

    // A filter for ties that never empties the list. If two of three candidates match, those two
    // remain; if the next test then matches neither, both still remain.
    auto narrow = [&candidates](auto&& matches) {
        if (candidates.size() < 2) return;
        std::vector<PageSize> kept;
        for (const PageSize& candidate : candidates)
            if (matches(candidate)) kept.push_back(candidate);
        if (!kept.empty()) candidates.swap(kept);
    };
    if (sRead && candidates.size() >= 2) {
        for (const PageSize& candidate : candidates)
            if (candidate.GetValueId() == s) {
                candidates.assign(1, candidate);
                break;
            }
    }
    // The order sets the weight: dimensions first, then id, then form name, each choosing among
    // what the one before it left.
    if (dimsUsable) narrow([&](const PageSize& p) { return p.GetWidth() == w && p.GetLength() == l; });
    if (nRead) narrow([&](const PageSize& p) { return p.GetMsId() == n; });
    if (fRead) narrow([&](const PageSize& p) { return p.GetMsFormName().Compare(formName) == 0; });
    if (candidates.size() >= 2) {
        const ValueId type = OptionOf(current, Under(ContextOf(*sizeOption), {u"media-type"}));
        std::vector<PageSize> pool = candidates;
        // A host that finds no best match answers a null size: the first candidate stands.
        const PageSize best = GetBestMatchPageSize(w, l, type, false, &pool);
        if (best != PageSize()) candidates.assign(1, best);
    }
    // Nothing matched, so the four descriptions stay as they are, including the changed one.
    if (candidates.empty() || candidates.front() == PageSize()) return;

    PageSize page = candidates.front();
    SetOption(current, *sizeOption, page.GetValueId());
    // This is the job's own size option, whichever option path the caller passed.
    const FeatureIdWithContext jobSizes = P({u"media-col", u"zdrv-media-size-option"});
    std::vector<ValueId> supported;
    Capabilities().GetSupportedValues(jobSizes, supported);
    if (std::find(supported.begin(), supported.end(), page.GetValueId()) == supported.end()) {
        // A standard size or envelope that the job does not list is turned into a made-custom one,
        // with an id derived from its display name. This precedes the writes below, so they store
        // the new id.
        if (page.GetType() == PST_STANDARD || page.GetType() == PST_ENVELOPE) {
            page.SetType(PST_STANDARD_MADE_CUSTOM);
            page.SetMsId(PageSizeDictionary::GetCustomSizeMsId(page.GetDisplayString()));
        }
        // Takes in the sizes just converted and those that had this type already. Their value
        // joins the list, which would otherwise lack the value the option now holds.
        if (page.GetType() == PST_STANDARD_MADE_CUSTOM) {
            supported.push_back(page.GetValueId());
            Capabilities().SetSupportedValues(jobSizes, supported, false);
        }
    }
    SetSpecified(current, *mediaSize, true);
    current.GetDimensionFeature(xPath).SetValue(page.GetWidth());
    current.GetDimensionFeature(yPath).SetValue(page.GetLength());
    // The description that changed is rewritten too, so that all of them come from the same page.
    if (msId) current.GetIntegerFeature(*msId).SetValue(page.GetMsId());
    if (msFormName) current.GetStringFeature(*msFormName).SetValue(page.GetMsFormName());
}
