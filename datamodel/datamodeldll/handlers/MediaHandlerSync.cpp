// MediaHandler: the synchronisation of the two descriptions of a paper (by
// name and by attributes) and of coating, and the derivation of the
// effective media type from the media attributes.
#include <algorithm>
#include <memory>
#include <string>

#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

// Takes the group of first out of the set: every member found in it.
void RemoveAll(MediaHandler::SettingSet& set, const std::vector<FeatureIdWithContext>& members) {
    // Erasing a path that is not in the set does nothing, so callers can pass a whole group
    // without checking which members changed.
    for (const FeatureIdWithContext& member : members) set.erase(member);
}

bool InSet(const MediaHandler::SettingSet& set, const FeatureIdWithContext& path) { return set.count(path) != 0; }

}  // namespace

// The set is taken by value and used as a work list. Each pass takes one entry, finds the group it
// belongs to, notes which members changed, removes the group and then brings its members into
// agreement. Within a group, media names the paper, media-col describes it, a boolean tells which
// of them is in force, and zdrv-media-or-media-key-name shows the resulting name.
void MediaHandler::SynchronizeMediaNameFeatures(SettingSet changed) {
    FeatureServices& current = Current();
    MassSetScope massSet(current);
    while (!changed.empty()) {
        const FeatureIdWithContext first = *changed.begin();
        // C: the context of the media features of the group.
        FeatureIdWithContext c = ContextOf(first);
        // The key lies one level deeper than the rest, inside media-col, so its context has to be
        // left once more to reach the level the group shares.
        if (LeafIs(first, u"media-key")) c = ContextOf(c);
        const FeatureIdWithContext mc = Under(c, {u"media-col"});
        const FeatureIdWithContext m = Under(c, {u"media"});
        const FeatureIdWithContext k = Under(c, {u"media-col", u"media-key"});
        const FeatureIdWithContext u = Under(c, {u"zdrv-use-media-by-name"});
        const FeatureIdWithContext n = Under(c, {u"zdrv-media-or-media-key-name"});
        // These flags have to be taken before RemoveAll, which erases the entries they test.
        const bool mediaChanged = InSet(changed, m);
        const bool colChanged = InSet(changed, mc);
        const bool keyChanged = InSet(changed, k);
        const bool useChanged = InSet(changed, u);
        const bool nameChanged = InSet(changed, n);
        // Removal comes before the exits below, and first is listed on its own account; otherwise
        // a skipped group or an entry outside the five paths would keep the loop from ending.
        RemoveAll(changed, {first, mc, m, k, u, n});
        if (!m_bSynchronizeNames) continue;
        if (!current.GetFeature(c)->IsSpecified()) continue;
        // With the switch supported, name and attributes exclude each other. Without it, the shown
        // name and the key merely mirror one another.
        if (current.IsFeatureSupported(u, true)) {
            const FeatureIdWithContext emc = Under(c, {u"zdrv-effective-col", u"media-col"});
            BooleanFeatureRef use = current.GetBooleanFeature(u);
            bool colSpecified = current.GetFeature(mc)->IsSpecified();
            bool byName = useChanged;
            // When media and media-col changed together, media is the one followed.
            if (mediaChanged) {
                // A media without a value does not move the switch; the code below then acts on
                // whatever the switch already says.
                if (OptionOf(current, m) != Unspecified()) {
                    use.SetValue(true);
                    SetSpecified(current, mc, false);
                    SetSpecified(current, emc, false);
                    // The collection was cleared after its state had been read, so the flag is
                    // corrected by hand for the key test further down.
                    colSpecified = false;
                }
                byName = true;
            } else if (colChanged) {
                // A collection that changed by becoming unspecified does not claim the switch for
                // the attributes.
                if (colSpecified) {
                    use.SetValue(false);
                    SetSpecified(current, m, false);
                }
                byName = true;
            }
            if (byName) {
                // Read back from the store, so it reflects both a value set just above and one the
                // user changed. A failed read counts as choosing by attributes.
                bool useByName = false;
                use.GetValue(useByName, FeatureRef::UFAE_NO_ASSERT);
                if (useByName) {
                    SetSpecified(current, mc, false);
                    SetSpecified(current, emc, false);
                    ValueId name;
                    if (ReadOption(current, m, name) && name != Unspecified()) SetSpecified(current, m, true);
                    // Read again because media may have been specified just above; if it has no
                    // value, the shown name becomes unspecified.
                    if (!ReadOption(current, m, name)) name = Unspecified();
                    SetOption(current, n, name);
                } else {
                    // The mirror image of the branch above: media gives way, both collections come
                    // back, and the shown name is taken from the key inside media-col.
                    SetSpecified(current, m, false);
                    SetSpecified(current, mc, true);
                    SetSpecified(current, emc, true);
                    SetOption(current, n, OptionOf(current, k));
                }
            }
            // Not done once a name has cleared the collection. If media and the key changed
            // together and media holds a name, the shown name stays that of media.
            if (keyChanged && colSpecified) SetOption(current, n, OptionOf(current, k));
            // A name changed directly goes to the description in force. If a branch above has
            // already rewritten the shown name, the value read here is the new one, so that branch
            // prevails.
            if (nameChanged) {
                const ValueId text = OptionOf(current, n);
                bool useByName = false;
                use.GetValue(useByName, FeatureRef::UFAE_NO_ASSERT);
                SetOption(current, useByName ? m : k, text);
            }
        } else if (keyChanged) {
            SetOption(current, n, OptionOf(current, k));
        } else if (nameChanged) {
            SetOption(current, k, OptionOf(current, n));
        }
    }
}

