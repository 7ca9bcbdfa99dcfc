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

# The Ostrel family: scripts/convert_device_rules.sh ostrel DOC15.md [OUT]
# The first-match chains of the entry and of the third common table are the
# named gates of gates.tsv (opt1-6, media1-3, tray1-2, od1-5).
if [ "$1" = ostrel ]; then
    doc=$2
    out=${3:-$(dirname "$0")/../deviceinterface/rules}
    convert="python3 $(dirname "$0")/convert_rule_rows.py $doc"
    call() {  # FILE GATE MEMBER: a call line
        printf 'call\t%s\t`%s`\t-\t-\n' "$2" "$3" >> "$1"
    }
    part() {  # MEMBER PART NEXT-LINE [ARGS...]: every numbered table of the part
        member=$1 after=$2 until=$3
        shift 3
        $convert "$member" --all --after "$after" --until "$until" "$@" --out "$out/$member.tsv"
    }
    ids_8='id in {"DR83", "DV98", "DRKX", "DRKW", "DRYW", "DRUE", "9233", "9933"}'
    ids_5='id in {"DR83", "DV98", "DRKX", "DRKW", "DRYW"}'
    # Table 1.
    part AddCommonOstrelConstraints '# Part 33.102' '**Failure handling' \
        --row-gate '2=pdl & 0x80' --row-gate '3=pdl & 0x40 and not id in {"9933", "9233"}' \
        --row-gate "4=pdl & 0x40 and not id in {\"9933\", \"9233\"} and $ids_5" --row-gate '5=pdl & 0x200' \
        --row-gate '6=pdl & 0x200 and id in {"DN28", "DS48", "DRUN", "DWNY"}' \
        --row-gate '7=pdl & 0x200 and id in {"DN28", "DS48", "DRUN", "DWNY"}' \
        --row-gate "8=pdl & 0x200 and $ids_8" --row-gate '9=pdl & 0x200 and id in {"DS83", "DWFY"}' \
        --row-gate '10=pdl & 0x200 and id in {"DG48", "DEKV"}' \
        --row-gate '17=id in {"DV98", "DRKX", "DRKW", "DRYW"}' --row-gate '18=color' \
        --row-gate '19=not color' --row-gate '20=not color'
    # Table 2.
    part AddCommonOstrelConstraints2 '# Part 33.103' '**Failure handling' \
        --row-gate '1=id = "OBYC"' --row-gate '2=id = "DS48"' --row-gate '3=id = "DS48"' \
        --row-gate '4=id = "DK48"' --row-gate '7=not id = "DRUN"' --row-gate '8=not id in {"DRUN", "DS48"}' \
        --row-gate '9-10=id in {"DNJB", "DEKV", "DG48"}' --row-gate '11=id in {"DS83", "DWFY"}' \
        --row-gate '12-13=id in {"DG48", "DEKV"}' --row-gate '14=id in {"DN28", "DS83", "DK48", "DRUN", "DWNY"}' \
        --row-gate '15=id = "DS48"'
    # Table 3: the output-destination dispatch (the DS48 branch before the
    # DG48 one: the ids are distinct, so the rows keep their numbering), then
    # its rows of both parts.
    t3="$out/AddCommonOstrelConstraints3.tsv"
    printf 'row\tgate\ttrigger\ttarget\toptions\n' > "$t3"
    call "$t3" od1 AddDK48ConstraintsOutputDestination
    call "$t3" od1 AddDK48Constraints
    call "$t3" od2 AddDRUNConstraintsOutputDestination
    call "$t3" od3 AddDNJBConstraintsOutputDestination
    call "$t3" od5 AddDS48ConstraintsOutputDestination
    $convert AddCommonOstrelConstraints3 --all --after 'Rows 1–16 are added only when' --until '**Edge cases' \
        --row-gate 1-16=od5 --row-gate '17=od4' --row-gate '18=id = "DN28"' \
        --row-gate '19=id = "DS83" and not model = "Zelor Ambrel 8383" and not model = "Zelor Ambrel 8393"' \
        --row-gate "20-22=$ids_5" --row-gate '23-25=id in {"DV98", "DRYW"}' --row-gate '26=id = "DRKW"' \
        --row-gate "27=$ids_5" --row-gate '29-30=id = "OBYC"' \
        --call-after '16:od4:AddDG48ConstraintsOutputDestination' \
        --call-after '16:od4:AddDG48ConstraintsOutputDestination2' \
        --call-after '16:od4:AddDG48ConstraintsOutputDestination3' --gate od4=od4 --append --out "$t3"
    $convert AddCommonOstrelConstraints3 --all --after 'Rows 31–38 are added only when' --until '**Edge cases' \
        --row-gate '31-38=id = "DXUZ"' --row-gate '39-40=id in {"DG48", "DEKV"}' \
        --row-gate '41=id in {"DG48", "DEKV", "DK48", "DNJB"}' --row-gate '43-48=id in {"DR83", "DV98", "DRYW"}' \
        --row-gate '49-56=id = "DRKW"' --row-gate '57-58=id = "DWNY"' --row-gate '59=id in {"DS48", "DN28"}' \
        --append --out "$t3"
    # Installable options, table A by product id, tables B to G whole.
    part AddOstrelConstraintsInstallableOpt '*Table A, `AddOstrelConstraintsInstallableOpt`' '*Table B,' \
        --row-gate '1=id in {"DV98", "DRKW", "DRKX", "DRYW"}' --row-gate '2=id in {"DRUN", "DWNY"}' \
        --row-gate '3=id in {"DG48", "DEKV", "DNJB", "DK48", "DN28", "DS48", "DS83", "DWFY"}' \
        --row-gate '4=id in {"DG48", "DEKV", "DK48"}' --row-gate '5=id in {"DRUN", "DWNY"}' \
        --row-gate '6=id in {"DN28", "DS48"}' --row-gate '7=id in {"DG48", "DEKV", "DK48", "DS83", "DWFY"}'
    part AddDG48ConstraintsInstallableOpt '*Table B, `AddDG48ConstraintsInstallableOpt`' '*Table C,'
    part AddDS48ConstraintsInstallableOpt '*Table C, `AddDS48ConstraintsInstallableOpt`' '*Table D,'
    part AddDN28ConstraintsInstallableOpt '*Table D, `AddDN28ConstraintsInstallableOpt`' '*Table E,'
    part Add9933ConstraintsInstallableOpt '*Table E, `Add9933ConstraintsInstallableOpt`' '*Table F,'
    part Add9233ConstraintsInstallableOpt '*Table F, `Add9233ConstraintsInstallableOpt`' '*Table G,'
    part AddDRUNConstraintsInstallableOpt '*Table G, `AddDRUNConstraintsInstallableOpt`' '**Edge cases'
    part AddMorlithBasedConstraints '`Morlith` table (`AddMorlithBasedConstraints`)' '`Solbrim` table'
    part AddSolbrimBasedConstraints '`Solbrim` table (`AddSolbrimBasedConstraints`)' 'What the rows do'
    part AddDS83ConstraintsOutputDestination 'Table 1, `AddDS83ConstraintsOutputDestination`' 'Table 2,'
    part AddDK48ConstraintsOutputDestination 'Table 2, `AddDK48ConstraintsOutputDestination`' 'Table 3,'
    part AddDK48Constraints 'Table 3, `AddDK48Constraints`' 'Table 4,'
    part AddDS48ConstraintsOutputDestination 'Table 4, `AddDS48ConstraintsOutputDestination`' 'Table 5,'
    part AddDRUNConstraintsOutputDestination 'Table 5, `AddDRUNConstraintsOutputDestination`' '**Failure handling'
    part AddDNJBConstraintsOutputDestination 'Table A, `AddDNJBConstraintsOutputDestination`' 'Table B,'
    part AddDG48ConstraintsOutputDestination 'Table B, `AddDG48ConstraintsOutputDestination`' 'Table C,'
    part AddDG48ConstraintsOutputDestination2 'Table C, `AddDG48ConstraintsOutputDestination2`' 'Table D,'
    part AddDG48ConstraintsOutputDestination3 'Table D, `AddDG48ConstraintsOutputDestination3`' '**Failure handling'
    part AddDS48ConstraintsPageDelivery '*Table A, `AddDS48ConstraintsPageDelivery`' '*Table B,'
    part AddDV98ConstraintsTray '*Table B, `AddDV98ConstraintsTray`' '*Table C,'
    part AddDG48ConstraintsTray '*Table C, `AddDG48ConstraintsTray`' '*Table D,'
    part AddDS83ConstraintsTray '*Table D, `AddDS83ConstraintsTray`' '*Table E,'
    part AddDRUNConstraintsTray '*Table E, `AddDRUNConstraintsTray`' '*Table F,'
    part AddDS48ConstraintsTray '*Table F, `AddDS48ConstraintsTray`' 'What the rows do'
    part AddDRUEConstriants '# Part 33.111' '**Edge cases'
    part Add9933ConstraintsMedia '*Table A, `Add9933ConstraintsMedia`' '*Table B,'
    part Add9233ConstraintsMedia '*Table B, `Add9233ConstraintsMedia`' '**Edge cases'
    # The entry: the five tables every printer gets, then the product lines.
    entry="$out/AddOstrelConstraints.tsv"
    printf 'row\tgate\ttrigger\ttarget\toptions\n' > "$entry"
    call "$entry" - AddCommonOstrelConstraints
    call "$entry" - AddCommonOstrelConstraints2
    call "$entry" - AddCommonOstrelConstraints3
    call "$entry" - AddOstrelConstraintsInstallableOpt
    call "$entry" opt1 AddDG48ConstraintsInstallableOpt
    call "$entry" opt2 AddDS48ConstraintsInstallableOpt
    call "$entry" opt3 AddDN28ConstraintsInstallableOpt
    call "$entry" opt4 Add9933ConstraintsInstallableOpt
    call "$entry" opt5 Add9233ConstraintsInstallableOpt
    call "$entry" opt6 AddDRUNConstraintsInstallableOpt
    call "$entry" opt6 AddDRUNConstraintsTray
    $convert AddOstrelConstraints --all --after 'Rows 1–6: only when the product id is `DRUN`' --until '**What the rows do' \
        --row-gate 1-6=opt6 --row-gate 7-8=tray1 --row-gate '9-11=id in {"DNJB", "DEKV", "DG48"}' \
        --call-after '6:dv98:AddDV98ConstraintsTray' --call-after '6:media1:AddDRUEConstriants' \
        --call-after '6:media2:Add9233ConstraintsMedia' --call-after '6:media3:Add9933ConstraintsMedia' \
        --call-after '6:dg48:AddDG48ConstraintsTray' --call-after '6:tray1:AddDS83ConstraintsTray' \
        --call-after '6:tray1:AddDS83ConstraintsOutputDestination' \
        --call-after '8:tray2:AddDS48ConstraintsPageDelivery' --call-after '8:tray2:AddDS48ConstraintsTray' \
        --call-after '8:dn28:AddEnvelopeSizeTypeConstraintsUnidirectionalUsability' \
        --call-after '8:notDn28:AddEnvelopeSizeTypeConstraintsBidirectional' \
        --call-after '8:morlith:AddMorlithBasedConstraints' \
        --call-after '8:dekv:AddSolbrimBasedConstraints' \
        --gate 'dv98=id in {"DV98", "DRYW"}' --gate 'dg48=id in {"DG48", "DEKV"}' --gate 'dn28=id = "DN28"' \
        --gate 'notDn28=not id = "DN28"' --gate 'morlith=id in {"DK48", "DG48", "DNJB", "DS83", "DWFY"}' \
        --gate 'dekv=id = "DEKV"' --gate media1=media1 --gate media2=media2 --gate media3=media3 \
        --gate tray1=tray1 --gate tray2=tray2 --append --out "$entry"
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
