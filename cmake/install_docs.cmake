# Run by `cmake --install` (and so by cpack): makes and installs the manual
# page, the copyright file, the changelog and, while the maintainer address
# is a placeholder, the lintian override. Set by the caller:
# VEXMOOR_SOURCE_DIR, VEXMOOR_WORK_DIR, VEXMOOR_VERSION, VEXMOOR_MAINTAINER,
# VEXMOOR_GAMES_DIR, VEXMOOR_PROGRAM_DIR, VEXMOOR_DATA_DIR.
set(_src "${VEXMOOR_SOURCE_DIR}/packaging")
set(_work "${VEXMOOR_WORK_DIR}")
set(_doc "${CMAKE_INSTALL_PREFIX}/share/doc/vexmoor")
file(MAKE_DIRECTORY "${_work}")

# gzip -9n: the most compression, and no name or time inside, so the same
# text gives the same bytes.
function(_vexmoor_gzip in out)
  execute_process(COMMAND gzip -9 -n -c "${in}" OUTPUT_FILE "${out}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${in} failed")
  endif()
endfunction()

# --- the manual page, vexmoor(6), naming this install's paths -----------------
set(VEXMOOR_DATA_PATH "${CMAKE_INSTALL_PREFIX}/${VEXMOOR_DATA_DIR}")
set(VEXMOOR_PROGRAM_PATH "${CMAKE_INSTALL_PREFIX}/${VEXMOOR_PROGRAM_DIR}/vexmoor")
configure_file("${_src}/vexmoor.6" "${_work}/vexmoor.6" @ONLY)
_vexmoor_gzip("${_work}/vexmoor.6" "${_work}/vexmoor.6.gz")
file(INSTALL "${_work}/vexmoor.6.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/man/man6")

# --- the copyright file (machine-readable, DEP-5) ------------------------------
# Its first line names the format by its URI, as Debian's own dpkg (always
# installed, its copyright file kept even where documentation is left out)
# states it.
set(VEXMOOR_COPYRIGHT_FORMAT "")
if(EXISTS "/usr/share/doc/dpkg/copyright")
  file(STRINGS "/usr/share/doc/dpkg/copyright" _format REGEX "^Format: .*copyright-format/1\\.0/?$" LIMIT_COUNT 1)
  if(_format)
    set(VEXMOOR_COPYRIGHT_FORMAT "${_format}")
  endif()
endif()
if(NOT VEXMOOR_COPYRIGHT_FORMAT)
  message(FATAL_ERROR "no Format line for the copyright file: /usr/share/doc/dpkg/copyright (dpkg) is missing")
endif()
file(READ "${VEXMOOR_SOURCE_DIR}/LICENSE" _licence)
# The licence's permission text, from LICENSE, as the copyright file's
# licence paragraph: every line one space in, an empty line as " .".
string(REGEX REPLACE "^.*\n\n(Permission is hereby granted)" "\\1" _licence "${_licence}")
string(STRIP "${_licence}" _licence)
string(REPLACE "\n\n" "\n.\n" _licence "${_licence}")
string(REPLACE "\n" "\n " VEXMOOR_LICENCE_TEXT " ${_licence}")
configure_file("${_src}/copyright.in" "${_work}/copyright" @ONLY)
file(INSTALL "${_work}/copyright" DESTINATION "${_doc}")

# --- the changelog: CHANGELOG.md in Debian's format ----------------------------
# Each "## VERSION (YYYY-MM-DD)" or "## VERSION (unreleased)" heading is an
# entry; its "- " items are the entry's items.
file(READ "${VEXMOOR_SOURCE_DIR}/CHANGELOG.md" _md)
set(_out "")
set(_entry "")
set(_first_version "")
function(_vexmoor_entry_end)
  if(_entry STREQUAL "")
    return()
  endif()
  if(_when STREQUAL "unreleased")
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
      set(_date_args -d "@$ENV{SOURCE_DATE_EPOCH}")
    else()
      set(_date_args "")
    endif()
  else()
    set(_date_args -d "${_when} 00:00:00 UTC")
  endif()
  execute_process(COMMAND date -u -R ${_date_args} OUTPUT_VARIABLE _date OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "CHANGELOG.md: '${_when}' is not a date (YYYY-MM-DD) nor 'unreleased'")
  endif()
  set(_out "${_out}${_entry}\n -- ${VEXMOOR_MAINTAINER}  ${_date}\n\n" PARENT_SCOPE)
  set(_entry "" PARENT_SCOPE)
endfunction()
# Line by line (not as a CMake list: the text may hold ';' and brackets).
while(NOT _md STREQUAL "")
  string(FIND "${_md}" "\n" _end)
  if(_end EQUAL -1)
    set(_line "${_md}")
    set(_md "")
  else()
    string(SUBSTRING "${_md}" 0 ${_end} _line)
    math(EXPR _end "${_end} + 1")
    string(SUBSTRING "${_md}" ${_end} -1 _md)
  endif()
  if(_line MATCHES "^## +([0-9][^ ]*) +\\(([^)]*)\\) *$")
    _vexmoor_entry_end()
    set(_version "${CMAKE_MATCH_1}")
    set(_when "${CMAKE_MATCH_2}")
    if(NOT _first_version)
      set(_first_version "${_version}")
    endif()
    set(_distribution unstable)
    if(_when STREQUAL "unreleased")
      set(_distribution UNRELEASED)
    endif()
    set(_entry "vexmoor (${_version}) ${_distribution}; urgency=medium\n\n")
  elseif(_line MATCHES "^## ")
    message(FATAL_ERROR "CHANGELOG.md: a heading is '## VERSION (YYYY-MM-DD)' or '## VERSION (unreleased)', not '${_line}'")
  elseif(NOT _entry STREQUAL "" AND _line MATCHES "^- +(.*)$")
    set(_entry "${_entry}  * ${CMAKE_MATCH_1}\n")
  elseif(NOT _entry STREQUAL "" AND _line MATCHES "^ +([^ ].*)$")
    set(_entry "${_entry}    ${CMAKE_MATCH_1}\n")
  endif()
endwhile()
_vexmoor_entry_end()
if(NOT _first_version STREQUAL VEXMOOR_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest entry is '${_first_version}' but VERSION says ${VEXMOOR_VERSION}:"
                      " add an entry '## ${VEXMOOR_VERSION} (YYYY-MM-DD)' at its top")
endif()
string(REGEX REPLACE "\n\n$" "\n" _out "${_out}")
file(WRITE "${_work}/changelog" "${_out}")
_vexmoor_gzip("${_work}/changelog" "${_work}/changelog.gz")
file(INSTALL "${_work}/changelog.gz" DESTINATION "${_doc}")

# --- the lintian override, while the maintainer address is a placeholder -------
if(VEXMOOR_MAINTAINER MATCHES "@localhost>$")
  file(INSTALL "${_src}/vexmoor.lintian-overrides" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/lintian/overrides"
       RENAME vexmoor)
endif()