// Sides, coating, front and back describe the same thing twice. A change of sides or coating is
// carried to front and back, and a change of front or back is carried the other way. When several
// changed at once, sides come first, then coating, then front and back.
void MediaHandler::SynchronizeMediaCoatingFeatures(SettingSet changed) {
    FeatureServices& current = Current();
    MassSetScope massSet(current);
    const ValueId unspecified = Unspecified();
    while (!changed.empty()) {
        const FeatureIdWithContext first = *changed.begin();
        const FeatureIdWithContext c = ContextOf(first);
        const FeatureIdWithContext s = Under(c, {u"zdrv-media-sides-coated"});
        const FeatureIdWithContext co = Under(c, {u"zdrv-media-coating"});
        const FeatureIdWithContext f = Under(c, {u"media-front-coating"});
        const FeatureIdWithContext bk = Under(c, {u"media-back-coating"});
        const bool sChanged = InSet(changed, s);
        const bool coChanged = InSet(changed, co);
        const bool fbChanged = InSet(changed, f) || InSet(changed, bk);
        RemoveAll(changed, {first, s, co, f, bk});
        ValueId coating = OptionOf(current, co);
        // Without a coating there is nothing to put on a side. If all four features are supported,
        // glossy is stored as the starting value: choosing one-sided then gives a glossy front and
        // an uncoated back. Otherwise the group is skipped.
        if (coating == unspecified) {
            if (!(current.IsFeatureSupported(s, true) && current.IsFeatureSupported(co, true) &&
                  current.IsFeatureSupported(f, true) && current.IsFeatureSupported(bk, true)))
                continue;
            coating = V(u"zdrv-media-coating", u"glossy");
            SetOption(current, co, coating);
        }
        // The coating value as a front or back coating.
        const ValueId front = ValueId(coating);
        const ValueId none = V(u"media-front-coating", u"none");
        const ValueId sides = OptionOf(current, s);
        if (sChanged) {
            // Unspecified sides withdraw front and back. A value other than the three below
            // changes neither of them.
            if (sides == unspecified) {
                SetSpecified(current, f, false);
                SetSpecified(current, bk, false);
            } else if (sides == V(u"zdrv-media-sides-coated", u"uncoated")) {
                SetOption(current, f, none);
                SetOption(current, bk, V(u"media-back-coating", u"none"));
            } else if (sides == V(u"zdrv-media-sides-coated", u"one-sided")) {
                SetOption(current, f, front);
                SetOption(current, bk, V(u"media-back-coating", u"none"));
            } else if (sides == V(u"zdrv-media-sides-coated", u"two-sided")) {
                SetOption(current, f, front);
                SetOption(current, bk, front);
            }
        } else if (coChanged) {
            // A new coating reaches the sides that are coated: for one-sided the back is left
            // alone, and for uncoated or unspecified sides the coating is stored without touching
            // front or back.
            if (sides == V(u"zdrv-media-sides-coated", u"one-sided")) {
                SetOption(current, f, front);
            } else if (sides == V(u"zdrv-media-sides-coated", u"two-sided")) {
                SetOption(current, f, front);
                SetOption(current, bk, front);
            }
        } else if (fbChanged) {
            // The front supplies the coating, and the back only tells one-sided from two-sided. A
            // glossy front with a back of none gives one-sided and a coating of glossy.
            const ValueId frontValue = OptionOf(current, f);
            if (frontValue == unspecified) {
                SetSpecified(current, s, false);
            } else if (frontValue == none) {
                SetOption(current, s, V(u"zdrv-media-sides-coated", u"uncoated"));
            } else {
                const bool backNone = OptionOf(current, bk) == V(u"media-back-coating", u"none");
                SetOption(current, s, V(u"zdrv-media-sides-coated", backNone ? u"one-sided" : u"two-sided"));
                SetOption(current, co, frontValue);
            }
        }
    }
}

