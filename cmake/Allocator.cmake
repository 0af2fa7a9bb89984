# kx_use_allocator(target)
# Links the general heap chosen by KESTRIX_ALLOCATOR into a program: mimalloc (libmimalloc-dev)
# or jemalloc (libjemalloc-dev), which replace malloc, free and their kin for the whole process,
# or the system's (glibc). Measured side by side (bench/DECISIONS.md, "The general heap"): mimalloc
# gave the shortest start-up and the fastest reads of large drawings, jemalloc the fastest
# entity-dense loads and the start-up of glibc; glibc with glibc.malloc.hugetlb=1 came between.
# The sanitizers replace malloc themselves, and neither allocator has a mode of theirs: sanitizer
# and fuzz builds keep the system's.
function(kx_use_allocator target)
  if(KESTRIX_SANITIZE OR KESTRIX_SANITIZE_THREADS OR KESTRIX_FUZZ OR KESTRIX_ALLOCATOR STREQUAL "system")
    return()
  endif()
  if(KESTRIX_ALLOCATOR STREQUAL "mimalloc")
    find_package(mimalloc REQUIRED)
    # Nothing calls it by name: linked even where the linker drops unneeded libraries, and ahead
    # of the C library, so that its malloc is the one every library finds.
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:KX_ALWAYS,mimalloc>")
    # The standard's operator new on its heap, raising std::bad_alloc where its own aborts.
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/MimallocOperatorNew.cpp)
    # Its spans in huge pages, behind the same switch as the record pool's and the pictures'.
    if(KESTRIX_HUGE_PAGES)
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/startup/program/MimallocHugePages.c)
    endif()
  elseif(KESTRIX_ALLOCATOR STREQUAL "jemalloc")
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(KX_JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:KX_ALWAYS,PkgConfig::KX_JEMALLOC>")
  else()
    message(FATAL_ERROR "KESTRIX_ALLOCATOR: mimalloc, jemalloc or system, not ${KESTRIX_ALLOCATOR}")
  endif()
endfunction()
set(CMAKE_LINK_LIBRARY_USING_KX_ALWAYS "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>"
    "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_KX_ALWAYS_SUPPORTED TRUE)
