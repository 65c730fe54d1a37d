# Makes private copies of the libogg and Tremor static archives whose allocations go
# through the sound library's hooks (ogg_alloc.h): malloc, calloc, realloc and free are
# renamed to SndOggHookMalloc and its siblings, and every global symbol the archives
# define gets the prefix qx7_, so that these copies never mix with the shared libogg and
# libvorbisidec that the program links for other users.
#
# Called by include() from CMakeLists.txt with QX7_OGG_ARCHIVE, QX7_TREMOR_ARCHIVE and
# QX7_HOOKED_DIR set; sets QX7_HOOKED_ARCHIVES to the two imported library targets.
#
# The renamed archives call the hooks, which live in qx7core, and qx7core calls the
# decoders: the libraries need each other. Each imported archive therefore names
# qx7core among its own dependencies; CMake sees the cycle and repeats the group on the
# link line (qx7core, Tremor, libogg, qx7core, ...), so a linker that reads every archive
# once, in order (GNU ld), finds the hooks after the archives that need them, just like
# linkers that do not care about order (mold, lld).

find_program(QX7_NM NAMES nm REQUIRED)
find_program(QX7_OBJCOPY NAMES objcopy REQUIRED)

set(_renames "malloc SndOggHookMalloc\ncalloc SndOggHookCalloc\nrealloc SndOggHookRealloc\nfree SndOggHookFree\n")
foreach(_archive ${QX7_TREMOR_ARCHIVE} ${QX7_OGG_ARCHIVE})
  execute_process(COMMAND ${QX7_NM} -g --defined-only ${_archive}
    OUTPUT_VARIABLE _symbols RESULT_VARIABLE _result ERROR_QUIET)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "cannot list the symbols of ${_archive}")
  endif()
  string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [A-Za-z_][A-Za-z0-9_]*" _lines "${_symbols}")
  foreach(_line ${_lines})
    string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" _name "${_line}")
    string(APPEND _renames "${_name} qx7_${_name}\n")
  endforeach()
endforeach()

file(MAKE_DIRECTORY ${QX7_HOOKED_DIR})
file(WRITE ${QX7_HOOKED_DIR}/renames.txt "${_renames}")
set(QX7_HOOKED_ARCHIVES)
foreach(_archive ${QX7_TREMOR_ARCHIVE} ${QX7_OGG_ARCHIVE})
  get_filename_component(_name ${_archive} NAME_WE)
  set(_out ${QX7_HOOKED_DIR}/${_name}_hooked.a)
  execute_process(COMMAND ${QX7_OBJCOPY} --redefine-syms=${QX7_HOOKED_DIR}/renames.txt ${_archive} ${_out}
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "cannot make ${_out}")
  endif()
  set(_target qx7_${_name}_hooked)
  if(NOT TARGET ${_target})
    add_library(${_target} STATIC IMPORTED GLOBAL)
  endif()
  set_target_properties(${_target} PROPERTIES IMPORTED_LOCATION ${_out})
  list(APPEND QX7_HOOKED_ARCHIVES ${_target})
endforeach()
# Tremor needs libogg; both need the hooks in qx7core (see above).
list(GET QX7_HOOKED_ARCHIVES 0 _tremor)
list(GET QX7_HOOKED_ARCHIVES 1 _ogg)
set_target_properties(${_tremor} PROPERTIES INTERFACE_LINK_LIBRARIES "${_ogg};qx7core")
set_target_properties(${_ogg} PROPERTIES INTERFACE_LINK_LIBRARIES qx7core)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QX7_TREMOR_ARCHIVE} ${QX7_OGG_ARCHIVE})
