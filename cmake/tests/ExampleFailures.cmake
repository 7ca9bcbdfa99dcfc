# The example's programs against the mistakes of a first hour: each bad input
# makes them exit non-zero with a message that names the cause, writes no
# document and leaves no half-seeded machine root (the corrected seed then
# works on the same root). Included by InstalledPackageTest.cmake:
#   kq_example_failures(<example build folder> <source root> <scratch folder> <product cabinet>)
# (PYTHON names the interpreter that makes the damaged cabinets.)
# The product cabinet is the example queue's model's (kqOBYCQD.cab), which a
# root's driver folder gets as an installed driver carries it; the other
# cabinets are beside it.

set(kq_example_failures_dir "${CMAKE_CURRENT_LIST_DIR}")

# text with the characters a regular expression gives a meaning escaped.
function(kq_regex_quote out text)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# Runs a program with exactly the environment given (KQ_* and HOME unset
# otherwise); sets run_result, run_output (standard error, then standard
# output) and run_error (standard error).
function(kq_run_example)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "WORKING_DIRECTORY" "ENV;COMMAND")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KQ_MACHINE_ROOT --unset=KQ_MACHINE_SEED
                          --unset=KQ_IDENTITY --unset=HOME ${arg_ENV} ${arg_COMMAND}
                  WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  set(run_result "${result}" PARENT_SCOPE)
  set(run_output "${error}${output}" PARENT_SCOPE)
  set(run_error "${error}" PARENT_SCOPE)
endfunction()

# A user reads an exception's cause; its description is for the debug output.
function(kq_expect_no_exception_dump name output)
  if(output MATCHES "Object of (class|std::)|thrown from:|\nPath:\t")
    message(FATAL_ERROR "${name}: the message carries the exception's description:\n${output}")
  endif()
endfunction()

# A failure is said once, on one line, the last of standard error: "error: "
# and its cause (the usage may follow an unknown option).
function(kq_expect_one_error_line name error)
  kq_expect_no_exception_dump("${name}" "${error}")
  string(REGEX MATCHALL "(^|\n)error: " said "${error}")
  list(LENGTH said times)
  if(NOT times EQUAL 1 OR NOT error MATCHES "(^|\n)error: [^\n]+\n(usage: [^\n]*\n)?$")
    message(FATAL_ERROR "${name}: the failure is not said on one line, the last:\n${error}")
  endif()
endfunction()

# The documents print_settings writes, none of which a failed run may leave.
set(kq_example_documents settings.zpf job-ticket.pjl capabilities.xml)

