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
        --context-set 'any custom colour adjustment=AnyAdjustCustomColorCol' \
        --context-set 'any insert effective media=AnyInsertEffectiveMediaCol' \
        --context-set 'job or any UI exception=AnyJobOrUIException' \
        --context-set 'any editable effective media=AnyEditableEffectiveMediaCol' \
        --context-set 'job effective media=JobEffectiveMediaCol' --context-set 'job=Job' "$@" --out "$out/$member.tsv"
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

if grep -q 'Caldris family table and product-line choice' "$doc"; then
    caldris='Caldris family table and product-line choice'
    eleven='{`unspecified`, `optional-finisher-not-installed`, `optional-finisher-installed`, `optional-finisher-offset-catch-tray`, `optional-finisher-simple-catch-tray`, `optional-finisher-output-tray`, `optional-finisher-basic-office-finisher`, `optional-finisher-office-finisher`, `optional-finisher-advanced-office-finisher`, `optional-finisher-advanced-c`, `optional-finisher-hvf`}'
    # Rows 2 to 5 by the driver's PDL bits; rows 5, 9, 11 and 25 state their
    # operands in prose; rows 2 and 3 of the PDL group name the colour summary
    # and options of the declaration rows (2224, 2330).
    ui AddCaldrisUIConstraints "$caldris" --until '*The PDL group*' \
        --row-gate '2=pdl & 0x80' --row-gate '3=pdl & 0x40' --row-gate '4=pdl & 0x200' \
        --row-gate '5=pdl & 0x200 and id in {"VBUZ", "BUFV"}' --row-gate '29=id in {"VBUZ", "BUFV"}' \
        --call-after '1:-:AddCaldrisPdlUIConstraints' \
        --call-after "14:-:AddUIConstraintsForAllFamilies $eleven" \
        --call-after '30:-:AddCaldrisProductLineUIConstraints' \
        --mend '5:Trigger:`zdrv-device-printrateppm` `GREATER_THAN_OR_EQUAL_TO` 65' \
        --mend '9:Target:`x-side1-image-shift` in `AnyJobOrUIException` `EQUAL_TO` 5 in/10' \
        --mend '11:Target:`x-side1-image-shift` in `AnyJobOrUIException` `EQUAL_TO` 127 mm/10' \
        --mend '25:Trigger:`zdrv-media-size-option` in `AnyCoverEffectiveMediaCol` `NOT_EQUAL_TO` `unspecified` (`USE_UNSPECIFIED`)'
    ui AddCaldrisPdlUIConstraints "$caldris" --after '*The PDL group*' \
        --mend '2:Target:`zdrv-priv-ui-disc-color-summary` `EQUAL_TO` `unspecified`' \
        --mend '3:Target:`zdrv-priv-ui-disc-color-options` `EQUAL_TO` `unspecified`'
    # The product-line choice: at most one table, the ids being distinct.
    $convert AddCaldrisProductLineUIConstraints --calls-only \
        --call-after 'start:id = "VBUZ":AddCaldrisVBUZFinishingUIConstraints' \
        --call-after 'start:id = "BUFV":AddCaldrisVBUZFinishingUIConstraints' \
        --call-after 'start:id = "DQ83":AddCaldrisDQ83FinishingUIConstraints' \
        --call-after 'start:id = "VSJG":AddCaldrisVSJGFinishingUIConstraints' \
        --call-after 'start:id = "VBUE":AddCaldrisVBUEFinishingUIConstraints' \
        --out "$out/AddCaldrisProductLineUIConstraints.tsv"
    range='`zdrv-media-size-option` in `AnyJobOrSpecialPageEffectiveMediaCol` `NOT_EQUAL_TO`'
    ui AddCaldrisVBUZFinishingUIConstraints 'Caldris VBUZ and BUFV finishing table' --after '*Rows 1 to 3' \
        --mend "1:Trigger:media-size range of $range 148..356 mm by 210.1..216 mm (\`AND_VALUE_IS_NOT_UNSPECIFIED\`)"
    ui AddCaldrisDQ83FinishingUIConstraints 'Caldris DQ83 finishing table' \
        --mend "4:Trigger:media-size range of $range 279..432 mm by 210..297 mm (\`AND_VALUE_IS_NOT_UNSPECIFIED\`)" \
        --mend "6:Trigger:media-size range of $range 279.4..431.8 mm by 210..297 mm (\`AND_VALUE_IS_NOT_UNSPECIFIED\`)" \
        --mend "8:Trigger:media-size range of $range 279.4..297 mm by 210..215.9 mm (\`AND_VALUE_IS_NOT_UNSPECIFIED\`)"
    ui AddCaldrisVSJGFinishingUIConstraints 'Caldris VSJG finishing table'
    ui AddCaldrisVBUEFinishingUIConstraints 'Caldris VBUE finishing table'
