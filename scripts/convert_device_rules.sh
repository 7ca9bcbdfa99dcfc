#!/bin/sh
# Converts the device rule tables from their Markdown documents into
# deviceinterface/rules/<family>/ (or OUT/<family>/), so that a changed table
# can be converted again and diffed with the committed files:
#   scripts/convert_device_rules.sh DOC.md... [OUT]
# The documents are read as one, in the order given. The gates' definitions
# are in deviceinterface/rules/gates.tsv, the cases in cases.tsv; both are
# kept by hand. Where a data file deliberately differs from its table, the
# converter option that says so stands with its table below.
set -eu
out=$(dirname "$0")/../deviceinterface/rules
doc=$(mktemp)
trap 'rm -f "$doc"' EXIT
for arg in "$@"; do
    case $arg in
    *.md) cat "$arg" >> "$doc" ;;
    *) out=$arg ;;
    esac
done
for family in common colorui vantra caldris ostrel production fennic; do
    mkdir -p "$out/$family"
done
convert="python3 $(dirname "$0")/convert_rule_rows.py $doc"
named="--gate G1=G1 --gate G2=G2 --gate G3=G3 --gate G4=G4 --gate G5=G5"

$convert AddCollationFeatureSyncConstraints --out "$out/common/AddCollationFeatureSyncConstraints.tsv"
$convert AddUniversalConstraints $named --out "$out/common/AddUniversalConstraints.tsv"
# Row 4 restricts the type of the user's media collection: the media handler
# derives the effective type from it after every change, the effective type
# itself included, so a correction of the effective type alone
# is undone until the run guard stops the two.
$convert AddEnvelopeSizeTypeConstraintsBidirectional \
    --gate 'G1=fennic and id = "PLUZ"' --gate 'G2=fennic and not id = "PLUZ"' \
    --gate 'G3=not fennic and id = "9233"' --gate 'G4=not fennic and not id = "9233"' \
    --mend '4:Target:`media-type` in `AnyEditableMediaCol` `EQUAL_TO` `envelope`' \
    --out "$out/common/AddEnvelopeSizeTypeConstraintsBidirectional.tsv"
$convert AddEnvelopeSizeTypeConstraintsUnidirectionalUsability \
    --out "$out/common/AddEnvelopeSizeTypeConstraintsUnidirectionalUsability.tsv"
$convert AddCommonZCPTConstraints --after 'Read the product information value of "ZCPT_SUPPORT"' $named \
    --out "$out/common/AddCommonZCPTConstraints.tsv"
$convert AddXpsDriverConstraints --after 'The rows, in the order in which they reach the integrator. No row sets an option.' \
    $named --out "$out/common/AddXpsDriverConstraints.tsv"

# The common table: its two first calls, then four stretches of rows.
common="$out/common/AddCommonConstraints.tsv"
$convert AddCommonConstraints --after 'Rows 1 and 2:' $named --call-after start:-:AddCollationFeatureSyncConstraints \
    --call-after start:-:AddCommonZCPTConstraints --out "$common"
$convert AddCommonConstraints --after 'Rows 3 to 30, one run.' $named \
    --trigger '`zdrv-send-zelor-job-ticket` `EQUAL_TO` `Off`' --append --out "$common"
$convert AddCommonConstraints --after 'Rows 31 to 42 (no gate):' --append --out "$common"
$convert AddCommonConstraints --after 'Constraint kind. Every row is a restriction (the default constraint type). Rows 72 to 74 set' \
    --append --out "$common"
$convert AddCommonConstraints --after '- G3: the same test as G2, made again after the block of G2.' \
    --gate G1=hpglOrPclxl --gate 'G2=pdl & 0x200' --gate 'G3=pdl & 0x200' --append --out "$common"
$convert AddCommonConstraints --after '- G4 (row 159): passes when the driver PDL bits AND 0x200 is not 0' \
    --gate 'G1=not id = "VBUE"' --gate G2=autoFile --gate 'G3=pdl & 0x400' --gate 'G4=pdl & 0x200' \
    --call-after '157:G3:AddXpsDriverConstraints' --append --out "$common"

