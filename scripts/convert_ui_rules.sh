#!/bin/sh
# Converts the UI constraint tables from their Markdown documents into
# uicomponent/rules/ (or OUT), so that a changed table can be converted again
# and diffed with the committed files:
#   scripts/convert_ui_rules.sh DOC.md... [OUT]
# The documents are read as one, in the order given; a table whose document
# is not among them is left alone. Gates, locals and cases are kept by hand
# in gates.tsv and cases.tsv. Where a data file deliberately differs from its
# table, the converter option that says so stands with its table below.
set -eu
out=$(dirname "$0")/../uicomponent/rules
doc=$(mktemp)
trap 'rm -f "$doc"' EXIT
for arg in "$@"; do
    case $arg in
    *.md) cat "$arg" >> "$doc" ;;
    *) out=$arg ;;
    esac
done
convert="python3 $(dirname "$0")/convert_rule_rows.py $doc"
ui() {  # MEMBER TITLE OPTIONS...: every table of the section TITLE
    member=$1
    title=$2
    shift 2
    $convert "$member" --ui --within "$title" --all \
        --context-set 'any job or special-page effective media=AnyJobOrSpecialPageEffectiveMediaCol' \
        --context-set 'any job or UI special page=AnyJobOrUISpecialPage' --context-set 'any cover=AnyCover' \
        --context-set 'any cover effective media=AnyCoverEffectiveMediaCol' \
        --context-set 'any custom colour adjustment=AnyAdjustCustomColorCol' "$@" --out "$out/$member.tsv"
}

if grep -q 'Common UI constraint table' "$doc"; then
    # Rows 81 of the common table and 1 of the colour restriction name the
    # colour summary and options of the declaration rows (2224, 2330): the
    # names the tables give are declared nowhere.
    ui AddCommonUIConstraints 'Common UI constraint table' \
        --call-after '48:-:AddSpecialPagesAndFinishingMediaUIConstraints' --row-gate '79-80=not colorCapable' \
        --mend '81:Target:disable `zdrv-priv-ui-disc-color-summary`'
    ui AddSpecialPagesAndFinishingMediaUIConstraints 'Special-page, booklet and finishing-media rules' \
        --row-gate '29-30=not caldris'
    ui AddFamilyDependentUIConstraints 'Family-dependent common rules' \
        --row-gate '1=fennic' --row-gate '2-3=not fennic' --row-gate '4-11=not zpif and fennic'
    # Rows 1 and 2 stand in prose: the inbox feature compared with two values
    # of the driver's language, kept as written (inert).
    ui AddUIConstraintsForAllFamilies 'Booklet-options group' \
        --insert-row 'start:1	-	`zdrv-inbox` `EQUAL_TO` `pdl-pclxl` (7360 foreign) and `zdrv-device-optional-finisher` `EQUAL_TO` $1 (`CONDITION_TRUE_IF_FEATURE_UNSUPPORTED`)	disable `zdrv-priv-ui-booklet-options`	`DBE_DISABLE_CONTROLS_AND_HIDE`' \
        --insert-row 'start:2	-	`zdrv-inbox` `EQUAL_TO` `pdl-pcl5` (7361 foreign) and `zdrv-device-optional-finisher` `EQUAL_TO` $1 (`CONDITION_TRUE_IF_FEATURE_UNSUPPORTED`)	disable `zdrv-priv-ui-booklet-options`	`DBE_DISABLE_CONTROLS_AND_HIDE`'
    shared='Shared colour, media-preference and separator groups'
    ui AddColorConfigurationUIConstraints "$shared" --after '*Colour-configuration group' --until '*Media-preference group'
    ui AddMediaPreferenceUIConstraints "$shared" --after '*Media-preference group' --until '*Separator group'
    ui AddSeparatorUIConstraints "$shared" --after '*Separator group'
    ui AddPaperInfoAndTrayUIConstraints 'Shared paper-info and tray group' \
        --row-gate '11=id = "OBYC"' --row-gate '12=id in {"DN28", "DS48"}' --row-gate '13-14=id = "PJSY"' \
        --row-gate '15=id = "PLUZ"' --row-gate '16=not id in {"8833", "8883"}' --row-gate '17=id in {"8833", "8883"}'
    ui AddAccountingUIConstraints 'Shared accounting group'
    ui AddSpecialPagesListUIConstraints 'Special-pages list buttons'
    ui AddColorRestrictionUIConstraints 'Colour-restriction rows of the UI data source' \
        --mend '1:Target:disable `zdrv-priv-ui-disc-color-options`'
    # The dispatcher and its forwarder: calls only, by the family the
    # dispatcher is given.
    calls() {  # MEMBER GATE CALLEE...
        member=$1
        gate=$2
        shift 2
        options=
        for callee in "$@"; do options="$options --call-after start:$gate:$callee"; done
        # shellcheck disable=SC2086
        $convert "$member" --calls-only $options --out "$out/$member.tsv.part"
        tail -n +2 "$out/$member.tsv.part" >> "$out/$member.tsv"
        rm -f "$out/$member.tsv.part"
    }
    printf 'row\tgate\ttrigger\ttarget\toptions\n' > "$out/AddUIConstraints.tsv"
    calls AddUIConstraints - AddCommonUIConstraints AddFamilyDependentUIConstraints
    calls AddUIConstraints quenta AddQuentaUIConstraints AddMediaPreferenceUIConstraints \
        AddPaperInfoAndTrayUIConstraints AddColorConfigurationUIConstraints
    calls AddUIConstraints ostrel AddOstrelUIConstraints AddMediaPreferenceUIConstraints \
        AddPaperInfoAndTrayUIConstraints AddSeparatorUIConstraints AddSpecialPagesUIConstraints \
        AddAccountingUIConstraints
    calls AddUIConstraints quillsp AddQuillSPUIConstraints AddSpecialPagesUIConstraints AddAccountingUIConstraints
    calls AddUIConstraints fennic AddFennicUIConstraints AddSeparatorUIConstraints AddAccountingUIConstraints \
        AddPaperInfoAndTrayUIConstraints
    calls AddUIConstraints caldris AddCaldrisUIConstraints AddMediaPreferenceUIConstraints \
        AddPaperInfoAndTrayUIConstraints AddSeparatorUIConstraints AddSpecialPagesUIConstraints \
        AddAccountingUIConstraints AddColorConfigurationUIConstraints
    printf 'row\tgate\ttrigger\ttarget\toptions\n' > "$out/AddSpecialPagesUIConstraints.tsv"
    calls AddSpecialPagesUIConstraints - AddSpecialPagesListUIConstraints