fi

if grep -q '`Ostrel` top UI rules' "$doc"; then
    rows() {  # MEMBER TITLE OPTIONS...: the table of the section TITLE, its Runs-when column the gates
        member=$1
        title=$2
        shift 2
        $convert "$member" --within "$title" --after 'rows, in order' "$@" --out "$out/$member.tsv"
    }
    ten='{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-simple-catch-tray`, `optional-finisher-output-tray`, `optional-finisher-basic-office-finisher`, `optional-finisher-office-finisher`, `optional-finisher-advanced-office-finisher`, `optional-finisher-advanced-c`, `optional-finisher-hvf`, `optional-finisher-not-installed`}'
    # The output-bin blocks and the printed-cover blocks are first-match
    # chains (gates.tsv names their tests).
    rows AddOstrelUIConstraints '`Ostrel` top UI rules' \
        --row-gate '32-34=dn28Bins' --row-gate '35-39=ds48Bins' --row-gate '40=dnjbBins' --row-gate '41=dxuzBins' \
        --row-gate '42-45=dg48Bins' --row-gate '46-49=drunBins' \
        --call-after "14:-:AddUIConstraintsForAllFamilies $ten" \
        --call-after '14:-:AddOstrelCoversUIConstraints' --call-after '14:-:AddOstrelProductLineUIConstraints'
    rows AddOstrelCoversUIConstraints '`Ostrel` covers and inserts UI rules' \
        --row-gate '13=drkwCovers' --row-gate '14=dk48Covers' --row-gate '15=dr83Covers' \
        --row-gate '16=ds48Covers' --row-gate '17=ds48Covers and id = "DN28"' --row-gate '18=drunCovers'
    # One chain of ten tests; rows 1 to 3 follow the DRUN table.
    rows AddOstrelProductLineUIConstraints '`Ostrel` product-line dispatcher' --after 'own rows, in order' \
        --dispatch 'The dispatch' --dispatch-gates dk48,drun,ds48,dg48,dnjb,dr83,drkx,ds83,dxuz,drue \
        --dispatch-after DN28:3 --dispatch-after DG48:3 --dispatch-after DNJB:3 --dispatch-after DR83:3 \
        --dispatch-after DRKW:3 --dispatch-after DS83:3 --dispatch-after DXUZ:3 --dispatch-after DRUE:3 \
        --row-gate '1-3=drun'
    # Rows 5 and 6 hold values of other features (media, media-pre-printed)
    # by their numbers.
    foreign='`media-type` in `AnyJobOrSpecialPageEffectiveMediaCol` `EQUAL_TO` {`labels` (9139 foreign), `transparency` (9134 foreign), `bond` (9138 foreign), `letterhead` (9135 foreign), `stationery-lightweight` (6832), `other` (6809), `pre-printed` (6890 foreign), `recycled` (9137 foreign), `stationery` (9148 foreign), `plain` (9132 foreign)}'
    rows AddOstrelLineDXUZUIConstraints '`Ostrel` line DXUZ UI rules' \
        --mend "5:Trigger:$foreign" --mend "6:Trigger:$foreign"
    rows AddOstrelLineDK48UIConstraints '`Ostrel` line DK48 UI rules'
    rows AddOstrelLineDRUNUIConstraints '`Ostrel` lines DRUN and DWNY UI rules'
    rows AddOstrelLineDRUEUIConstraints '`Ostrel` line DRUE UI rules'
    rows AddOstrelLineDS48UIConstraints '`Ostrel` lines DS48 and DN28 UI rules'
    rows AddOstrelLineDNJBUIConstraints '`Ostrel` line DNJB UI rules'
    rows AddOstrelLineDG48UIConstraints '`Ostrel` lines DG48 and DEKV UI rules'
    rows AddOstrelLineDS83UIConstraints '`Ostrel` lines DS83 and DWFY UI rules' --after 'own rows, in order' \
        --call-after 'start:-:AddOstrelLineDK48UIConstraints'
    rows AddOstrelLineDR83UIConstraints '`Ostrel` line DR83 UI rules'
    rows AddOstrelLineDRKXUIConstraints '`Ostrel` line DRKX UI rules'
