# Makes private copies of the libogg and Tremor static archives whose allocations go
# through the sound library's hooks (ogg_alloc.h): malloc, calloc, realloc and free are
# renamed to SndOggHookMalloc and its siblings, and every global symbol the archives
# define gets the prefix qx7_, so that these copies never mix with the shared libogg and
# libvorbisidec that the program links for other users.
#
# Called by include() from CMakeLists.txt with QX7_OGG_ARCHIVE, QX7_TREMOR_ARCHIVE and
# QX7_HOOKED_DIR set; sets QX7_HOOKED_ARCHIVES.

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
  list(APPEND QX7_HOOKED_ARCHIVES ${_out})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QX7_TREMOR_ARCHIVE} ${QX7_OGG_ARCHIVE})