fi

if grep -q 'Quenta family table' "$doc"; then
    # Rows 17 and 18 compare integer features with a number. Rows 23 and 24
    # of the family table and 13 of the colour access name the colour summary
    # and options of the declaration rows (2224, 2330).
    ui AddQuentaUIConstraints 'Quenta family table' --until 'Row 33, added' \
        --row-gate '9=not id = "OBYC"' --row-gate '21=not id = "4133"' --row-gate '22=not id = "OBYC"' \
        --row-gate '25-27=id = "4423"' --row-gate '28-30=id in {"4133", "4423", "4483"}' \
        --row-gate '31-32=id in {"8833", "8883"}' \
        --call-after '8:-:AddQuentaColorAccessUIConstraints' \
        --call-after '9:-:AddUIConstraintsForAllFamilies {`unspecified`, `optional-finisher-not-installed`, `optional-finisher-installed`}' \
        --call-after '32:-:AddQuentaMediaTypeUIConstraint' \
        --mend '17:Trigger:`zdrv-priv-print-with-selected-job-count` `EQUAL_TO` 0' \
        --mend '18:Trigger:`zdrv-priv-print-with-selected-source-count` `EQUAL_TO` 0' \
        --mend '23:Target:`zdrv-priv-ui-disc-color-summary` `EQUAL_TO` `unspecified`' \
        --mend '24:Target:`zdrv-priv-ui-disc-color-options` `EQUAL_TO` `unspecified`'
    ui AddQuentaMediaTypeUIConstraint 'Quenta family table' --after 'Row 33, added' --number-from-one
    ui AddQuentaColorAccessUIConstraints 'Quenta colour-access rules' \
        --mend '13:Target:`zdrv-priv-ui-disc-color-options` `EQUAL_TO` `unspecified`'
fi