fi
if grep -q 'QuillSP product-line dispatcher' "$doc"; then
    # The dispatcher's tests each on their own: rows 45 to 48 and 49 and 50 by
    # the product id, 51 and 52 by the model name; the product-line tables
    # after row 50, in the order of the steps.
    plain() {  # MEMBER TITLE OPTIONS...: every table of the section TITLE
        member=$1
        title=$2
        shift 2
        $convert "$member" --ui --within "$title" --all --pin 'media-hole-count:`3`=6921' "$@" --out "$out/$member.tsv"
    }
    common='id in {"1773", "177H"}'
    xalu='id in {"XALU", "XALH"}'
    plain AddQuillSPProductLineUIConstraints 'QuillSP product-line dispatcher' \
        --row-gate "45-48=$common" --row-gate "49-50=$xalu" \
        --row-gate '51=model = "Zelor Celerin GGN83 CS"' \
        --row-gate '52=model in {"Zelor QuillPrint 7333", "Zelor QuillPrint 833"}' \
        --call-after "48:$common:AddQuillSPCommonFinishingUIConstraints" \
        --call-after '50:id in {"BOC", "BOCH", "BCH"}:AddQuillSPBocUIConstraints' \
        --call-after '50:id in {"YP9", "YP9H"}:AddQuillSPYp9UIConstraints' \
        --call-after '50:id = "VR75":AddQuillSPVr75UIConstraints' \
        --call-after "50:$xalu:AddQuillSPXaluUIConstraints" \
        --call-after '50:id in {"RZKX", "RZKH"}:AddQuillSPRzkxUIConstraints' \
        --call-after '50:id in {"763N", "763H"}:AddQuillSP763UIConstraints' \
        --call-after '50:id in {"JNR", "JNR5"}:AddQuillSPJnrUIConstraints' \
        --call-after '50:id in {"MTT", "MTTH"}:AddQuillSPMttUIConstraints'
    # The output-bin rows the RZKX line brings itself.
    plain AddQuillSPCommonFinishingUIConstraints 'Common finishing group' \
        --row-gate '9-16,19-22,39-44=not id in {"RZKX", "RZKH"}'
    plain AddQuillSPBocUIConstraints 'Finisher options and media rules of the BOC product line'
    $convert AddQuillSPBocUIConstraints --ui --within 'Media-size rules for finishing of the BOC product line' --all \
        --pin 'media-hole-count:`3`=6921' --append --out "$out/AddQuillSPBocUIConstraints.tsv"
    plain AddQuillSPRzkxUIConstraints 'Product-line table RZKX' --call-after '15:-:AddQuillSPCommonFinishingUIConstraints'
    plain AddQuillSPXaluUIConstraints 'Product-line table XALU' --call-after '14:-:AddQuillSPCommonFinishingUIConstraints'
    plain AddQuillSPJnrUIConstraints 'Product-line table JNR' --row-gate '11=model = "Zelor QuillColor 8333 Digital Press"'
    yp9='YP9 and VR75 product-line tables'
    plain AddQuillSPYp9UIConstraints "$yp9" --after '`AddQuillSPYp9UIConstraints` adds' \
        --until '`AddQuillSPVr75UIConstraints` adds'
    plain AddQuillSPVr75UIConstraints "$yp9" --after '`AddQuillSPVr75UIConstraints` adds'
    bind='Bind-and-staple group with the MTT and 763 product-line tables'
    # MTT: the group for its twenty model names, compared whole; 763: when
    # the model holds one of its three texts (first found, the group once).
    mtt='model in {"Zelor QuillTech 2733", "Zelor QuillTech 2778", "Zelor QuillTech 2798", "Zelor QuillTech 2788", "Zelor QuillTech 2763", "Zelor QuillPrint 733 EPS", "Zelor QuillPrint 778 EPS", "Zelor QuillPrint 798 EPS", "Zelor QuillPrint 788 EPS", "Zelor QuillPrint 763 EPS", "JZ QuillTech 2733", "JZ QuillTech 2778", "JZ QuillTech 2798", "JZ QuillTech 2788", "JZ QuillTech 2763", "JZ QuillPrint 733 EPS", "JZ QuillPrint 778 EPS", "JZ QuillPrint 798 EPS", "JZ QuillPrint 788 EPS", "JZ QuillPrint 763 EPS"}'
    plain AddQuillSPMttUIConstraints "$bind" --after '`AddQuillSPMttUIConstraints`:' \
        --until '`AddQuillSP763UIConstraints`:' --call-after "start:$mtt:AddQuillSPBindStapleUIConstraints"
    plain AddQuillSP763UIConstraints "$bind" --after '`AddQuillSP763UIConstraints`:' \
        --until '`AddQuillSPBindStapleUIConstraints` obtains' \
        --call-after 'start:model has "QuillTech 763 Highlight Color Publisher" or model has "QuillTech 788 Highlight Color Publisher" or model has "QuillTech 756 Highlight Color Publisher":AddQuillSPBindStapleUIConstraints'
    plain AddQuillSPBindStapleUIConstraints "$bind" --after '`AddQuillSPBindStapleUIConstraints` obtains'