# The colour-UI tables and their runner: four calls, the last unless the
# gray-text feature is required (the runner's calls stand in prose).
if grep -q 'Colour user interface rows, table 1' "$doc"; then
    $convert AddNewColorUIConstraints1 --within 'Colour user interface rows, table 1' --after 'Rows.' \
        --gate G1=G1 --gate 'G2=pdl & 0x200' --out "$out/colorui/AddNewColorUIConstraints1.tsv"
    $convert AddNewColorUIConstraints2 --within 'Colour user interface rows, table 2' --after 'Rows. In every run' \
        --out "$out/colorui/AddNewColorUIConstraints2.tsv"
fi
if grep -q 'Colour-UI rule runner and colour-UI table 3' "$doc"; then
    $convert AddNewColorUIConstraints --calls-only --call-after start:-:AddNewColorUIConstraints1 \
        --call-after start:-:AddNewColorUIConstraints2 --call-after start:-:AddNewColorUIConstraints3 \
        --call-after 'start:not required(`undefined-source-rgb-text`):AddNewColorUIConstraints4' \
        --out "$out/colorui/AddNewColorUIConstraints.tsv"
    $convert AddNewColorUIConstraints3 --within 'Colour-UI rule runner and colour-UI table 3' \
        --after 'Rows of colour-UI table 3' --out "$out/colorui/AddNewColorUIConstraints3.tsv"
    $convert AddNewColorUIConstraints4 --within 'Colour-UI table 4' --after 'Rows, in the row notation' \
        --row-gate '1-36=zpif' --row-gate '37-38=zpif and id = "XFKY"' --row-gate '39-40=zpif and not id = "XFKY"' \
        --out "$out/colorui/AddNewColorUIConstraints4.tsv"

    # The Vantra tables.
    $convert AddVantraZPIFConstraints --within 'Vantra separator-page rules' --after 'Rows, in the row notation' \
        --out "$out/vantra/AddVantraZPIFConstraints.tsv"
    $convert AddVantraConstraintsOutputDestination --within 'Vantra output-destination and colour-option rules' \
        --after 'Rows, in the row notation' --row-gate '1=not fourIds' --row-gate '2=fourIds' \
        --out "$out/vantra/AddVantraConstraintsOutputDestination.tsv"
    $convert AddColorOptionsConstraints --within 'Vantra output-destination and colour-option rules' \
        --after '3. Hand over row 8.' --row-gate '7=pdl & 0x200' --out "$out/vantra/AddColorOptionsConstraints.tsv"
    vantra="$out/vantra/AddVantraConstraints.tsv"
    $convert AddVantraConstraints --within 'Vantra family rules: entry and general block' \
        --after 'Rows 1 to 43, in the order' \
        --call-after '2:-:AddColorOptionsConstraints' --call-after '7:-:AddVantraConstraintsOutputDestination' \
        --row-gate '4=id = "2583"' --row-gate '8-9=id = "OBYC"' --row-gate '10=sidesIds' \
        --row-gate '11-15=duplexIds' --row-gate '16=id in {"2923", "4423", "6883", "6823", "682X", "6623", "662X"}' \
        --row-gate '17=not id = "4423"' --row-gate '23=id in {"XWLA", "WLAV"}' --row-gate '25=id = "2923"' \
        --row-gate '26=colour and not id in {"XWLA", "WLAV", "XFKY", "2583"}' \
        --row-gate '27=colour and id = "2583"' --row-gate '28-29=colour and id in {"XWLA", "WLAV"}' \
        --row-gate '30-31=engine' \
        --row-gate '32=model in {"Zelor Vantra 6833N", "Zelor Vantra 6833DN", "Zelor Vantra 2583B", "Zelor Vantra 2583N", "Zelor Vantra 4483B"}' \
        --row-gate '33=model in {"Zelor Vantra 6833N", "Zelor Vantra 6833DN"}' \
        --row-gate '34=id in {"1833", "2583", "4133", "4483"}' --row-gate '35-39=id = "6133"' \
        --row-gate '40-42=id = "6883"' --row-gate '43=id in {"1833", "2583"}' --out "$vantra"
    $convert AddVantraConstraints --within 'Vantra family rules: tray, finishing and media block' \
        --after 'Rows 44 to 93, in the order' \
        --row-gate '44-47=tray2' --row-gate '48-50=tray6' --row-gate '51-52=tray5' --row-gate '53=tray4' \
        --row-gate '54-56=tray3' --row-gate '57-59=tray1' --row-gate '60=finisher2' --row-gate '61-62=finisher1' \
        --row-gate '63=hpgl and id = "XFKY"' --row-gate '64=hpgl and id = "1833"' --row-gate '65=hpgl' \
        --row-gate '66=pdl & 0x40' --row-gate '67=postscript' \
        --row-gate '68=postscript and not id in {"2923", "2583", "2983"}' \
        --row-gate '69=id in {"XWLA", "XFKY", "WLAV"}' --row-gate '70=id in {"6823", "6623", "682X", "662X", "XFKY"}' \
        --row-gate '72-75=id = "4483"' --row-gate '76-83=id = "XFKY"' --row-gate '86=id = "XFKY"' \
        --row-gate '89=id in {"8833", "8883", "4423"}' \
        --call-after '93:supported(`zdrv-print-zpif`):AddVantraZPIFConstraints' --append --out "$vantra"
