#!/bin/sh
# Converts the common device rule tables from their Markdown document into
# deviceinterface/rules/ (or OUT), so that a changed table can be converted
# again and diffed with the committed files:
#   scripts/convert_device_rules.sh DOC.md [OUT] [TABLES]
# TABLES names the tables that DOC holds: common (the default) or production.
# The gates' definitions are in deviceinterface/rules/gates.tsv, the cases in
# cases.tsv; both are kept by hand.
set -eu
doc=$1
out=${2:-$(dirname "$0")/../deviceinterface/rules}
convert="python3 $(dirname "$0")/convert_rule_rows.py $doc"
named="--gate G1=G1 --gate G2=G2 --gate G3=G3 --gate G4=G4 --gate G5=G5"
tables=${3:-common}

if [ "$tables" = common ]; then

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
fi

if [ "$tables" = production ]; then
# The production family: the main table in two stretches (the second with its
# three calls), its halftone and output-destination tables.
production="$out/AddProductionConstraints.tsv"
$convert AddProductionConstraints --after '# Part 34.101: Production main table, common rows' \
    --mend '33:Target:`sides` in `AnyJobOrSpecialPage` `EQUAL_TO` `one-sided`' --out "$production"
$convert AddProductionConstraints --after '# Part 34.102: Production main table, product rows' \
    --append --out "$production"
$convert AddProductionConstraintsHalftone --after '# Part 34.103: Production halftone table' \
    --row '10:10a	id in {"1773", "177H"}	`zdrv-driver-pdl` `NOT_EQUAL_TO` `pdl-ps`	`halftone-graphics` in `AnyJobOrException` `NOT_EQUAL_TO` {`1200 x 1200 x 3` (5026 foreign)}	-' \
    --out "$out/AddProductionConstraintsHalftone.tsv"
$convert AddProductionConstraintsOutputDestination --after '# Part 34.104: Production output-destination table' \
    --out "$out/AddProductionConstraintsOutputDestination.tsv"
fi