void MediaHandler::SynchronizeInserterRelatedFeatures(SettingSet changed) {
    FeatureServices& current = Current();
    MassSetScope massSet(current);
    while (!changed.empty()) {
        const FeatureIdWithContext first = *changed.begin();
        FeatureIdWithContext c = ContextOf(first);
        if (LeafIs(c, u"zdrv-effective-col")) c = ContextOf(c);
        const std::vector<FeatureIdWithContext> members = {
            Under(c, {u"media"}), Under(c, {u"media-col", u"media-color"}),
            Under(c, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
            Under(c, {u"zdrv-effective-col", u"media-col", u"media-type"})};
        // Read only: what these are to change for printers with an inserter
        // is not settled.
        for (const FeatureIdWithContext& member : members) OptionOf(current, member);
        RemoveAll(changed, members);
        // Erased separately because the changed path need not be one of the members, and the loop
        // ends only if each pass shortens the set.
        changed.erase(first);
    }
}

// Resets the shown name to unspecified when an attribute of the paper changed and the name did not
// change with it, so that an old name does not stay on a different paper.
void MediaHandler::ClearNameIfMediaAttributesChanged(SettingSet changed) {
    FeatureServices& current = Current();
    MassSetScope massSet(current);
    while (!changed.empty()) {
        const FeatureIdWithContext first = *changed.begin();
        const FeatureIdWithContext context = ContextOf(first);
        const FeatureIdWithContext outer = ContextOf(context);
        FeatureIdWithContext b = context;
        // Finds the level that holds the name. A path may lie in the media-col of the effective
        // collection, in the plain media-col, or directly at that level; the first needs three
        // steps up, the second two and the last one.
        if (LeafIs(context, u"media-col") && LeafIs(outer, u"zdrv-effective-col")) {
            // In the effective collection only type and size bear on the name. Any other entry is
            // dropped alone, without its group.
            if (!LeafIs(first, u"media-type") && !LeafIs(first, u"zdrv-media-size-option")) {
                changed.erase(first);
                continue;
            }
            b = ContextOf(outer);
        } else if (LeafIs(context, u"media-col")) {
            b = outer;
        }
        const FeatureIdWithContext name = Under(b, {u"zdrv-media-or-media-key-name"});
        // Because first is a member, an attribute missing from the keyword list, such as
        // media-type in the plain collection, still counts as a change of the paper. It also
        // guarantees that the pass shortens the set.
        std::vector<FeatureIdWithContext> members = {
            first, name, Under(b, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
            Under(b, {u"zdrv-effective-col", u"media-col", u"media-type"})};
        for (const char16_t* keyword :
             {u"media-order-count", u"media-color", u"media-hole-count", u"media-weight-metric",
              u"zdrv-media-sides-coated", u"zdrv-media-coating", u"media-grain", u"media-tooth",
              u"media-description"})
            members.push_back(Under(b, {u"media-col", keyword}));
        // Taken before RemoveAll erases the entry.
        const bool nameInSet = InSet(changed, name);
        // The attributes of a collection left unspecified (a paper chosen
        // by its name clears its collections) describe no paper of the job:
        // their change, as an import putting the collection back brings,
        // keeps the name.
        bool describesThePaper = false;
        for (const FeatureIdWithContext& member : members)
            if (!(member == name) && InSet(changed, member) &&
                (!LeafIs(ContextOf(member), u"media-col") || current.GetFeature(ContextOf(member))->IsSpecified()))
                describesThePaper = true;
        RemoveAll(changed, members);
        // A name that changed in the same set belongs with the new attributes and is kept. In the
        // collection for creating or editing a named paper, the name also survives changes to its
        // attributes.
        if (nameInSet || !describesThePaper || Contains(b, u"zdrv-new-edit-named-paper-col")) continue;
        if (OptionOf(current, name) != Unspecified()) SetOption(current, name, Unspecified());
    }
}

// The switch is needed when media can name a paper: either the user can define names, or the
// supported values offer more than the post-fuser inserter.
bool MediaHandler::IsSupportForUseMediaByNameRequired(const FeatureIdWithContext& context) {
    ICapabilitiesIntegrator& caps = Capabilities();
    if (!caps.IsFeatureSupported(Under(context, {u"media"}), true, true)) return false;
    const bool userDefinable = caps.IsFeatureUserDefinable(context, F(u"media"), true);
    if (userDefinable) return true;
    std::vector<ValueId> values;
    caps.GetSupportedValuesReference(Under(context, {u"media"})).GetVectorOfValues(values);
    // Only a list with that single value gives false; an empty list, like one with several values,
    // gives true.
    return !(values.size() == 1 && values.front() == V(u"media", u"post-fuser-inserter"));
}

// Works out the effective type from the media type and the attributes that refine it. The caller's
// set is passed by reference, and the paths handled are removed from it on every way out.
void MediaHandler::DeriveEffectiveMediaType(const FeatureIdWithContext& first, SettingSet& changed) {
    FeatureServices& current = Current();
    // Two levels up from an attribute of a media-col is the level that holds that collection.
    const FeatureIdWithContext q = ContextOf(ContextOf(first));
    FeatureIdWithContext r;
    FeatureIdWithContext e;
    // Inside the effective collection only the type starts a derivation, and it still reads its
    // input from the plain media-col beside that collection. Here r is that plain collection and e
    // is the effective type to be written.
    if (LeafIs(q, u"zdrv-effective-col")) {
        if (!LeafIs(first, u"media-type")) {
            changed.erase(first);
            return;
        }
        r = ContextOf(q).PushFeature(F(u"media-col"));
        e = Under(q, {u"media-col", u"media-type"});
    } else {
        r = Under(q, {u"media-col"});
        e = Under(q, {u"zdrv-effective-col", u"media-col", u"media-type"});
    }
    std::vector<FeatureIdWithContext> members = {first, e};
    for (const char16_t* keyword : {u"media-type", u"media-order-count", u"media-hole-count", u"media-weight-metric",
                                    u"media-pre-printed", u"media-recycled", u"media-front-coating", u"media-tooth"})
        members.push_back(Under(r, {keyword}));

    MassSetScope massSet(current);
    const SharedFeatureIdSet supported = Capabilities().GetSupportedFeatures(r);
    auto has = [&supported](const char16_t* keyword) { return supported.IsFeatureIdInSet(F(keyword)); };
    // An attribute takes part only if its flag is on and the collection supports it. Otherwise it
    // reads as unspecified, which matches none of the tests below.
    auto option = [&](const char16_t* keyword, bool flag) {
        if (!flag || !has(keyword)) return Unspecified();
        return OptionOf(current, Under(r, {keyword}));
    };
    // The keyword's existence is checked first, so no value is built for a keyword that is not
    // defined.
    auto is = [](const ValueId& value, const char16_t* feature, const char16_t* keyword) {
        return ValueId::DoesValueIdExist(F(feature), CZString(keyword)) && value == V(feature, keyword);
    };
    const ValueId t = OptionOf(current, Under(r, {u"media-type"}));
    int w = 0;
    // When this is false, w must not be used; the branches below test it before they look at the
    // weight.
    const bool weightKnown = m_bWeightFollowsType && has(u"media-weight-metric") &&
                             current.GetIntegerFeature(Under(r, {u"media-weight-metric"}))
                                 .GetValue(w, FeatureRef::UFAE_NO_ASSERT);
    const ValueId h = option(u"media-hole-count", m_bHoleCountFollowsType);
    const ValueId p = option(u"media-pre-printed", m_bPrePrintedFollowsType);
    const ValueId rc = option(u"media-recycled", m_bRecycledFollowsType);
    const ValueId c = option(u"media-front-coating", m_bCoatingFollowsType);
    const ValueId th = option(u"media-tooth", m_bToothFollowsType);
    int o = 0;
    // An order count of 0 is treated as no order at all.
    const bool ordered = has(u"media-order-count") &&
                         current.GetIntegerFeature(Under(r, {u"media-order-count"}))
                             .GetValue(o, FeatureRef::UFAE_NO_ASSERT) &&
                         o != 0;
    const bool glossy = is(c, u"media-front-coating", u"glossy");
    auto type = [](const char16_t* keyword) { return V(u"media-type", keyword); };
    // The card stock of a weight from 105 to 300 g; the type itself otherwise.
    auto cardstock = [&](bool reloaded) {
        std::u16string keyword;
        if (w >= 105 && w < 177)
            keyword = u"cardstock-lightweight";
        else if (w >= 177 && w < 221)
            keyword = glossy ? u"cardstock-glossy" : u"cardstock";
        else if (w >= 221 && w <= 300)
            keyword = glossy ? u"cardstock-heavyweight-glossy" : u"cardstock-heavyweight";
        else
            return t;
        if (reloaded) keyword += u"-reloaded";
        return type(keyword.c_str());
    };

    ValueId v = Unspecified();
    bool fromMarkers = false;
    // Without a type the markers are tried in order and the first match wins, so recycled
    // letterhead becomes letterhead.
    if (t == Unspecified()) {
        if (is(p, u"media-pre-printed", u"pre-printed"))
            v = type(u"stationery-pre-printed");
        else if (is(p, u"media-pre-printed", u"letter-head"))
            v = type(u"stationery-letterhead");
        else if (is(rc, u"media-recycled", u"standard"))
            v = type(u"stationery-recycled");
        fromMarkers = v != Unspecified();
    } else if (t == type(u"stationery")) {
        // Holes come before tooth, tooth before weight, and weight before gloss. Punched paper of
        // 200 g is therefore pre-punched, not cardstock.
        if (is(h, u"media-hole-count", u"3"))
            v = type(u"stationery-pre-punched");
        else if (is(th, u"media-tooth", u"coarse"))
            v = type(u"stationery-rough-surface");
        else if (weightKnown)
            v = w >= 90 && w < 105 ? type(u"stationery-heavyweight") : cardstock(false);
        else
            v = glossy ? type(u"cardstock-lightweight-glossy") : t;
    } else if (t == type(u"stationery2")) {
        // This type has no heavyweight stationery step, so a weight of 95 leaves it unchanged.
        if (weightKnown)
            v = cardstock(true);
        else
            v = glossy ? type(u"cardstock-lightweight-glossy-reloaded") : t;
    } else if (t == type(u"labels")) {
        // These are exact weights, not ranges: labels of 220 stay plain labels.
        v = weightKnown && w == 219 ? type(u"labels-heavyweight")
                                    : weightKnown && w == 229 ? type(u"labels-extra-heavyweight") : t;
    } else {
        // Other types pass through unchanged, except that a dynamically generated one with an
        // order count becomes ordered stock.
        v = t.IsDynamicallyGeneratedAttributeId() && ordered ? type(u"zdrv-ordered-stock") : t;
    }

    // An effective type that holds no value is left as it is: unspecifying
    // it would make it, in a collection the job may not have (an undone
    // popup's separators).
    auto unspecify = [&current](const FeatureIdWithContext& path) {
        std::unique_ptr<FeatureRef> feature = current.GetFeature(path);
        if (feature->IsSpecified()) feature->SetIsSpecified(false);
    };
    if (t == Unspecified() && !fromMarkers) {
        unspecify(e);
    } else if (fromMarkers) {
        // A type found through a marker is stored directly, without the order count and supported
        // value steps of the last branch.
        SetOption(current, e, v);
    } else {
        // An order count belongs to tabs and ordered stock. For any other result it is withdrawn
        // from the source collection: stationery with a count of 5 keeps its type and loses the
        // count.
        if (ordered && v != type(u"pre-cut-tabs") && v != type(u"zdrv-ordered-stock") &&
            !is(v, u"media-type", u"pre-cut-tabs-textured") && !is(v, u"media-type", u"ordered-textured"))
            SetSpecified(current, Under(r, {u"media-order-count"}), false);
        // Only where E has supported values of its own do they limit it.
        std::vector<ValueId> offered;
        // A derived type that the effective feature does not offer is replaced by that feature's
        // default. If no list is reported, the derived type stands.
        if (Capabilities().GetSupportedValues(e, offered) &&
            (v == Unspecified() || std::find(offered.begin(), offered.end(), v) == offered.end()))
            v = current.GetOptionFeature(e).GetDefaultValue();
        // The default may itself be unspecified, in which case there is no value to store.
        if (v == Unspecified())
            unspecify(e);
        else
            SetOption(current, e, v);
    }
    // The whole group leaves the caller's set, so attributes that changed together lead to one
    // derivation instead of one each.
    RemoveAll(changed, members);
}
