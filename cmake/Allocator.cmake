# kx_use_allocator(target)
# Links the general heap chosen by KESTRIX_ALLOCATOR into a program: mimalloc (libmimalloc-dev)
# or jemalloc (libjemalloc-dev), which replace malloc, free and their kin for the whole process,
# or the system's (glibc). glibc's malloc grows its heap 128 KB at a time in 4 KB pages and gives
# every further thread an arena of small pages; the two keep per-thread heaps and large spans
# the system backs with huge pages, so a conversion's allocations do not each take page faults
# (bench/README.md has the figures). The sanitizers replace malloc themselves, and neither
# allocator has a mode of theirs: sanitizer and fuzz builds keep the system's.
function(kx_use_allocator target)
  if(KESTRIX_SANITIZE OR KESTRIX_FUZZ OR KESTRIX_ALLOCATOR STREQUAL "system")
    return()
  endif()
  if(KESTRIX_ALLOCATOR STREQUAL "mimalloc")
    find_package(mimalloc REQUIRED)
    # Nothing calls it by name: linked even where the linker drops unneeded libraries, and ahead
    # of the C library, so that its malloc is the one every library finds.
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:KX_ALWAYS,mimalloc>")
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
