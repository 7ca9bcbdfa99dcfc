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

# The colour-UI tables and their runner: four calls, the last unless the
# gray-text feature is required.
if grep -q 'Colour user interface rows, table 1' "$doc"; then
    $convert AddNewColorUIConstraints1 --within 'Colour user interface rows, table 1' --after 'Rows.' \
        --gate G1=G1 --gate 'G2=pdl & 0x200' --out "$out/AddNewColorUIConstraints1.tsv"
    $convert AddNewColorUIConstraints2 --within 'Colour user interface rows, table 2' --after 'Rows. In every run' \
        --out "$out/AddNewColorUIConstraints2.tsv"
fi
if grep -q 'Colour-UI rule runner and colour-UI table 3' "$doc"; then
    runner="$out/AddNewColorUIConstraints.tsv"
    printf 'row\tgate\ttrigger\ttarget\toptions\n' > "$runner"
    for n in 1 2 3; do printf 'call\t-\t`AddNewColorUIConstraints%s`\t-\t-\n' $n >> "$runner"; done
    printf 'call\tnot required(`undefined-source-rgb-text`)\t`AddNewColorUIConstraints4`\t-\t-\n' >> "$runner"
    $convert AddNewColorUIConstraints3 --within 'Colour-UI rule runner and colour-UI table 3' \
        --after 'Rows of colour-UI table 3' --out "$out/AddNewColorUIConstraints3.tsv"
    $convert AddNewColorUIConstraints4 --within 'Colour-UI table 4' --after 'Rows, in the row notation' \
        --row-gate '1-36=zpif' --row-gate '37-38=zpif and id = "XFKY"' --row-gate '39-40=zpif and not id = "XFKY"' \
        --out "$out/AddNewColorUIConstraints4.tsv"

    # The Vantra tables.
    $convert AddVantraZPIFConstraints --within 'Vantra separator-page rules' --after 'Rows, in the row notation' \
        --out "$out/AddVantraZPIFConstraints.tsv"
    $convert AddVantraConstraintsOutputDestination --within 'Vantra output-destination and colour-option rules' \
        --after 'Rows, in the row notation' --row-gate '1=not fourIds' --row-gate '2=fourIds' \
        --out "$out/AddVantraConstraintsOutputDestination.tsv"
    $convert AddColorOptionsConstraints --within 'Vantra output-destination and colour-option rules' \
        --after '3. Hand over row 8.' --row-gate '7=pdl & 0x200' --out "$out/AddColorOptionsConstraints.tsv"
    vantra="$out/AddVantraConstraints.tsv"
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