fi

if grep -q 'QuillSP main UI constraint table' "$doc"; then
    # The family's main table, its rows in five sections: the gates by the
    # product id and the model name, the booklet-options group twice after
    # row 102 (the 39 finisher values in two sets), the product-line
    # dispatcher after row 178. The pad-print status stands as the path of
    # one step, and so do the features of rows 77 and 78. Rows 14 to 19, 35
    # and 40 name the colour options' printer-default flag of the declaration
    # rows (2054): the name the table gives is declared nowhere.
    main() {  # TITLE OPTIONS...: the row tables of the section TITLE
        title=$1
        shift
        $convert AddQuillSPUIConstraints --within "$title" --all --step '`zdrv-priv-ui-pad-print-status`' \
            --pin 'media-hole-count:`3`=6921' \
            "$@" --out "$out/AddQuillSPUIConstraints.tsv"
    }
    first='{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-output-tray`, `optional-finisher-hvf`, `optional-finisher-mff-standard`, `optional-finisher-bfm`, `optional-finisher-ftm`, `optional-finisher-bfm+bfm`, `optional-finisher-bfm+ftm`, `optional-finisher-bfm+bfm+ftm`, `optional-finisher-simple-catch-tray`, `optional-finisher-oct-mailbox`, `optional-finisher-sct-mailbox`, `optional-finisher-oct-mailbox-stapler`, `optional-finisher-sct-mailbox-stapler`, `optional-finisher-standard-finisher`, `optional-finisher-dfa-compliant`, `optional-finisher-hcs`, `optional-finisher-enhanced-hcs`, `optional-finisher-hcss`, `optional-finisher-standard-d`, `optional-finisher-advanced-d`, `optional-finisher-advanced-c`, `optional-finisher-signature-booklet-maker`, `optional-finisher-sbm-with-booklet-and-fold`, `optional-finisher-standard-finisher-main`, `optional-finisher-standard-finisher-sb`, `optional-finisher-dfa-compliant-main`, `optional-finisher-dfa-compliant-sb`, `optional-finisher-dfa-compliant-custom`, `optional-finisher-hcs80`, `optional-finisher-hcss80`, `optional-finisher-hcs+dfa`, `optional-finisher-css`}'
    second='{`optional-finisher-ftms`, `optional-finisher-bfm+ftms`, `optional-finisher-ftms+ftms`, `optional-finisher-bfm+ftms+ftms`, `optional-finisher-bfm+bfm+ftms`}'
    boc='id in {"BOC", "BOCH", "BCH"}'
    wyr='`zdrv-priv-ui-psg-color-options-prn-def`=`zdrv-priv-ui-wyr-color-options-prn-def`'
    main 'QuillSP main UI constraint table: entry, gates and rows 1-38' --row-gate '36-38=id = "763N"' \
        --rename "14-19,35:$wyr"
    main 'QuillSP main UI rules, trapping, job names, subsets and pad printing' --row-gate '39-40=id = "763N"' \
        --rename "40:$wyr" --append
    main 'QuillSP main UI rules, pad cover media, image shift, job ticket off, page ranges and highlight colour' \
        --row-step '77-78:`pad-printing`' \
        --call-after "102:-:AddUIConstraintsForAllFamilies $first" \
        --call-after "102:-:AddUIConstraintsForAllFamilies $second" --append
    main 'QuillSP main UI rules, colour type, covers, job ticket and media finishing' --row-gate "143-146=not $boc" \
        --append
    main 'QuillSP main UI rules, output bin, punching, copies and coil punch' \
        --row-gate '156-157=id = "VR75" or model = "Zelor Celerin GGN83 CS" or id in {"BOC", "BCH", "BOCH"}' \
        --row-gate "160=$boc" --row-gate '162-165=id in {"1773", "177H", "RZKX", "RZKH"}' \
        --call-after '178:-:AddQuillSPProductLineUIConstraints' --append