fi

# The Caldris family. Conjunctions keep their brackets; decimal millimetres
# stay decimal.
if grep -q 'Caldris colour-option rules' "$doc"; then
    caldris() {  # MEMBER OPTIONS...: every numbered table the options name
        member=$1
        shift
        $convert "$member" --all --keep-conjunction-brackets "$@" --out "$out/caldris/$member.tsv"
    }
    # The colour options run the colour-UI tables before their own rows.
    caldris AddCaldrisColorOptionsConstraints --within 'Caldris colour-option rules' \
        --call-after start:-:AddNewColorUIConstraints
    caldris AddCaldrisControllerConstraintsAdvanced --within 'Caldris controller advanced rules' \
        --row-gate '8=not id = "DQ83"' --row-gate '9-11=id = "VBUE"'
    caldris AddCaldrisControllerConstraintsResolution --within 'Caldris printer-resolution rules' \
        --row-gate '1=pdl & 0x80' --row-gate '2=pdl & 0x40' --row-gate '3=pdl & 0x200' \
        --row-gate '4=pdl & 0x200 and id = "DQ83"' --row-gate '6-7=line' --row-gate '8=id = "DQ83"'
    lines='Installable-option rules of the VBUE and DQ83 lines'
    caldris AddVBUEConstraintsInstallableOpt --within "$lines" \
        --after '`DeviceInterface::AddVBUEConstraintsInstallableOpt`, in the row' \
        --until '`DeviceInterface::AddDQ83ConstraintsInstallableOpt`, in the row'
    caldris AddDQ83ConstraintsInstallableOpt --within "$lines" \
        --after '`DeviceInterface::AddDQ83ConstraintsInstallableOpt`, in the row'
    lines='Finishing rules of the VBUZ and DQ83 lines'
    caldris AddVBUZConstraintsFinishing --within "$lines" --after 'Table of `DeviceInterface::AddVBUZConstraintsFinishing`' \
        --until 'Table of `DeviceInterface::AddDQ83ConstraintsFinishing`'
    caldris AddDQ83ConstraintsFinishing --within "$lines" --after 'Table of `DeviceInterface::AddDQ83ConstraintsFinishing`'
    lines='Tray rules of the VBUZ and DQ83 lines'
    caldris AddVBUZConstraintsTray --within "$lines" --after 'Table of `DeviceInterface::AddVBUZConstraintsTray`' \
        --until 'Table of `DeviceInterface::AddDQ83ConstraintsTray`'
    caldris AddDQ83ConstraintsTray --within "$lines" --after 'Table of `DeviceInterface::AddDQ83ConstraintsTray`'
    lines='Output-destination rules of the VBUE and VBUZ lines'
    caldris AddVBUEConstraintsOutputDestination --within "$lines" \
        --after '`VBUE` table (`DeviceInterface::AddVBUEConstraintsOutputDestination`)' \
        --until '`VBUZ` table (`DeviceInterface::AddVBUZConstraintsOutputDestination`)'
    caldris AddVBUZConstraintsOutputDestination --within "$lines" \
        --after '`VBUZ` table (`DeviceInterface::AddVBUZConstraintsOutputDestination`)'
    caldris AddDQ83ConstraintsOutputDestination --within 'Output-destination rules of the DQ83 line'
    caldris AddVSJGConstraintsTray --within 'Tray rules of the VSJG line'
    caldris AddVSJGConstraintsFinishing --within 'Finishing rules of the VSJG line'
    lines='VSJG product line: installable options and output destinations'
    caldris AddVSJGConstraintsInstallableOpt --within "$lines" --after 'Table A, `AddVSJGConstraintsInstallableOpt`' \
        --until 'Table B,'
    caldris AddVSJGConstraintsOutputDestination --within "$lines" --after 'Table B, `AddVSJGConstraintsOutputDestination`'
    lines='VBUE product line: trays and finishing'
    caldris AddVBUEConstraintsTray --within "$lines" --after 'Tray table (`AddVBUEConstraintsTray`)' --until 'Finishing table ('
    caldris AddVBUEConstraintsFinishing --within "$lines" --after 'Finishing table (`AddVBUEConstraintsFinishing`)'
    # The entry: its rows with the sub-tables called between them (the calls
    # stand in its steps).
    entry='Caldris family entry table and product-line dispatch'
    caldris AddCaldrisConstraints --within "$entry" --after '*Entry table, `AddCaldrisConstraints`.*' \
        --until '*Family-wide sub-tables' --row-gate '7=id in {"VBUZ", "BUFV"}' \
        --call-after '5:-:AddCaldrisControllerConstraintsAdvanced' --call-after '5:-:AddCaldrisColorOptionsConstraints' \
        --call-after '10:-:AddEnvelopeSizeTypeConstraintsUnidirectionalUsability' \
        --call-after '10:-:AddCaldrisControllerConstraintsInstallableOpt' \
        --call-after '10:-:AddCaldrisControllerConstraintsResolution' \
        --call-after '10:-:AddCaldrisControllerConstraintsTray' \
        --call-after '10:-:AddCaldrisControllerConstraintsOutputDestination' \
        --call-after '10:-:AddCaldrisControllerConstraintsFinishing'
    # The dispatchers call the first product line that matches; the ids are
    # distinct, so each call is gated by its own ids.
    for group in Tray OutputDestination Finishing; do
        $convert AddCaldrisControllerConstraints$group --within "$entry" --dispatch '*Dispatchers.*' --distinct-ids \
            --calls-only --out "$out/caldris/AddCaldrisControllerConstraints$group.tsv"
    done
    caldris AddCaldrisControllerConstraintsInstallableOpt --within "$entry" --dispatch '*Dispatchers.*' --distinct-ids \
        --after '*Installable-option dispatcher'
