# Helpers shared by every folder's CMakeLists.txt.

# Where the tests and benchmarks look for the corpus when KESTRIX_CORPUS is not set.
get_filename_component(KX_DEFAULT_CORPUS_DIR "${PROJECT_SOURCE_DIR}/../shared/corpus" ABSOLUTE)

# Precompiled headers: parsing the standard headers (and in the tests the test framework's) was
# most of the time of compiling a typical file. Each header is compiled once per build, by a
# target of its own, and reused by every library or test program; all are built with the same
# flags, which a reused precompiled header needs. Qt's targets add flags of their own and are
# left out. Off by default: with them GCC 12 inlines differently and reports false array-bounds
# errors inside libstdc++'s string code that a plain build does not; -DKESTRIX_PCH=ON tries them.
option(KESTRIX_PCH "Compile with precompiled standard and test-framework headers" OFF)
if(KESTRIX_PCH)
  add_library(kx_pch_std OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp)
  target_precompile_headers(kx_pch_std PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/StdHeaders.h)
  target_include_directories(kx_pch_std PRIVATE ${PROJECT_SOURCE_DIR})
endif()

# Unity builds: most of the time of compiling one of our small files is parsing the same
# standard and test-framework headers, so every library and test program compiles its sources
# in batches, each batch one translation unit. A batch must keep both cores of a two-core CI
# busy to its end, so batches stay small. File-local names must therefore be unique within a
# library or test program: a helper shared by several files belongs in a header.
# -DKESTRIX_UNITY=OFF compiles every file on its own (which must keep compiling too).
option(KESTRIX_UNITY "Compile each library and test program in batches of sources (unity build)" ON)
set(KESTRIX_UNITY_BATCH_SIZE 16 CACHE STRING "Sources in one batch of the unity build")

# kx_use_unity_build(TARGET)
# The batches are written here rather than by CMake's UNITY_BUILD, whose batch files include
# each source by its absolute path: a second checkout in another folder then preprocesses to
# other text and misses the compiler cache for every batch. Ours include each source by its path
# from the repository root (found through the root's include directory), so a fresh clone
# anywhere hits the cache an earlier clone filled (the Makefile sets CCACHE_BASEDIR). The
# batches are made when the folder's CMakeLists.txt has been read, so that sources added later
# and SKIP_UNITY_BUILD_INCLUSION set later count, as they do for CMake's own.
function(kx_use_unity_build target)
  if(KESTRIX_UNITY)
    get_target_property(uses_qt ${target} AUTOMOC)
    if(uses_qt)
      # Qt's code generator looks for the headers beside the target's own sources: a Qt target
      # keeps them, and CMake's batches.
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KESTRIX_UNITY_BATCH_SIZE})
    else()
      # A deferred call reads its arguments' variables when it runs: the name is written in now.
      cmake_language(EVAL CODE
        "cmake_language(DEFER CALL kx_write_unity_batches [[${target}]])")
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC warns of a class whose base or member lies in an anonymous namespace only when the
      # class is not in the main file, as a header's class would break the one-definition
      # rule; in a batch no source is the main file, though each is still compiled once. The
      # build with -DKESTRIX_UNITY=OFF keeps the warning for real headers.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# kx_write_unity_batches(TARGET): KESTRIX_UNITY_BATCH_SIZE C++ sources of the target a batch, in
