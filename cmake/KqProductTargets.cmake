# Build settings for the product's own targets: every library and program
# made outside tests/, bench/ and examples/, whatever folder adds it.
# Included at the end of the top-level CMakeLists.txt, so it sees them all.

# Unity build: each target's sources are compiled in batches of
# KQ_UNITY_BATCH_SIZE files, one compiler run a batch, so the headers they
# share are read once a batch; a changed source rebuilds its batch. The files
# of a batch are one translation unit: two of them cannot give one name to
# file-scope things (static or anonymous-namespace functions, variables and
# types, macros left defined). A file that must keep such a name is taken out
# of the batches beside its target's sources, saying why:
#   # <why>
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Sources with compile options of their own are compiled alone anyway.
# KQ_UNITY_BUILD=OFF (top-level CMakeLists.txt) compiles every file alone.

# kq_product_targets(<out>): the library and program targets of the folders
# added so far, tests/, bench/ and examples/ left out.
function(kq_product_targets out)
  set(found)
  set(folders ${PROJECT_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
        list(APPEND found ${target})
      endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS subfolders)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${subfolder})
      if(NOT relative MATCHES "^(tests|bench|examples)(/|$)")
        list(APPEND folders ${subfolder})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

kq_product_targets(kq_product)
foreach(target IN LISTS kq_product)
  if(KQ_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KQ_UNITY_BATCH_SIZE})
  endif()
  # The fuzz targets run the product's code: optimised as libFuzzer advises
  # and with its coverage feedback. The tests and the benchmarks run the same
  # libraries, built once (the sanitizer runtime's empty hooks take the
  # counters where libFuzzer is not linked); their own code keeps the build
  # type's flags and no coverage, which nothing reads there.
  if(KQ_FUZZ)
    target_compile_options(${target} PRIVATE -O1 -fsanitize=fuzzer-no-link)
    # The pixel loops of the platform and of kqgui's pictures without
    # coverage (fuzz-coverage-ignore.txt).
    if(target MATCHES "^(kqplatform|kqgui_objects)$")
      target_compile_options(${target} PRIVATE
                             -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/fuzz-coverage-ignore.txt)
    endif()
  endif()
  # A shared library's calls of its own functions bind to them when it is
  # linked, not by a look-up over every library loaded when it loads.
  get_target_property(type ${target} TYPE)
  if(type MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY)$")
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
endforeach()