fi

# The Ostrel family. Conjunctions keep their brackets. The first-match chains
# of the entry and of the third common table are the named gates of
# gates.tsv (opt1-6, media1-3, tray1-2, od1-5).
if grep -q 'Ostrel family entry table and product-line dispatch' "$doc"; then
    ostrel() {  # MEMBER OPTIONS...: every numbered table the options name
        member=$1
        shift
        $convert "$member" --all --keep-conjunction-brackets "$@" --out "$out/ostrel/$member.tsv"
    }
    ids_8='id in {"DR83", "DV98", "DRKX", "DRKW", "DRYW", "DRUE", "9233", "9933"}'
    ids_5='id in {"DR83", "DV98", "DRKX", "DRKW", "DRYW"}'
    ostrel AddCommonOstrelConstraints --within 'Common Ostrel table 1' --until '**Failure handling' \
        --row-gate '2=pdl & 0x80' --row-gate '3=pdl & 0x40 and not id in {"9933", "9233"}' \
        --row-gate "4=pdl & 0x40 and not id in {\"9933\", \"9233\"} and $ids_5" --row-gate '5=pdl & 0x200' \
        --row-gate '6-7=pdl & 0x200 and id in {"DN28", "DS48", "DRUN", "DWNY"}' \
        --row-gate "8=pdl & 0x200 and $ids_8" --row-gate '9=pdl & 0x200 and id in {"DS83", "DWFY"}' \
        --row-gate '10=pdl & 0x200 and id in {"DG48", "DEKV"}' \
        --row-gate '17=id in {"DV98", "DRKX", "DRKW", "DRYW"}' --row-gate '18=color' --row-gate '19-20=not color'
    ostrel AddCommonOstrelConstraints2 --within 'Common Ostrel table 2' --until '**Failure handling' \
        --row-gate '1=id = "OBYC"' --row-gate '2-3=id = "DS48"' \
        --row-gate '4=id = "DK48"' --row-gate '7=not id = "DRUN"' --row-gate '8=not id in {"DRUN", "DS48"}' \
        --row-gate '9-10=id in {"DNJB", "DEKV", "DG48"}' --row-gate '11=id in {"DS83", "DWFY"}' \
        --row-gate '12-13=id in {"DG48", "DEKV"}' --row-gate '14=id in {"DN28", "DS83", "DK48", "DRUN", "DWNY"}' \
        --row-gate '15=id = "DS48"'
    # Table 3: the output-destination dispatch, then its rows of both parts.
    # The DG48 test's calls (and its row 17) come after the DS48 test's rows
    # 1-16: row numbers rise, and the two tests never both hold.
    t3="$out/ostrel/AddCommonOstrelConstraints3.tsv"
    ostrel AddCommonOstrelConstraints3 --within 'Common Ostrel table 3, first part' \
        --dispatch '1. Output-destination dispatch.' --dispatch-gates od1,od2,od3,od4,od5 --dispatch-after DG48:16 \
        --after 'Rows 1–16 are added only when' --until '**Edge cases' \
        --row-gate 1-16=od5 --row-gate '17=od4' --row-gate '18=id = "DN28"' \
        --row-gate '19=id = "DS83" and not model = "Zelor Ambrel 8383" and not model = "Zelor Ambrel 8393"' \
        --row-gate "20-22=$ids_5" --row-gate '23-25=id in {"DV98", "DRYW"}' --row-gate '26=id = "DRKW"' \
        --row-gate "27=$ids_5" --row-gate '29-30=id = "OBYC"'
    ostrel AddCommonOstrelConstraints3 --within 'Common Ostrel table 3, second part' \
        --after 'Rows 31–38 are added only when' --until '**Edge cases' \
        --row-gate '31-38=id = "DXUZ"' --row-gate '39-40=id in {"DG48", "DEKV"}' \
        --row-gate '41=id in {"DG48", "DEKV", "DK48", "DNJB"}' --row-gate '43-48=id in {"DR83", "DV98", "DRYW"}' \
        --row-gate '49-56=id = "DRKW"' --row-gate '57-58=id = "DWNY"' --row-gate '59=id in {"DS48", "DN28"}' \
        --append
    # Installable options: table A by product id, tables B to G whole.
    lines='Ostrel installable-option tables'
    ostrel AddOstrelConstraintsInstallableOpt --within "$lines" --after '*Table A, `AddOstrelConstraintsInstallableOpt`' \
        --until '*Table B,' \
        --row-gate '1=id in {"DV98", "DRKW", "DRKX", "DRYW"}' --row-gate '2=id in {"DRUN", "DWNY"}' \
        --row-gate '3=id in {"DG48", "DEKV", "DNJB", "DK48", "DN28", "DS48", "DS83", "DWFY"}' \
        --row-gate '4=id in {"DG48", "DEKV", "DK48"}' --row-gate '5=id in {"DRUN", "DWNY"}' \
        --row-gate '6=id in {"DN28", "DS48"}' --row-gate '7=id in {"DG48", "DEKV", "DK48", "DS83", "DWFY"}'
    ostrel AddDG48ConstraintsInstallableOpt --within "$lines" --after '*Table B, `AddDG48ConstraintsInstallableOpt`' \
        --until '*Table C,'
    ostrel AddDS48ConstraintsInstallableOpt --within "$lines" --after '*Table C, `AddDS48ConstraintsInstallableOpt`' \
        --until '*Table D,'
    ostrel AddDN28ConstraintsInstallableOpt --within "$lines" --after '*Table D, `AddDN28ConstraintsInstallableOpt`' \
        --until '*Table E,'
    ostrel Add9933ConstraintsInstallableOpt --within "$lines" --after '*Table E, `Add9933ConstraintsInstallableOpt`' \
        --until '*Table F,'
    ostrel Add9233ConstraintsInstallableOpt --within "$lines" --after '*Table F, `Add9233ConstraintsInstallableOpt`' \
        --until '*Table G,'
    ostrel AddDRUNConstraintsInstallableOpt --within "$lines" --after '*Table G, `AddDRUNConstraintsInstallableOpt`' \
        --until '**Edge cases'
    lines='Morlith- and Solbrim-based tables'
    ostrel AddMorlithBasedConstraints --within "$lines" --after '`Morlith` table (`AddMorlithBasedConstraints`)' \
        --until '`Solbrim` table'
    ostrel AddSolbrimBasedConstraints --within "$lines" --after '`Solbrim` table (`AddSolbrimBasedConstraints`)' \
        --until 'What the rows do'
    lines='Output-destination tables of the DS83, DK48, DS48 and DRUN lines'
    ostrel AddDS83ConstraintsOutputDestination --within "$lines" \
        --after 'Table 1, `AddDS83ConstraintsOutputDestination`' --until 'Table 2,'
    ostrel AddDK48ConstraintsOutputDestination --within "$lines" \
        --after 'Table 2, `AddDK48ConstraintsOutputDestination`' --until 'Table 3,'
    ostrel AddDK48Constraints --within "$lines" --after 'Table 3, `AddDK48Constraints`' --until 'Table 4,'
    ostrel AddDS48ConstraintsOutputDestination --within "$lines" \
        --after 'Table 4, `AddDS48ConstraintsOutputDestination`' --until 'Table 5,'
    ostrel AddDRUNConstraintsOutputDestination --within "$lines" \
        --after 'Table 5, `AddDRUNConstraintsOutputDestination`' --until '**Failure handling'
    lines='Output-destination tables of the DNJB and DG48 lines'
    ostrel AddDNJBConstraintsOutputDestination --within "$lines" \
        --after 'Table A, `AddDNJBConstraintsOutputDestination`' --until 'Table B,'
    ostrel AddDG48ConstraintsOutputDestination --within "$lines" \
        --after 'Table B, `AddDG48ConstraintsOutputDestination`' --until 'Table C,'
    ostrel AddDG48ConstraintsOutputDestination2 --within "$lines" \
        --after 'Table C, `AddDG48ConstraintsOutputDestination2`' --until 'Table D,'
    ostrel AddDG48ConstraintsOutputDestination3 --within "$lines" \
        --after 'Table D, `AddDG48ConstraintsOutputDestination3`' --until '**Failure handling'
    lines='Tray and page-delivery tables'
    ostrel AddDS48ConstraintsPageDelivery --within "$lines" --after '*Table A, `AddDS48ConstraintsPageDelivery`' \
        --until '*Table B,'
    ostrel AddDV98ConstraintsTray --within "$lines" --after '*Table B, `AddDV98ConstraintsTray`' --until '*Table C,'
    ostrel AddDG48ConstraintsTray --within "$lines" --after '*Table C, `AddDG48ConstraintsTray`' --until '*Table D,'
    ostrel AddDS83ConstraintsTray --within "$lines" --after '*Table D, `AddDS83ConstraintsTray`' --until '*Table E,'
    ostrel AddDRUNConstraintsTray --within "$lines" --after '*Table E, `AddDRUNConstraintsTray`' --until '*Table F,'
    ostrel AddDS48ConstraintsTray --within "$lines" --after '*Table F, `AddDS48ConstraintsTray`' --until 'What the rows do'
    ostrel AddDRUEConstriants --within 'DRUE table' --until '**Edge cases'
    lines='Media tables of the 9933 and 9233 lines'
    ostrel Add9933ConstraintsMedia --within "$lines" --after '*Table A, `Add9933ConstraintsMedia`' --until '*Table B,'
    ostrel Add9233ConstraintsMedia --within "$lines" --after '*Table B, `Add9233ConstraintsMedia`' --until '**Edge cases'
    # The entry: the five tables every printer gets (the colour-UI tables
    # after table 3), then the product lines, as its steps give them.
    ostrel AddOstrelConstraints --within 'Ostrel family entry table and product-line dispatch' \
        --after 'Rows 1–6: only when the product id is `DRUN`' --until 'What the rows do' \
        --call-after start:-:AddCommonOstrelConstraints --call-after start:-:AddCommonOstrelConstraints2 \
        --call-after start:-:AddCommonOstrelConstraints3 --call-after start:-:AddNewColorUIConstraints \
        --call-after start:-:AddOstrelConstraintsInstallableOpt \
        --call-after start:opt1:AddDG48ConstraintsInstallableOpt --call-after start:opt2:AddDS48ConstraintsInstallableOpt \
        --call-after start:opt3:AddDN28ConstraintsInstallableOpt --call-after start:opt4:Add9933ConstraintsInstallableOpt \
        --call-after start:opt5:Add9233ConstraintsInstallableOpt --call-after start:opt6:AddDRUNConstraintsInstallableOpt \
        --call-after start:opt6:AddDRUNConstraintsTray \
        --row-gate 1-6=opt6 --row-gate 7-8=tray1 --row-gate '9-11=id in {"DNJB", "DEKV", "DG48"}' \
        --call-after '6:id in {"DV98", "DRYW"}:AddDV98ConstraintsTray' --call-after '6:media1:AddDRUEConstriants' \
        --call-after '6:media2:Add9233ConstraintsMedia' --call-after '6:media3:Add9933ConstraintsMedia' \
        --call-after '6:id in {"DG48", "DEKV"}:AddDG48ConstraintsTray' --call-after '6:tray1:AddDS83ConstraintsTray' \
        --call-after '6:tray1:AddDS83ConstraintsOutputDestination' \
        --call-after '8:tray2:AddDS48ConstraintsPageDelivery' --call-after '8:tray2:AddDS48ConstraintsTray' \
        --call-after '8:id = "DN28":AddEnvelopeSizeTypeConstraintsUnidirectionalUsability' \
        --call-after '8:not id = "DN28":AddEnvelopeSizeTypeConstraintsBidirectional' \
        --call-after '8:id in {"DK48", "DG48", "DNJB", "DS83", "DWFY"}:AddMorlithBasedConstraints' \
        --call-after '8:id = "DEKV":AddSolbrimBasedConstraints'
