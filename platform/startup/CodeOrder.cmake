# kx_place_ordered_code(TARGET)
# The functions ordinary conversions run (platform/startup/program-code-order.txt, written by
# scripts/program-code-order) placed together ahead of the rest of a program's code. The system
# maps a program's code 64 KB at a page fault: spread over the whole of it, the code a small
# drawing's conversion runs touched 7.5 MB of it; placed together, 4.3 MB, some 50 faults fewer,
# and a tenth less processor time on a busy machine. Where each function has a section of its
# own (the Release build, see the top CMakeLists.txt), and while KESTRIX_CODE_ORDER is on.
# The names listed one a line in platform/startup/FILE as the linker script's input sections
# SECTION.<name>, in OUT; the list's changes make the build configure again.
function(kx_ordered_sections_of file section out)
  set(list ${PROJECT_SOURCE_DIR}/platform/startup/${file})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} names REGEX "^[A-Za-z_][A-Za-z0-9_.]*$")
  list(TRANSFORM names PREPEND "    *(${section}.")
  list(TRANSFORM names APPEND ")")
  list(JOIN names "\n" sections)
  set(${out} "${sections}" PARENT_SCOPE)
endfunction()

function(kx_place_ordered_code target)
  if(NOT KESTRIX_CODE_ORDER)
    return()
  endif()
  kx_ordered_sections_of(program-code-order.txt .text kx_ordered_sections)
  # The zeroed variables the start touches (program-data-order.txt, written by
  # scripts/program-data-order) placed together at the start of the zeroed storage: each of its
  # pages a run touches is a page fault, and those variables lay over some twenty pages.
  kx_ordered_sections_of(program-data-order.txt .bss kx_ordered_variables)
  set(pixman_objects pixman.o pixman-implementation.o pixman-x86.o pixman-arm.o pixman-mips.o
      pixman-ppc.o pixman-general.o pixman-noop.o pixman-fast-path.o pixman-combine32.o
      pixman-combine-float.o libpixman_mmx_la-pixman-mmx.o libpixman_sse2_la-pixman-sse2.o
      libpixman_ssse3_la-pixman-ssse3.o)
  list(TRANSFORM pixman_objects PREPEND "    *libpixman-1.a:")
  list(TRANSFORM pixman_objects APPEND "(.text .text.*)")
  list(JOIN pixman_objects "\n" kx_pixman_constructor_objects)
  # The program's whole code stays one section named .text, which tools such as valgrind take
  # the program's functions from: the listed functions first, then what the linker's own script
  # would have put there (that section is then left empty and dropped).
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-code-order.ld)
  file(CONFIGURE OUTPUT ${script} @ONLY CONTENT "SECTIONS
{
  .text :
  {
    /* What runs first: the loader's choices of a function's variant, the program's entry, the
       C runtime's processor probe and the constructor that asks for huge pages. Next to .init,
       in the 64 KB its first fault maps, instead of four faults of their own over the code. */
    *(.text.*.resolver)
    *Scrt1.o(.text .text.*)
    *crtbeginS.o(.text .text.*)
    *libgcc.a:cpuinfo.o(.text .text.*)
    *MimallocHugePages.c.o(.text .text.*)
    *OdHugePagesChoice.cpp.o(.text .text.*)
    *(.text.odStartupPieceOn .text.odStartupPiecesOffBy)
    *(.text.__cxa_guard_acquire .text.__cxa_guard_release)
@kx_ordered_sections@
    /* The static initialisers, which every start runs. */
    *(.text.startup .text.startup.*)
    /* pixman's constructor, which every start runs, picks its implementations from objects of
       the archive, which has no section a function: the objects whose code it runs, together
       after the ordered code instead of spread over pixman's 525 KB. */
@kx_pixman_constructor_objects@
    *(.text.unlikely .text.*_unlikely .text.unlikely.*)
    *(.text.exit .text.exit.*)
    *(.text.startup .text.startup.*)
    *(.text.hot .text.hot.*)
    *(SORT(.text.sorted.*))
    *(.text .stub .text.* .gnu.linkonce.t.*)
    *(.gnu.warning)
  }
}
INSERT BEFORE .text;
SECTIONS
{
  .bss :
  {
    /* Written at every start wherever they lie: the loader's copies of the C library's
       variables (stderr) and what the C runtime's and pixman's processor probes find, ahead of
       the ordered variables rather than alone on pages past the large arrays. */
    *(.dynbss)
    *libgcc.a:cpuinfo.o(.bss .bss.* COMMON)
    *libpixman-1.a:pixman.o(.bss .bss.* COMMON)
    *libpixman-1.a:pixman-x86.o(.bss .bss.* COMMON)
    *libpixman-1.a:libpixman_mmx_la-pixman-mmx.o(.bss .bss.* COMMON)
    *libpixman-1.a:libpixman_sse2_la-pixman-sse2.o(.bss .bss.* COMMON)
@kx_ordered_variables@
    *(.bss .bss.* .gnu.linkonce.b.*)
    *(COMMON)
  }
}
INSERT BEFORE .bss;
")
  # Optimized across files at its link, the program's code is compiled anew there: each function
  # (and each variable) gets a section of its own only if the link asks for it too, and without
  # them the script placed the C++ runtime's functions alone, the program's own staying spread
  # over its whole code.
  target_link_options(${target} PRIVATE
                      $<$<CONFIG:Release>:-ffunction-sections>
                      $<$<CONFIG:Release>:-fdata-sections>
                      $<$<CONFIG:Release>:-Wl,-T,${script}>)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
  # The placed code is left to the page faults to map, each mapping the 64 KB around it: mapped
  # at once before main (one MADV_POPULATE_READ of the whole stretch) it cost more than the
  # faults it spared, in the usage text, one LINE and a small drawing alike (bench/DECISIONS.md).
endfunction()