fi

if grep -q '`Fennic` covers UI rules' "$doc"; then
    fennic() {  # MEMBER TITLE OPTIONS...: the table of the section TITLE, its Runs-when column the gates
        member=$1
        title=$2
        shift 2
        $convert "$member" --within "$title" --after 'rows, in order' "$@" --out "$out/$member.tsv"
    }
    fennic AddFennicCoversUIConstraints '`Fennic` covers UI rules'
    fennic AddFennicLinePVUEOutputDestinationUIConstraints '`Fennic` line PVUE output-destination UI rules'
    fennic AddFennicLinePLUZOutputDestinationUIConstraints '`Fennic` line PLUZ output-destination UI rules'
    fennic AddFennicLinePJSYOutputDestinationUIConstraints '`Fennic` line PJSY output-destination UI rules'
    fennic AddFennicLinePDKLOutputDestinationUIConstraints '`Fennic` line PDKL output-destination UI rules'
    fennic AddFennicLinePUKLOutputDestinationUIConstraints '`Fennic` lines PUKL and PRZK output-destination UI rules'
    fennic AddFennicLinePNYBOutputDestinationUIConstraints '`Fennic` line PNYB output-destination UI rules'
    fennic AddFennicLinePLUZFinishingUIConstraints '`Fennic` line PLUZ finishing UI rules'
    fennic AddFennicLinePNYBFinishingUIConstraints '`Fennic` line PNYB finishing UI rules'
    fennic AddFennicLinePVUEFinishingUIConstraints '`Fennic` line PVUE finishing UI rules'
fi