fi

# The production family (the Applies-to notation). Conjunctions keep their
# brackets; a size pair with a decimal bound is in tenths of a millimetre;
# feature g is written as the plain feature.
if grep -q 'Production main table, common rows' "$doc"; then
    production="$convert --keep-conjunction-brackets --decimal-mm-in-tenths --plain-feature-operand"
    main="$out/production/AddProductionConstraints.tsv"
    # Row 33 restricts the sides of the pages it tests, the job and every
    # special page, not only the job's.
    $production AddProductionConstraints --within 'Production main table, common rows' \
        --after '**Algorithms' \
        --mend '33:Target:`sides` in `AnyJobOrSpecialPage` `EQUAL_TO` `one-sided`' --out "$main"
    $production AddProductionConstraints --within 'Production main table, product rows' --after '**Algorithms' \
        --append --out "$main"
    # Row 10a, left to the implementer: 1200 x 1200 x 3 of the text feature
    # for the graphics halftone.
    $production AddProductionConstraintsHalftone --within 'Production halftone table' --after '**Algorithms' \
        --insert-row '10:10a	id in {"1773", "177H"}	`zdrv-driver-pdl` `NOT_EQUAL_TO` `pdl-ps`	`halftone-graphics` in `AnyJobOrException` `NOT_EQUAL_TO` {`1200 x 1200 x 3` (5026 foreign)}	-' \
        --out "$out/production/AddProductionConstraintsHalftone.tsv"
    $production AddProductionConstraintsOutputDestination --within 'Production output-destination table' \
        --after '**Algorithms' --out "$out/production/AddProductionConstraintsOutputDestination.tsv"