# One row: the program fails, says each SAYS expression, and leaves the
# output folder (when given) without documents or temporary folders, and
# not there at all when the run made it.
function(kq_expect_failure name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT" "ENV;COMMAND;SAYS")
  set(output_existed FALSE)
  if(arg_OUTPUT AND EXISTS "${arg_OUTPUT}")
    set(output_existed TRUE)
  endif()
  kq_run_example(ENV ${arg_ENV} COMMAND ${arg_COMMAND})
  if(run_result EQUAL 0)
    message(FATAL_ERROR "${name}: the example succeeded:\n${run_output}")
  endif()
  foreach(expected IN LISTS arg_SAYS)
    if(NOT run_output MATCHES "${expected}")
      message(FATAL_ERROR "${name}: the message does not say \"${expected}\":\n${run_output}")
    endif()
  endforeach()
  if(run_result EQUAL 3)
    # Cancelled: no failure to say.
    kq_expect_no_exception_dump("${name}" "${run_output}")
  else()
    kq_expect_one_error_line("${name}" "${run_error}")
  endif()
  if(arg_OUTPUT)
    foreach(document IN LISTS kq_example_documents)
      if(EXISTS "${arg_OUTPUT}/${document}")
        message(FATAL_ERROR "${name}: a failed run left ${arg_OUTPUT}/${document}")
      endif()
    endforeach()
    file(GLOB pictures "${arg_OUTPUT}/page-*.png")
    if(pictures)
      message(FATAL_ERROR "${name}: a failed run left the page pictures ${pictures}")
    endif()
    file(GLOB staging "${arg_OUTPUT}/.print_settings-*")
    if(staging)
      message(FATAL_ERROR "${name}: a failed run left its temporary folder ${staging}")
    endif()
    if(NOT output_existed AND EXISTS "${arg_OUTPUT}")
      message(FATAL_ERROR "${name}: a failed run left the output folder it made, ${arg_OUTPUT}")
    endif()
  endif()
  message(STATUS "example failure \"${name}\": refused as expected")
  set(run_output "${run_output}" PARENT_SCOPE)
  set(run_result "${run_result}" PARENT_SCOPE)
endfunction()

# A run that must work: exit 0 and each SAYS expression.
function(kq_expect_success name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENV;COMMAND;SAYS")
  kq_run_example(ENV ${arg_ENV} COMMAND ${arg_COMMAND})
  if(NOT run_result EQUAL 0)
    message(FATAL_ERROR "${name}: the example failed (${run_result}):\n${run_output}")
  endif()
  foreach(expected IN LISTS arg_SAYS)
    if(NOT run_output MATCHES "${expected}")
      message(FATAL_ERROR "${name}: the output does not say \"${expected}\":\n${run_output}")
    endif()
  endforeach()
  set(run_output "${run_output}" PARENT_SCOPE)
endfunction()

# The root's driver folder with the product cabinet.
function(kq_example_driver root cabinet)
  set(drivers "${root}/drive_c/Windows/System32/spool/DRIVERS/x64/3")
  file(MAKE_DIRECTORY "${drivers}")
  file(COPY "${cabinet}" DESTINATION "${drivers}")
endfunction()

function(kq_example_failures example source work cabinet)
  set(devices "${example}/device_settings")
  set(printing "${example}/print_settings")
  set(seed "${source}/examples/machine.txt")
  file(READ "${seed}" good)
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}/seeds")
  set(admin KQ_IDENTITY=operator,admin)
  get_filename_component(cabinets "${cabinet}" DIRECTORY)
  # A folder's permissions bind a program as they bind a user: as root, it
  # runs without root's override of them (setpriv).
  set(bound "")
  set(bound_ok TRUE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(uid STREQUAL "0")
    find_program(KQ_SETPRIV setpriv)
    if(KQ_SETPRIV)
      set(bound ${KQ_SETPRIV} --bounding-set=-dac_override,-dac_read_search)
    else()
      set(bound_ok FALSE)
      message(STATUS "example failures in folders a program may not write: skipped, root without setpriv")
    endif()
  endif()

  # No KQ_MACHINE_ROOT: the default root, named once, has no queue.
  kq_regex_quote(home "${work}/home")
  kq_expect_failure("no root" OUTPUT "${work}/out-no-root"
    ENV HOME=${work}/home ${admin} COMMAND ${printing} ${work}/out-no-root
    SAYS "KQ_MACHINE_ROOT is not set; the machine root is ${home}/\\.local/share/kq-machine\n"
         "cannot open queue \"Example\"")
  string(REGEX MATCHALL "KQ_MACHINE_ROOT is not set" told "${run_output}")
  list(LENGTH told times)
  if(NOT times EQUAL 1)
    message(FATAL_ERROR "the default root is named ${times} times, not once:\n${run_output}")
  endif()
  kq_expect_failure("no root, device settings" ENV HOME=${work}/home ${admin} COMMAND ${devices}
    SAYS "the machine root is ${home}/\\.local/share/kq-machine\n" "cannot open queue \"Example\"")

  # A root that is a file.
  file(WRITE "${work}/root-file" "not a folder\n")
  kq_regex_quote(root_file "${work}/root-file")
  kq_expect_failure("root is a file" OUTPUT "${work}/out-root-file"
    ENV KQ_MACHINE_ROOT=${work}/root-file KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${printing} ${work}/out-root-file
    SAYS "the machine root ${root_file} \\(KQ_MACHINE_ROOT\\) cannot be used: it is a file")
  kq_expect_failure("root is a file, device settings"
    ENV KQ_MACHINE_ROOT=${work}/root-file KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${devices}
    SAYS "the machine root ${root_file} \\(KQ_MACHINE_ROOT\\) cannot be used: it is a file")

  # A queue whose driver lacks its model's product cabinet: said with the
  # model and the cabinet's path, nothing written.
  foreach(program ${printing} ${example}/print_dialog)
    kq_expect_failure("no product cabinet" OUTPUT "${work}/out-cabinet"
      ENV KQ_MACHINE_ROOT=${work}/no-cabinet KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${program} ${work}/out-cabinet
      SAYS "queue \"Example\": its driver has no product cabinet: C:.*kqOBYCQD\\.cab is missing")
    if(run_output MATCHES "is not in the product data")
      message(FATAL_ERROR "no product cabinet: the model is blamed:\n${run_output}")
    endif()
  endforeach()

  # Damaged product cabinets: each named as damaged, with its file, not
  # taken for a model the product data lacks; nothing written.
  execute_process(COMMAND ${PYTHON} "${source}/tests/scripts/damaged_cabinets.py" "${cabinet}" "${work}/damaged"
                  RESULT_VARIABLE result OUTPUT_VARIABLE forms ERROR_VARIABLE error)
  string(REGEX MATCHALL "[^\n]+" forms "${forms}")
  list(LENGTH forms count)
  if(NOT result EQUAL 0 OR NOT count EQUAL 8)
    message(FATAL_ERROR "the damaged cabinets were not made (${result}, ${count}):\n${error}")
  endif()
  foreach(form IN LISTS forms)
    set(root "${work}/damaged-${form}")
    set(drivers "${root}/drive_c/Windows/System32/spool/DRIVERS/x64/3")
    file(MAKE_DIRECTORY "${drivers}")
    file(COPY_FILE "${work}/damaged/${form}" "${drivers}/kqOBYCQD.cab")
    foreach(program ${printing} ${example}/print_dialog)
      kq_expect_failure("damaged product cabinet ${form}" OUTPUT "${work}/out-damaged"
        ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${program} ${work}/out-damaged
        SAYS "queue \"Example\": the product cabinet of its driver \\(C:.*kqOBYCQD\\.cab\\) is damaged")
      if(run_output MATCHES "is not in the product data")
        message(FATAL_ERROR "damaged product cabinet ${form}: taken for a missing model:\n${run_output}")
      endif()
    endforeach()
  endforeach()

  # A cabinet that unpacks whole but whose capability document has a changed
  # byte: the document is named with the parser's account.
  execute_process(COMMAND ${PYTHON} "${source}/tests/scripts/damaged_cabinets.py" --document "${cabinet}"
                  "${work}/changed" RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the cabinet with a changed document was not made (${result}):\n${error}")
  endif()
  set(root "${work}/changed-document")
  set(drivers "${root}/drive_c/Windows/System32/spool/DRIVERS/x64/3")
  file(MAKE_DIRECTORY "${drivers}")
  file(COPY_FILE "${work}/changed/changed-document.cab" "${drivers}/kqOBYCQD.cab")
  kq_expect_failure("changed capability document" OUTPUT "${work}/out-changed"
    ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${printing} ${work}/out-changed
    SAYS "zcap\\.xml: XML document refused: line [0-9]+")

  # Queues: missing, empty, blank.
  kq_example_driver("${work}/machine" "${cabinet}")
  set(machine ENV KQ_MACHINE_ROOT=${work}/machine KQ_MACHINE_SEED=${seed} ${admin})
  kq_expect_failure("missing queue" OUTPUT "${work}/out-queue" ${machine}
    COMMAND ${printing} ${work}/out-queue Nowhere SAYS "cannot open queue \"Nowhere\"")
  kq_expect_failure("missing queue, device settings" ${machine} COMMAND ${devices} Nowhere
    SAYS "cannot open queue \"Nowhere\"")
  # The debug output, when asked for, carries the exception's description.
  foreach(arguments "${printing};${work}/out-queue;Nowhere" "${devices};Nowhere")
    kq_run_example(${machine} KQ_DEBUG_OUTPUT=1 COMMAND ${arguments})
    if(NOT run_output MATCHES "Object of class ExceptionPrinterFailure thrown from:")
      message(FATAL_ERROR "missing queue: the debug output has no description of the exception:\n${run_output}")
    endif()
  endforeach()
  kq_expect_failure("blank queue name" OUTPUT "${work}/out-queue" ${machine}
    COMMAND ${printing} ${work}/out-queue " " SAYS "cannot open queue \" \"")
  # An empty argument does not pass through a function's list: run it here.
  foreach(program ${printing} ${devices})
    set(arguments "")
    if("${program}" STREQUAL "${printing}")
      set(arguments "${work}/out-queue")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KQ_IDENTITY KQ_MACHINE_ROOT=${work}/machine
                            KQ_MACHINE_SEED=${seed} ${admin} ${program} ${arguments} ""
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(result EQUAL 0 OR NOT error MATCHES "cannot open queue \"\"")
      message(FATAL_ERROR "empty queue name: not refused (${result}):\n${error}${output}")
    endif()
    kq_expect_one_error_line("empty queue name" "${error}")
  endforeach()
  foreach(document IN LISTS kq_example_documents)
    if(EXISTS "${work}/out-queue/${document}")
      message(FATAL_ERROR "an empty queue name left ${document}")
    endif()
  endforeach()

  # The command line: --help says what the program does and writes nothing;
  # an unknown option is refused with the usage.
  file(MAKE_DIRECTORY "${work}/cwd")
  foreach(program ${printing} ${devices} ${example}/print_dialog)
    get_filename_component(program_name "${program}" NAME)
    kq_run_example(${machine} WORKING_DIRECTORY "${work}/cwd" COMMAND ${program} --help)
    file(GLOB left "${work}/cwd/*")
    if(NOT run_result EQUAL 0 OR NOT run_output MATCHES "^usage: [^\n]*${program_name} " OR left)
      message(FATAL_ERROR "${program_name} --help (${run_result}, left ${left}):\n${run_output}")
    endif()
  endforeach()
  foreach(program ${printing} ${example}/print_dialog)
    kq_expect_failure("unknown option" OUTPUT "${work}/out-option" ${machine}
      COMMAND ${program} --bogus ${work}/out-option SAYS "error: unknown option \"--bogus\"\nusage: ")
    if(NOT run_result EQUAL 2)
      message(FATAL_ERROR "unknown option: exit status ${run_result}, not 2:\n${run_output}")
    endif()
  endforeach()

  # Names that are not ASCII, as a UTF-8 command line gives them: a queue and
  # the output folder.
  string(REPLACE "[printer Example]" "[printer Café]" accented "${good}")
  file(WRITE "${work}/seeds/accented.txt" "${accented}")
  set(root "${work}/accented")
  kq_example_driver("${root}" "${cabinet}")
  set(accented ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${work}/seeds/accented.txt ${admin})
  kq_expect_success("accented queue and folder" ${accented} COMMAND ${printing} "${work}/outé" "Café"
    SAYS "queue \"Café\", driver data in" "document property sheet \"Café\"")
  foreach(document IN LISTS kq_example_documents)
    if(NOT EXISTS "${work}/outé/${document}")
      message(FATAL_ERROR "accented queue and folder: no ${work}/outé/${document}")
    endif()
  endforeach()
  kq_expect_success("accented queue, device settings" ${accented} COMMAND ${devices} "Café"
    SAYS "into the printer data of queue \"Café\"")

  # A queue name of the most characters a queue's name has (220), some not
  # ASCII: the sheet's caption is the whole name.
  string(REPEAT "Q" 100 long)
  string(REPEAT "é" 60 accents)
  string(REPEAT "x" 60 tail)
  set(long "${long}${accents}${tail}")
  string(REPLACE "[printer Example]" "[printer ${long}]" text "${good}")
  file(WRITE "${work}/seeds/long-name.txt" "${text}")
  set(root "${work}/long-name")
  kq_example_driver("${root}" "${cabinet}")
  kq_expect_success("queue name of 220 characters"
    ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${work}/seeds/long-name.txt ${admin}
    COMMAND ${printing} "${work}/out-long-name" "${long}" SAYS "document property sheet \"${long}\" \\(family 8430\\)")

  # A queue of one product line of each family, made as README.md says (the
  # line's product id and model in the seed, its product cabinet in the
  # driver folder): print_settings reads back what the model's rules make of
  # the job features, and the documents hold that.
  file(STRINGS "${source}/resources/products/lines/lines.tsv" line_rows REGEX "^[A-Z0-9]+\t")
  foreach(line 8833 DS48 BOC PJSY DQ83)
    set(model "")
    foreach(row IN LISTS line_rows)
      if(row MATCHES "^${line}\t[^\t]+\t([^\t]+)\t")
        set(model "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    if(NOT model)
      message(FATAL_ERROR "resources/products/lines/lines.tsv has no line ${line}")
    endif()
    string(REPLACE "OBYC" "${line}" text "${good}")
    string(REPLACE "Zelor Velora 4500" "${model}" text "${text}")
    file(WRITE "${work}/seeds/line-${line}.txt" "${text}")
    set(root "${work}/line-${line}")
    kq_example_driver("${root}" "${cabinets}/kq${line}QD.cab")
    kq_regex_quote(model_name "${model}")
    kq_expect_success("product line ${line}" ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${work}/seeds/line-${line}.txt
      ${admin} COMMAND ${printing} "${work}/out-line-${line}"
      SAYS "model \"${model_name}\" \\(product ${line}, family 843[0-4]\\)" "\nnow: +job type [a-z-]+, hold [a-z-]+"
           ", 3 copies, two-sided-long-edge\n")
    foreach(document IN LISTS kq_example_documents)
      if(NOT EXISTS "${work}/out-line-${line}/${document}")
        message(FATAL_ERROR "product line ${line}: no ${document}")
      endif()
    endforeach()
  endforeach()

  # A file in the saved-settings folder that the host did not write is no
  # saved set: left alone and said, and the run goes on.
  file(MAKE_DIRECTORY "${work}/saved")
  file(WRITE "${work}/saved/set-zz.zpf" "not the host's\n")
  kq_expect_success("stray file among the saved settings" ${machine} COMMAND ${example}/print_dialog ${work}/saved
    SAYS "set-zz\\.zpf is not a saved set" "saved settings in ${work}/saved: Duplex\n")
  if(NOT EXISTS "${work}/saved/set-zz.zpf")
    message(FATAL_ERROR "the stray file among the saved settings was removed")
  endif()

  # Saved-set names the store cannot have made: bytes that are no UTF-8
  # text, a NUL, a line break, an overlong form, a raw byte in the file's
  # name. Each is named once, in UTF-8, and left alone; the listing of the
  # others ("A") is whole.
  set(hostile "${work}/saved-hostile")
  string(ASCII 255 byte_ff)
  set(hostile_files set-ffff.zpf set-0041.zpf set-0a41.zpf set-c0af.zpf "set-${byte_ff}.zpf")
  foreach(file IN LISTS hostile_files ITEMS set-41.zpf)
    file(WRITE "${hostile}/${file}" "not the host's\n")
  endforeach()
  kq_regex_quote(hostile_name "${hostile}")
  kq_expect_success("saved-set names the store cannot have made" ${machine} COMMAND ${example}/print_dialog ${hostile}
    SAYS "saved settings in ${hostile_name}: A\n" "saved settings in ${hostile_name}: A, Duplex\n"
         "/set-ffff\\.zpf is not a saved set" "/set-0041\\.zpf is not a saved set" "/set-0a41\\.zpf is not"
         "/set-c0af\\.zpf is not" "/set-\\\\xFF\\.zpf is not a saved set")
  string(REGEX MATCHALL "is not a saved set" told "${run_output}")
  list(LENGTH told times)
  string(FIND "${run_output}" "${byte_ff}" raw)
  if(NOT times EQUAL 5 OR NOT raw EQUAL -1)
    message(FATAL_ERROR "hostile saved-set names: ${times} named, not 5 once each, or a raw byte printed:\n${run_output}")
  endif()
  foreach(file IN LISTS hostile_files)
    if(NOT EXISTS "${hostile}/${file}")
      message(FATAL_ERROR "hostile saved-set names: ${file} was not left alone")
    endif()
  endforeach()

  # A saved-settings folder it may not write: the cause on one line (access
  # denied, said at once), no dump, nothing stored.
  if(bound_ok)
    set(locked "${work}/saved-locked")
    file(MAKE_DIRECTORY "${locked}")
    file(CHMOD "${locked}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
    kq_expect_failure("saved settings folder it may not write" ${machine}
      COMMAND ${bound} ${example}/print_dialog ${locked}
      SAYS "(^|\n)error: saved settings: cannot write [^\n]*set-4475706c6578\\.zpf: [^\n]*: Access is denied\\.")
    file(CHMOD "${locked}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(GLOB left "${locked}/*")
    if(left)
      message(FATAL_ERROR "saved settings folder it may not write: it holds ${left}")
    endif()
  endif()

  # Two print dialogs at once on one folder: each stores the set or fails
  # with one line naming the cause; one stores it, and no temporary file is
  # left.
  set(together "${work}/saved-together")
  kq_run_example(${machine} COMMAND sh -c
    "\"\$0\" \"\$1\" >\"\$1.a\" 2>\"\$1.a.err\" & \"\$0\" \"\$1\" >\"\$1.b\" 2>\"\$1.b.err\"; b=\$?; wait \$!; echo \"\$? \$b\""
    ${example}/print_dialog ${together})
  if(NOT run_output MATCHES "^([0-9]+) ([0-9]+)")
    message(FATAL_ERROR "two print dialogs at once: no statuses:\n${run_output}")
  endif()
  set(statuses ${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  set(stored FALSE)
  foreach(run a b)
    list(POP_FRONT statuses status)
    file(READ "${together}.${run}" said)
    file(READ "${together}.${run}.err" error)
    if(status EQUAL 0 AND said MATCHES "saved settings: stored \"Duplex\"")
      set(stored TRUE)
    elseif(status EQUAL 0)
      message(FATAL_ERROR "two print dialogs at once: run ${run} stored nothing:\n${error}${said}")
    else()
      kq_expect_one_error_line("two print dialogs at once, run ${run}" "${error}")
    endif()
  endforeach()
  file(GLOB temporary "${together}/*.tmp")
  if(NOT stored OR NOT EXISTS "${together}/set-4475706c6578.zpf" OR temporary)
    message(FATAL_ERROR "two print dialogs at once: no run stored the set, or temporary files ${temporary} are left")
  endif()

  # A disk that fills while the product cabinet is unpacked (a small file
  # system over the product data folder, in a mount namespace of the run's
  # own): said with the cabinet and the cause; no success, nothing written.
  execute_process(COMMAND unshare -m --propagation private true RESULT_VARIABLE namespace_result
                  OUTPUT_QUIET ERROR_QUIET)
  if(namespace_result EQUAL 0)
    foreach(size 16k 96k)
      set(root "${work}/full-${size}")
      kq_example_driver("${root}" "${cabinet}")
      set(data "${root}/drive_c/Windows/System32/spool/DRIVERS/x64/3/Zelor")
      file(MAKE_DIRECTORY "${data}")
      kq_expect_failure("full disk (${size})" OUTPUT "${work}/out-full"
        ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin}
        COMMAND unshare -m --propagation private sh -c "mount -t tmpfs -o size=${size} tmpfs \"\$0\" && exec \"\$@\""
                "${data}" ${printing} ${work}/out-full
        SAYS "queue \"Example\": the product cabinet C:.*kqOBYCQD\\.cab cannot be unpacked into C:.*: There is not enough space on the disk\\.")
    endforeach()
    # The spooler's store on a full disk (a seeded root's, copied onto a
    # small file system filled up): the device setting is not said written,
    # the full disk is named.
    set(root "${work}/full-spool")
    kq_example_driver("${root}" "${cabinet}")
    kq_expect_success("full spooler disk, seeding" ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin}
      COMMAND ${example}/show_queues)
    file(MAKE_DIRECTORY "${work}/spool-copy")
    kq_expect_failure("full spooler disk, device settings" ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin}
      COMMAND unshare -m --propagation private sh -c
              "cp -a --sparse=never \"\$0\"/. \"\$1\" && mount -t tmpfs -o size=256k tmpfs \"\$0\" && cp -a --sparse=never \"\$1\"/. \"\$0\" && { dd if=/dev/zero of=\"\$0/filler\" bs=4k 2>/dev/null; true; } && shift && exec \"\$@\""
              "${root}/spool" "${work}/spool-copy" ${devices}
      SAYS "error: cannot write device setting 257 into the printer data of queue \"Example\": There is not enough space on the disk\\.")
    if(run_output MATCHES "wrote device setting")
      message(FATAL_ERROR "full spooler disk: the device setting is said written:\n${run_output}")
    endif()
  elseif("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "full disk: no mount namespace can be made here (unshare -m), so the small disk cannot be made")
  else()
    message(STATUS "example failure \"full disk\": skipped, no mount namespace can be made here (unshare -m)")
  endif()

  # Machine seeds that describe nothing: a folder, an empty file. Refused,
  # nothing seeded, so a real seed then works on the same root.
  file(WRITE "${work}/seeds/empty.txt" "\n")
  foreach(kind folder empty)
    if(kind STREQUAL "folder")
      set(bad "${work}/seeds")
      set(said "cannot be read: Is a directory")
    else()
      set(bad "${work}/seeds/empty.txt")
      set(said "is empty: it describes no machine")
    endif()
    file(REAL_PATH "${bad}" real_bad)
    kq_regex_quote(bad_name "${real_bad}")
    set(root "${work}/seed-${kind}")
    kq_expect_failure("seed that is ${kind}" OUTPUT "${work}/out-seed-${kind}"
      ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${bad} ${admin} COMMAND ${printing} ${work}/out-seed-${kind}
      SAYS "the machine seed ${bad_name} \\(KQ_MACHINE_SEED\\) ${said}; nothing is seeded" "cannot open queue \"Example\"")
    kq_example_driver("${root}" "${cabinet}")
    kq_expect_success("seed that is ${kind}, then a real one"
      ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${devices} SAYS "read device setting 257 back")
  endforeach()

  # The user cancels the sheet after changing the sides: the changes are
  # discarded (the model is as before the sheet) and nothing is written.
  kq_expect_failure("cancelled sheet" OUTPUT "${work}/out-cancel" ${machine}
    COMMAND ${printing} --cancel ${work}/out-cancel
    SAYS "document property sheet cancelled: its changes are discarded and nothing is written\ndata model: job type normal-print, hold no-hold, 1 copies, one-sided\n")
  if(NOT run_result EQUAL 3)
    message(FATAL_ERROR "cancelled sheet: exit status ${run_result}, not 3:\n${run_output}")
  endif()

  # A signal that ends print_settings (Ctrl-C, SIGTERM) while its staging
  # folder is there, while the sheet's pictures are written, while the
  # documents are: no staging folder left, no output folder it made,
  # documents all or none (ExampleInterrupt.py). A killed run's staging
  # folder is taken out by the next run into that folder.
  foreach(case staging:INT picture:INT settings:INT picture:TERM picture:KILL)
    string(REPLACE ":" ";" case "${case}")
    list(GET case 0 point)
    list(GET case 1 signal)
    set(out "${work}/out-signal-${point}-${signal}")
    kq_run_example(${machine} COMMAND ${PYTHON} "${kq_example_failures_dir}/ExampleInterrupt.py" ${printing} ${out}
                   ${point} ${signal})
    if(NOT run_result EQUAL 0)
      message(FATAL_ERROR "SIG${signal} at ${point}:\n${run_output}")
    endif()
    message(STATUS "example failure: ${run_output}")
  endforeach()
  kq_expect_success("the run after a killed one" ${machine} COMMAND ${printing} ${work}/out-signal-picture-KILL
    SAYS "took out [^\n]*/out-signal-picture-KILL/\\.print_settings-[^\n]*, the staging folder of a run that did not finish")
  file(GLOB staging "${work}/out-signal-picture-KILL/.print_settings-*")
  if(staging)
    message(FATAL_ERROR "the run after a killed one left the staging folder ${staging}")
  endif()

  # An output folder that cannot be made, and one that cannot be written.
  file(WRITE "${work}/out-file" "not a folder\n")
  kq_expect_failure("output folder under a file" OUTPUT "${work}/out-file/documents" ${machine}
    COMMAND ${printing} ${work}/out-file/documents SAYS "cannot make the output folder .*out-file/documents")
  if(bound_ok)
    file(MAKE_DIRECTORY "${work}/out-read-only")
    file(CHMOD "${work}/out-read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
    kq_expect_failure("read-only output folder" OUTPUT "${work}/out-read-only" ${machine}
      COMMAND ${bound} ${printing} ${work}/out-read-only SAYS "cannot write into the output folder .*out-read-only")
    file(CHMOD "${work}/out-read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endif()

  # A malformed identity acts as nobody.
  set(malformed ENV KQ_MACHINE_ROOT=${work}/machine KQ_MACHINE_SEED=${seed} KQ_IDENTITY=operator,admn)
  kq_expect_failure("malformed identity" OUTPUT "${work}/out-identity" ${malformed}
    COMMAND ${printing} ${work}/out-identity SAYS "KQ_IDENTITY \"operator,admn\" is not")
  kq_expect_failure("malformed identity, device settings" ${malformed} COMMAND ${devices}
    SAYS "KQ_IDENTITY \"operator,admn\" is not")

  # Rights follow this run: the seeded administrator is one on a fresh root's
  # first run; ",admin" of an earlier run does not stick to the account.
  kq_expect_success("seeded administrator, first run"
    ENV KQ_MACHINE_ROOT=${work}/identity KQ_MACHINE_SEED=${seed} KQ_IDENTITY=operator COMMAND ${devices}
    SAYS "read device setting 257 back")
  kq_expect_success("tester,admin" ENV KQ_MACHINE_ROOT=${work}/identity KQ_IDENTITY=tester,admin
    COMMAND ${devices})
  kq_expect_failure("tester after tester,admin" ENV KQ_MACHINE_ROOT=${work}/identity KQ_IDENTITY=tester
    COMMAND ${devices} SAYS "may the identity KQ_IDENTITY change it")

  # Broken seeds: said with the file, line and fault; nothing seeded, so the
  # corrected seed works on the same root.
  string(ASCII 233 latin1)
  set(kinds "unknown section" "bad line" "unknown driver" "bad data type" "non-text bytes")
  set(from "[printer Example]" "port = IP_192.0.2.10\n" "driver = Zelor Universal\nport"
           "sz:OBYC" "manufacturer = Zelor")
  set(to "[prnter Example]" "port IP_192.0.2.10\n" "driver = Zelor Universl\nport"
         "text:OBYC" "manufacturer = Zel${latin1}r")
  set(says ":21: unknown section \"\\[prnter Example\\]\""
           ":23: \"port IP_192\\.0\\.2\\.10\" is neither"
           ":22: \\[printer Example\\]: unknown driver \"Zelor Universl\""
           ":24: unknown printer data type \"text\""
           ":14: byte 0xE9 in column 19 is not text")
  foreach(index RANGE 4)
    list(GET kinds ${index} kind)
    list(GET from ${index} before)
    list(GET to ${index} after)
    list(GET says ${index} said)
    string(REPLACE " " "-" file_name "${kind}")
    set(broken "${work}/seeds/${file_name}.txt")
    string(REPLACE "${before}" "${after}" text "${good}")
    if(text STREQUAL good)
      message(FATAL_ERROR "the ${kind} seed is the good one: examples/machine.txt changed")
    endif()
    file(WRITE "${broken}" "${text}")
    file(REAL_PATH "${broken}" real_broken)
    kq_regex_quote(broken_name "${real_broken}")
    set(root "${work}/seeded-${file_name}")
    set(broken_seed ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${broken} ${admin})
    kq_expect_failure("seed with ${kind}" OUTPUT "${work}/out-seed" ${broken_seed}
      COMMAND ${printing} ${work}/out-seed
      SAYS "machine seed ${broken_name}${said}" "nothing is seeded" "cannot open queue \"Example\"")
    kq_expect_failure("seed with ${kind}, device settings" ${broken_seed} COMMAND ${devices}
      SAYS "machine seed ${broken_name}${said}" "nothing is seeded" "cannot open queue \"Example\"")
    kq_example_driver("${root}" "${cabinet}")
    kq_expect_success("seed with ${kind}, corrected"
      ENV KQ_MACHINE_ROOT=${root} KQ_MACHINE_SEED=${seed} ${admin} COMMAND ${printing} ${work}/out-seed
      SAYS "hold personal-release")
    foreach(document IN LISTS kq_example_documents)
      if(NOT EXISTS "${work}/out-seed/${document}")
        message(FATAL_ERROR "the corrected seed wrote no ${document}")
      endif()
    endforeach()
    file(REMOVE_RECURSE "${work}/out-seed")
  endforeach()

  # A seeded root named with another seed says once which seed it holds.
  file(REAL_PATH "${seed}" real_seed)
  kq_regex_quote(seed_name "${real_seed}")
  kq_expect_success("another seed" ENV KQ_MACHINE_ROOT=${work}/seeded-bad-line KQ_MACHINE_SEED=${broken} ${admin}
    COMMAND ${devices} SAYS "holds the seed ${seed_name}; KQ_MACHINE_SEED ${broken_name} is not applied")
  string(REGEX MATCHALL "holds the seed" told "${run_output}")
  list(LENGTH told times)
  if(NOT times EQUAL 1)
    message(FATAL_ERROR "the seed held is said ${times} times, not once:\n${run_output}")
  endif()
  file(REMOVE_RECURSE "${work}")
endfunction()
