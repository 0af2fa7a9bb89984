# zlib linked from its static archive into every program (ZLIB::ZLIB, which the PNG writer and
# the recorded geometry's streams link): as a shared library the loader opened, mapped and bound
# it at every start, the usage text's among them, which calls none of it (five page faults and
# nine system calls, some 60 microseconds of a 2.2 ms start). The program's copy stays its own,
# never exported: a library opened later that needs zlib (FreeImage's PNG reader, libzip,
# libxml2, poppler) loads the system's beside it, as the first picture of another format then
# pays once. Made here, ahead of the libraries' own find_package(ZLIB), which then keep it.
find_package(ZLIB REQUIRED)
find_library(KX_ZLIB_ARCHIVE NAMES libz.a)
if(KX_ZLIB_ARCHIVE)
  set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${KX_ZLIB_ARCHIVE}"
                                              IMPORTED_LOCATION_RELEASE "${KX_ZLIB_ARCHIVE}"
                                              IMPORTED_LOCATION_DEBUG "${KX_ZLIB_ARCHIVE}")
  set_property(TARGET ZLIB::ZLIB APPEND PROPERTY INTERFACE_LINK_OPTIONS
                                                 "LINKER:--exclude-libs,libz.a")
endif()