fi

# The Fennic tables (the Applies-to notation): main table, its sub-tables and
# the product-line tray tables. A size pair with a decimal bound is in tenths
# of a millimetre; feature g is written as the plain feature.
if grep -q 'Fennic main table, common rows' "$doc"; then
    fennic="$convert --decimal-mm-in-tenths --plain-feature-operand"
    main="$out/fennic/AddFennicControllerConstraints.tsv"
    $fennic AddFennicControllerConstraints --within 'Fennic main table, common rows' \
        --after 'After row 47 the table goes on as' \
        --gate 'PostScript driver=pdl & 0x200' --gate 'PCL XL driver=pdl & 0x40' --gate 'PCL 5 driver=pdl & 0x80' \
        --gate 'not PostScript driver=not pdl & 0x200' --gate 'not PCL 5 driver=not pdl & 0x80' \
        --gate 'booklet supported=booklet' --out "$main"
    $fennic AddFennicControllerConstraints --within 'Fennic main table, product rows and sub-tables' \
        --after 'Then the table releases the product id and returns.' \
        --gate 'row 48=ps' --gate 'row 49=ps' --gate 'row 50=pcl5' --gate 'row 51=pluz' --gate 'row 52=pluz' \
        --gate 'row 53=pjsy' --gate 'row 54=pukl' --gate 'row 55=pukl' --gate 'row 56=pukl' \
        --call 'installable-option=AddFennicControllerConstraintsInstallableOpt' \
        --call 'output-destination=AddFennicControllerConstraintsOutputDestination' \
        --call 'the tray table=AddFennicControllerConstraintsTray' \
        --call 'bypass-tray=AddFennicControllerConstraintsBypassTrayFeedEdge' \
        --call 'finishing=AddFennicControllerConstraintsFinishing' \
        --call 'envelope=AddEnvelopeSizeTypeConstraintsBidirectional' \
        --call 'colour-UI=AddNewColorUIConstraints' --append --out "$main"
    after='The table below lists the rows in the order in which they are added; a printer receives, in this order, exactly the rows whose gate'
    $fennic AddFennicControllerConstraintsFinishing --within 'Fennic finishing table' --after "$after holds for" \
        --local-set MediaContexts=Media --local-set SidesContexts=Sides \
        --out "$out/fennic/AddFennicControllerConstraintsFinishing.tsv"
    $fennic AddFennicControllerConstraintsInstallableOpt --within 'Fennic installable-option table' \
        --after "$after names its" --out "$out/fennic/AddFennicControllerConstraintsInstallableOpt.tsv"
    $fennic AddFennicControllerConstraintsOutputDestination --within 'Fennic output-destination table' \
        --after "$after admits its" --out "$out/fennic/AddFennicControllerConstraintsOutputDestination.tsv"
    $fennic AddFennicControllerConstraintsBypassTrayFeedEdge --within 'Fennic bypass-tray feed-edge table' \
        --after 'In every row the When column is the trigger' \
        --out "$out/fennic/AddFennicControllerConstraintsBypassTrayFeedEdge.tsv"
    trays='Fennic tray table and PUKL tray table'
    $fennic AddFennicControllerConstraintsTray --within "$trays" --after 'Tray table rows, in the order of the tests:' \
        --call 'PUKL tray table=AddPUKLConstraintsTray' --call 'PRZK tray table=AddPRZKConstraintsTray' \
        --call 'PRZB tray table=AddPRZBConstraintsTray' --out "$out/fennic/AddFennicControllerConstraintsTray.tsv"
    $fennic AddPUKLConstraintsTray --within "$trays" --after 'PUKL tray table rows (all apply' \
        --out "$out/fennic/AddPUKLConstraintsTray.tsv"
    $fennic AddPRZKConstraintsTray --within 'PRZK tray table' --after '(the caller calls it for "PRZK" only)' \
        --out "$out/fennic/AddPRZKConstraintsTray.tsv"
    $fennic AddPRZBConstraintsTray --within 'PRZB tray table' --after '(the caller calls it for "PRZB" only)' \
        --out "$out/fennic/AddPRZBConstraintsTray.tsv"
