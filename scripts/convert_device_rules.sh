#!/bin/sh
# Converts the common device rule tables from their Markdown document into
# deviceinterface/rules/ (or OUT), so that a changed table can be converted
# again and diffed with the committed files:
#   scripts/convert_device_rules.sh DOC.md [OUT]
# The gates' definitions are in deviceinterface/rules/gates.tsv, the cases in
# cases.tsv; both are kept by hand.
set -eu

# The Caldris family: scripts/convert_device_rules.sh caldris DOC14.md DOC15.md [OUT]
# (DOC14 holds the family-wide and most product-line tables, DOC15 the entry,
# its dispatchers and the VSJG and VBUE tables of its own).
if [ "$1" = caldris ]; then
    doc14=$2 doc15=$3
    out=${4:-$(dirname "$0")/../deviceinterface/rules}
    c14="python3 $(dirname "$0")/convert_rule_rows.py $doc14"
    c15="python3 $(dirname "$0")/convert_rule_rows.py $doc15"
    header='row\tgate\ttrigger\ttarget\toptions\n'
    calls() {  # FILE GATE MEMBER: a call line
        printf 'call\t%s\t`%s`\t-\t-\n' "$2" "$3" >> "$1"
    }
    $c14 AddCaldrisColorOptionsConstraints --all --after '# Part 32.101' --out "$out/AddCaldrisColorOptionsConstraints.tsv"
    $c14 AddCaldrisControllerConstraintsAdvanced --all --after '# Part 32.102' \
        --row-gate '8=not id = "DQ83"' --row-gate '9=id = "VBUE"' --row-gate '10=id = "VBUE"' \
        --row-gate '11=id = "VBUE"' --out "$out/AddCaldrisControllerConstraintsAdvanced.tsv"
    $c14 AddCaldrisControllerConstraintsResolution --all --after '# Part 32.103' \
        --row-gate '1=pdl & 0x80' --row-gate '2=pdl & 0x40' --row-gate '3=pdl & 0x200' \
        --row-gate '4=pdl & 0x200 and id = "DQ83"' --row-gate '6=line' --row-gate '7=line' \
        --row-gate '8=id = "DQ83"' --out "$out/AddCaldrisControllerConstraintsResolution.tsv"
    table() {  # DOC MEMBER AFTER [UNTIL]
        doc=$1 member=$2 after=$3
        if [ $# -ge 4 ]; then
            python3 "$(dirname "$0")/convert_rule_rows.py" "$doc" "$member" --all --after "$after" --until "$4" \
                --out "$out/$member.tsv"
        else
            python3 "$(dirname "$0")/convert_rule_rows.py" "$doc" "$member" --all --after "$after" \
                --out "$out/$member.tsv"
        fi
    }
    table "$doc14" AddVBUEConstraintsInstallableOpt '`DeviceInterface::AddVBUEConstraintsInstallableOpt`, in the row' \
        '`DeviceInterface::AddDQ83ConstraintsInstallableOpt`, in the row'
    table "$doc14" AddDQ83ConstraintsInstallableOpt '`DeviceInterface::AddDQ83ConstraintsInstallableOpt`, in the row'
    table "$doc14" AddVBUZConstraintsFinishing 'Table of `DeviceInterface::AddVBUZConstraintsFinishing`' \
        'Table of `DeviceInterface::AddDQ83ConstraintsFinishing`'
    table "$doc14" AddDQ83ConstraintsFinishing 'Table of `DeviceInterface::AddDQ83ConstraintsFinishing`'
    table "$doc14" AddVBUZConstraintsTray 'Table of `DeviceInterface::AddVBUZConstraintsTray`' \
        'Table of `DeviceInterface::AddDQ83ConstraintsTray`'
    table "$doc14" AddDQ83ConstraintsTray 'Table of `DeviceInterface::AddDQ83ConstraintsTray`'
    table "$doc14" AddVBUEConstraintsOutputDestination '`VBUE` table (`DeviceInterface::AddVBUEConstraintsOutputDestination`)' \
        '`VBUZ` table (`DeviceInterface::AddVBUZConstraintsOutputDestination`)'
    table "$doc14" AddVBUZConstraintsOutputDestination '`VBUZ` table (`DeviceInterface::AddVBUZConstraintsOutputDestination`)'
    table "$doc14" AddDQ83ConstraintsOutputDestination '# Part 32.108'
    table "$doc14" AddVSJGConstraintsTray '# Part 32.109'
    table "$doc14" AddVSJGConstraintsFinishing '# Part 32.110'
    table "$doc15" AddVSJGConstraintsInstallableOpt 'Table A, `AddVSJGConstraintsInstallableOpt`' 'Table B,'
    table "$doc15" AddVSJGConstraintsOutputDestination 'Table B, `AddVSJGConstraintsOutputDestination`'
    table "$doc15" AddVBUEConstraintsTray 'Tray table (`AddVBUEConstraintsTray`)' 'Finishing table ('
    table "$doc15" AddVBUEConstraintsFinishing 'Finishing table (`AddVBUEConstraintsFinishing`)'
    # The entry: its rows with the sub-tables called between them.
    $c15 AddCaldrisConstraints --all --after '*Entry table, `AddCaldrisConstraints`.*' --until '*Family-wide sub-tables' \
        --row-gate '7=id in {"VBUZ", "BUFV"}' \
        --call-after '5:-:AddCaldrisControllerConstraintsAdvanced' --call-after '5:-:AddCaldrisColorOptionsConstraints' \
        --call-after '10:-:AddEnvelopeSizeTypeConstraintsUnidirectionalUsability' \
        --call-after '10:-:AddCaldrisControllerConstraintsInstallableOpt' \
        --call-after '10:-:AddCaldrisControllerConstraintsResolution' \
        --call-after '10:-:AddCaldrisControllerConstraintsTray' \
        --call-after '10:-:AddCaldrisControllerConstraintsOutputDestination' \
        --call-after '10:-:AddCaldrisControllerConstraintsFinishing' --out "$out/AddCaldrisConstraints.tsv"
    # The dispatchers: the first product line that matches (the ids are distinct).
    for group in InstallableOpt Tray OutputDestination Finishing; do
        file="$out/AddCaldrisControllerConstraints$group.tsv"
        printf "$header" > "$file"
        [ $group = InstallableOpt ] || calls "$file" 'id in {"VBUZ", "BUFV"}' "AddVBUZConstraints$group"
        calls "$file" 'id = "DQ83"' "AddDQ83Constraints$group"
        calls "$file" 'id = "VSJG"' "AddVSJGConstraints$group"
        calls "$file" 'id = "VBUE"' "AddVBUEConstraints$group"
    done
    $c15 AddCaldrisControllerConstraintsInstallableOpt --all --after '*Installable-option dispatcher' --append \
        --out "$out/AddCaldrisControllerConstraintsInstallableOpt.tsv"
    exit 0
fi

doc=$1
out=${2:-$(dirname "$0")/../deviceinterface/rules}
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