# the target's order; the batched sources leave the target's list (a source property would
# reach every target of the folder).
function(kx_write_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(text "")
  set(count 0)
  set(index 0)
  set(batches "")
  set(alone "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      list(APPEND alone ${source})
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${path})
    # As CMake's own: a source with flags of its own is compiled alone.
    set(own_flags FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED COMPILE_OPTIONS COMPILE_DEFINITIONS
                     COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${source} ${property})
      if(value)
        set(own_flags TRUE)
      endif()
    endforeach()
    if(own_flags OR from_root MATCHES "^\\.\\./")
      list(APPEND alone ${source})
      continue()
    endif()
    string(APPEND text "#include \"${from_root}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL KESTRIX_UNITY_BATCH_SIZE)
      file(GENERATE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${text}")
      list(APPEND batches ${batch_dir}/batch_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    file(GENERATE OUTPUT ${batch_dir}/batch_${index}.cpp CONTENT "${text}")
    list(APPEND batches ${batch_dir}/batch_${index}.cpp)
  endif()
  if(batches)
    set_source_files_properties(${batches} PROPERTIES GENERATED ON)
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${alone} ${batches})
endfunction()

# kx_use_precompiled_headers(TARGET PCH-TARGET)
function(kx_use_precompiled_headers target pch)
  if(NOT KESTRIX_PCH)
    return()
  endif()
  get_target_property(uses_qt ${target} AUTOMOC)
  if(uses_qt)
    return()
  endif()
  if(pch STREQUAL "kx_pch_tests" AND NOT TARGET kx_pch_tests)
    # A program like the test programs, so that its header is compiled with their flags
    # (position-independent executable code, not a library's).
    add_executable(kx_pch_tests ${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp)
    target_link_libraries(kx_pch_tests PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(kx_pch_tests PRIVATE ${PROJECT_SOURCE_DIR})
    target_precompile_headers(kx_pch_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/TestHeaders.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# kx_library(NAME [DEPS lib...] [SYSTEM pkg-target...])
# One static library per folder: every .cpp of the folder (and its subfolders) is a source.
# Headers are included from the repository root, e.g. "platform/kernel/OdString.h".
function(kx_library name)
  cmake_parse_arguments(KX "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    return()  # a folder whose code has not been written yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  kx_use_precompiled_headers(${name} kx_pch_std)
  kx_use_unity_build(${name})
  if(KX_DEPS)
    target_link_libraries(${name} PUBLIC ${KX_DEPS})
  endif()
endfunction()

# kx_test(NAME DEPS lib... [SHARDS n])
# One test program per tests/<area> folder from every *.cpp there, registered with ctest.
# SHARDS: where each program runs as one ctest test, a long program runs as n tests instead, each
# a share of its tests (gtest's sharding), so that the cores share it.
# The corpus of real drawings is found through tests/support/Corpus.h: $KESTRIX_CORPUS, else
# KX_DEFAULT_CORPUS_DIR (../shared/corpus beside the checkout).
function(kx_test name)
  cmake_parse_arguments(KX "" "SHARDS" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  foreach(dep ${KX_DEPS})
    if(NOT TARGET ${dep})
      return()  # the library under test has no code yet
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${KX_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Qt's targets compile with flags of their own (-fPIC), which a shared header cannot match.
  set(uses_qt FALSE)
  foreach(dep ${KX_DEPS})
    get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
    if(links MATCHES "Qt6::")
      set(uses_qt TRUE)
    endif()
  endforeach()
  if(NOT uses_qt)
    kx_use_precompiled_headers(${name} kx_pch_tests)
  endif()
  kx_use_unity_build(${name})
  # The Checked build compiles the libraries at -O3 for the warnings a release build would give;
  # the test programs are not part of a release: their time is in the libraries they call, and
  # unoptimized they compile in a third less time than at -O1 (and at -O1 a third less than at
  # -O3). A Release build and the sanitized one do the same: at -O3 the compiler's bounds
  # analysis misreads the tests' small byte vectors (false array-bounds warnings inside the
  # standard library's copies).
  target_compile_options(${name} PRIVATE $<$<CONFIG:Checked,Release,RelWithDebInfo>:-O0>)
  # Under the sanitizers the libraries are instrumented, where a drawing's faults would be; the
  # test programs' own code is not, which halves the time the sanitized build takes to compile.
  # They still link the sanitizers' runtime, so every allocation is checked.
  if(KESTRIX_SANITIZE AND NOT KESTRIX_FUZZ)
    target_compile_options(${name} PRIVATE -fno-sanitize=all)
  endif()
  target_compile_definitions(${name} PRIVATE
    KX_DEFAULT_CORPUS_DIR="${KX_DEFAULT_CORPUS_DIR}"
    KX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(KESTRIX_TESTS_PER_PROGRAM AND KX_SHARDS)
    math(EXPR last "${KX_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}_${shard} PROPERTIES ENVIRONMENT
        "TZ=UTC;LC_ALL=C;GTEST_TOTAL_SHARDS=${KX_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  elseif(KESTRIX_TESTS_PER_PROGRAM)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "TZ=UTC;LC_ALL=C")
  endif()
endfunction()

# kx_use_reference_clipper(target)
# Lets a test or benchmark check the boolean polygon clipper against the independent clipper of
# libpolyclipping-dev (scripts/setup) when it is installed: defines KX_HAVE_REFERENCE_CLIPPER.
# The product never links it.
function(kx_use_reference_clipper target)
  find_path(KX_POLYCLIPPING_INCLUDE polyclipping/clipper.hpp)
  find_library(KX_POLYCLIPPING_LIBRARY polyclipping)
  if(TARGET ${target} AND KX_POLYCLIPPING_INCLUDE AND KX_POLYCLIPPING_LIBRARY)
    target_include_directories(${target} SYSTEM PRIVATE ${KX_POLYCLIPPING_INCLUDE})
    target_link_libraries(${target} PRIVATE ${KX_POLYCLIPPING_LIBRARY})
    target_compile_definitions(${target} PRIVATE KX_HAVE_REFERENCE_CLIPPER=1)
  endif()
endfunction()

# kx_library_soname(VAR LIBRARY-FILE)
# The name the loader finds a library by at run time (its SONAME, e.g. "libzip.so.4"), for a
# library opened when first needed rather than linked (platform/startup/OdSystemLibrary.h).
function(kx_library_soname var library)
  execute_process(COMMAND objdump -p ${library} OUTPUT_VARIABLE headers ERROR_QUIET)
  if(headers MATCHES "SONAME +([^ \n]+)")
    set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    get_filename_component(name ${library} NAME)
    set(${var} ${name} PARENT_SCOPE)
  endif()
endfunction()

# kx_pkg_library_soname(VAR PKG-PREFIX NAME)
# The SONAME of the library NAME (e.g. "poppler-glib") among those pkg_check_modules found
# under PKG-PREFIX.
function(kx_pkg_library_soname var prefix name)
  foreach(library ${${prefix}_LINK_LIBRARIES})
    get_filename_component(file ${library} NAME)
    if(file MATCHES "^lib${name}\\.so")
      kx_library_soname(soname ${library})
      set(${var} ${soname} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no library ${name} among ${${prefix}_LINK_LIBRARIES}")
endfunction()