if grep -q 'Fennic UI constraint entry' "$doc"; then
    entry() {  # MEMBER TITLE OPTIONS...: the row table of the section TITLE, in the enumerator notation
        member=$1
        title=$2
        shift 2
        $convert "$member" --enumerators --within "$title" --after '**Algorithms**' "$@" --out "$out/$member.tsv"
    }
    # The page-overrides flag is asked once, after row 47 (gates.tsv). The
    # finishing tables of PLUZ, PNYB and PVUE, the covers and the
    # output-destination tables go by the names of the tables that specify
    # them. Rows 44 and 45 name the colour summary and options of the
    # declaration rows (2224, 2330): the names the table gives are declared
    # nowhere.
    seven='{`unspecified`, `optional-finisher-offset-catch-tray`, `optional-finisher-output-tray`, `optional-finisher-type-a`, `optional-finisher-type-b`, `optional-finisher-type-c`, `optional-finisher-type-sb`}'
    entry AddFennicUIConstraints 'Fennic UI constraint entry' --row-gate '48-52=pageOverrides' \
        --call-after "25:-:AddUIConstraintsForAllFamilies $seven" \
        --call-after '45:id = "PLUZ":AddFennicLinePLUZFinishingUIConstraints' \
        --call-after '45:id = "PJSY":AddFennicPJSYFinishingUIConstraints' \
        --call-after '45:id = "PNYB":AddFennicLinePNYBFinishingUIConstraints' \
        --call-after '45:id = "PUKL":AddFennicPUKLFinishingUIConstraints' \
        --call-after '45:id = "PDKL":AddFennicPDKLFinishingUIConstraints' \
        --call-after '45:id = "PRZK":AddFennicPRZKFinishingUIConstraints' \
        --call-after '45:id = "PVUE":AddFennicLinePVUEFinishingUIConstraints' \
        --call-after '45:id = "PRZB":AddFennicPRZBFinishingUIConstraints' \
        --call-after '45:-:AddFennicCoversUIConstraints' --call-after '45:-:AddFennicOutputDestinationUIConstraints' \
        --call-after '47:pageOverrides:AddSpecialPagesUIConstraints' \
        --mend '44:Target:`zdrv-priv-ui-disc-color-summary` `EQUAL_TO` `unspecified`' \
        --mend '45:Target:`zdrv-priv-ui-disc-color-options` `EQUAL_TO` `unspecified`'
    # The product-line choice after row 3: PRZK takes the PUKL table.
    entry AddFennicOutputDestinationUIConstraints 'Fennic output-destination rows and product dispatch' \
        --row-gate '1-2=not id in {"PRZK", "PRZB"}' \
        --call-after '3:id = "PLUZ":AddFennicLinePLUZOutputDestinationUIConstraints' \
        --call-after '3:id = "PNYB":AddFennicLinePNYBOutputDestinationUIConstraints' \
        --call-after '3:id = "PJSY":AddFennicLinePJSYOutputDestinationUIConstraints' \
        --call-after '3:id = "PUKL":AddFennicLinePUKLOutputDestinationUIConstraints' \
        --call-after '3:id = "PDKL":AddFennicLinePDKLOutputDestinationUIConstraints' \
        --call-after '3:id = "PVUE":AddFennicLinePVUEOutputDestinationUIConstraints' \
        --call-after '3:id = "PRZK":AddFennicLinePUKLOutputDestinationUIConstraints' \
        --call-after '3:id = "PRZB":AddFennicPRZBOutputDestinationUIConstraints'
    entry AddFennicPJSYFinishingUIConstraints 'PJSY finishing rows'
    entry AddFennicPUKLFinishingUIConstraints 'PUKL finishing rows'
    # Row 3's first bound, 182 tenths of a millimetre, is kept as written.
    entry AddFennicPDKLFinishingUIConstraints 'PDKL finishing rows' \
        --call-after 'start:-:AddFennicPUKLFinishingUIConstraints'
    entry AddFennicPRZKFinishingUIConstraints 'PRZK finishing rows'
    entry AddFennicPRZBFinishingUIConstraints 'PRZB finishing rows'
    entry AddFennicPRZBOutputDestinationUIConstraints 'PRZB output-destination rows'
fi
