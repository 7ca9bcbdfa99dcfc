# The example's programs against the mistakes of a first hour: each bad input
# makes them exit non-zero with a message that names the cause, writes no
# document and leaves no half-seeded machine root (the corrected seed then
# works on the same root). Included by InstalledPackageTest.cmake:
#   kq_example_failures(<example build folder> <source root> <scratch folder> <product cabinet>)
# (PYTHON names the interpreter that makes the damaged cabinets.)
# The product cabinet is the example queue's model's (kqOBYCQD.cab), which a
# root's driver folder gets as an installed driver carries it.

# text with the characters a regular expression gives a meaning escaped.
function(kq_regex_quote out text)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()

# Runs a program with exactly the environment given (KQ_* and HOME unset
# otherwise); sets run_result and run_output (standard output and error).
function(kq_run_example)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "WORKING_DIRECTORY" "ENV;COMMAND")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KQ_MACHINE_ROOT --unset=KQ_MACHINE_SEED
                          --unset=KQ_IDENTITY --unset=HOME ${arg_ENV} ${arg_COMMAND}
                  WORKING_DIRECTORY "${arg_WORKING_DIRECTORY}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(run_result "${result}" PARENT_SCOPE)
  set(run_output "${output}" PARENT_SCOPE)
endfunction()

# A user reads an exception's cause; its description is for the debug output.
function(kq_expect_no_exception_dump name output)
  if(output MATCHES "Object of (class|std::)|thrown from:|\nPath:\t")
    message(FATAL_ERROR "${name}: the message carries the exception's description:\n${output}")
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
  kq_expect_no_exception_dump("${name}" "${run_output}")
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
  if(NOT result EQUAL 0 OR NOT count EQUAL 7)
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
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(result EQUAL 0 OR NOT output MATCHES "cannot open queue \"\"")
      message(FATAL_ERROR "empty queue name: not refused (${result}):\n${output}")
    endif()
    kq_expect_no_exception_dump("empty queue name" "${output}")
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

  # A file in the saved-settings folder that the host did not write is no
  # saved set: left alone and said, and the run goes on.
  file(MAKE_DIRECTORY "${work}/saved")
  file(WRITE "${work}/saved/set-zz.zpf" "not the host's\n")
  kq_expect_success("stray file among the saved settings" ${machine} COMMAND ${example}/print_dialog ${work}/saved
    SAYS "set-zz\\.zpf is not a saved set" "saved settings in ${work}/saved: Duplex\n")
  if(NOT EXISTS "${work}/saved/set-zz.zpf")
    message(FATAL_ERROR "the stray file among the saved settings was removed")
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

  # An output folder that cannot be made, and one that cannot be written.
  file(WRITE "${work}/out-file" "not a folder\n")
  kq_expect_failure("output folder under a file" OUTPUT "${work}/out-file/documents" ${machine}
    COMMAND ${printing} ${work}/out-file/documents SAYS "cannot make the output folder .*out-file/documents")
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    file(MAKE_DIRECTORY "${work}/out-read-only")
    file(CHMOD "${work}/out-read-only" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE)
    kq_expect_failure("read-only output folder" OUTPUT "${work}/out-read-only" ${machine}
      COMMAND ${printing} ${work}/out-read-only SAYS "cannot write into the output folder .*out-read-only")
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
