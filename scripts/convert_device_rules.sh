#!/bin/sh
# Converts the device rule tables from their Markdown documents into
# deviceinterface/rules/ (or OUT), so that a changed table can be converted
# again and diffed with the committed files:
#   scripts/convert_device_rules.sh DOC.md... [OUT]
# The documents are read as one, in the order given. The gates' definitions
# are in deviceinterface/rules/gates.tsv, the cases in cases.tsv; both are
# kept by hand.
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
convert="python3 $(dirname "$0")/convert_rule_rows.py $doc"
named="--gate G1=G1 --gate G2=G2 --gate G3=G3 --gate G4=G4 --gate G5=G5"

$convert AddCollationFeatureSyncConstraints --out "$out/AddCollationFeatureSyncConstraints.tsv"
$convert AddUniversalConstraints $named --out "$out/AddUniversalConstraints.tsv"
$convert AddEnvelopeSizeTypeConstraintsBidirectional \
    --gate 'G1=fennic and id = "PLUZ"' --gate 'G2=fennic and not id = "PLUZ"' \
    --gate 'G3=not fennic and id = "9233"' --gate 'G4=not fennic and not id = "9233"' \
    --out "$out/AddEnvelopeSizeTypeConstraintsBidirectional.tsv"
$convert AddEnvelopeSizeTypeConstraintsUnidirectionalUsability \
    --out "$out/AddEnvelopeSizeTypeConstraintsUnidirectionalUsability.tsv"
$convert AddCommonZCPTConstraints --after 'Read the product information value of "ZCPT_SUPPORT"' $named \
    --out "$out/AddCommonZCPTConstraints.tsv"
$convert AddXpsDriverConstraints --after 'The rows, in the order in which they reach the integrator. No row sets an option.' \
    $named --out "$out/AddXpsDriverConstraints.tsv"

# The common table: its two first calls, then four stretches of rows.
common="$out/AddCommonConstraints.tsv"
printf 'row\tgate\ttrigger\ttarget\toptions\n' > "$common"
printf 'call\t-\t`AddCollationFeatureSyncConstraints`\t-\t-\n' >> "$common"
printf 'call\t-\t`AddCommonZCPTConstraints`\t-\t-\n' >> "$common"
$convert AddCommonConstraints --after 'Rows 1 and 2:' $named --append --out "$common"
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

# The Fennic tables (Applies-to notation): main table, its sub-tables and the
# product-line tray tables. The gates' definitions are in gates.tsv.
if grep -q 'Fennic main table, common rows' "$doc"; then
fennic="$convert --applies"
main="$out/AddFennicControllerConstraints.tsv"
$fennic AddFennicControllerConstraints --after 'After row 47 the table goes on as' \
    --gate 'PostScript driver=pdl & 0x200' --gate 'PCL XL driver=pdl & 0x40' --gate 'PCL 5 driver=pdl & 0x80' \
    --gate 'not PostScript driver=not pdl & 0x200' --gate 'not PCL 5 driver=not pdl & 0x80' \
    --gate 'booklet supported=booklet' --out "$main"
$fennic AddFennicControllerConstraints --after 'Then the table releases the product id and returns.' \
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
$fennic AddFennicControllerConstraintsFinishing --after "$after holds for" --local-set MediaContexts=Media \
    --local-set SidesContexts=Sides --out "$out/AddFennicControllerConstraintsFinishing.tsv"
$fennic AddFennicControllerConstraintsInstallableOpt --after "$after names its" \
    --out "$out/AddFennicControllerConstraintsInstallableOpt.tsv"
$fennic AddFennicControllerConstraintsOutputDestination --after "$after admits its" \
    --out "$out/AddFennicControllerConstraintsOutputDestination.tsv"
$fennic AddFennicControllerConstraintsBypassTrayFeedEdge --after 'In every row the When column is the trigger' \
    --out "$out/AddFennicControllerConstraintsBypassTrayFeedEdge.tsv"
$fennic AddFennicControllerConstraintsTray --after 'Tray table rows, in the order of the tests:' \
    --call 'PUKL tray table=AddPUKLConstraintsTray' --call 'PRZK tray table=AddPRZKConstraintsTray' \
    --call 'PRZB tray table=AddPRZBConstraintsTray' --out "$out/AddFennicControllerConstraintsTray.tsv"
$fennic AddPUKLConstraintsTray --after 'PUKL tray table rows (all apply' --out "$out/AddPUKLConstraintsTray.tsv"
$fennic AddPRZKConstraintsTray --after '(the caller calls it for "PRZK" only)' --out "$out/AddPRZKConstraintsTray.tsv"
$fennic AddPRZBConstraintsTray --after '(the caller calls it for "PRZB" only)' --out "$out/AddPRZBConstraintsTray.tsv"
fi