fi

# The common colour rows of the integration (the numeric notation). The
# gates are the named gates of gates.tsv; "or" joins conditions with the
# operator that makes a trigger of both.
if grep -q 'Common device features and colour rules' "$doc"; then
    $convert IntegrateSourceDataCommon --within 'Common device features and colour rules' \
        --after 'Rule rows (order of addition' \
        --name 'SJ=`job-save-disposition`/`save-info` item 0/`force-color-pdl`' \
        --gate 'colour device=color' --gate 'not colour device, 115 supported=BW' \
        --gate 'colour device, 115 and SJ supported=SJ' \
        --gate 'colour device, 115 supported, SJ not supported, 673 supported, family 8431, 8433 or 8434, mono=T1 and mono' \
        --gate 'colour device, 115 supported, SJ not supported, not in the case of rows 13 to 15, driver bit set, family 8430, 673 supported, mono=T2 and S673 and mono' \
        --gate 'colour device, 115 supported, SJ not supported, not in the case of rows 13 to 18 (driver bit clear or family other than 8430), mono=T3 and mono' \
        --gate 'colour change not allowed=not colorchange' --gate 'always=-' --gate 'mono=mono' \
        --gate 'not mono=not mono' --out "$out/common/IntegrateSourceDataCommon.tsv"
fi
