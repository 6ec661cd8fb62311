# The Windows program, cross-compiled by tools/windows.sh with
# tools/windows/toolchain.cmake. The libraries are the static builds of
# tools/windows/deps.sh (PKG_CONFIG_LIBDIR points at their .pc files); their
# static link lines go into targets of the same names the Linux build gets
# from pkg-config, so src/platform links them unchanged. The C and C++
# runtimes and winpthreads are linked in as well (-static), so the exe needs
# only DLLs that come with every Windows and libmpg123-0.dll beside it.

function(vexmoor_static_package target module)
  pkg_check_modules(${target}_PC REQUIRED ${module})
  # SDL's own main() wrapper is not used: our main() calls SDL_SetMainReady.
  set(flags ${${target}_PC_STATIC_LDFLAGS})
  list(REMOVE_ITEM flags -lSDL2main -lmingw32 -mwindows)
  set(cflags ${${target}_PC_STATIC_CFLAGS})
  list(REMOVE_ITEM cflags -Dmain=SDL_main)
  add_library(PkgConfig::${target} INTERFACE IMPORTED)
  set_target_properties(PkgConfig::${target} PROPERTIES
    INTERFACE_COMPILE_OPTIONS "${cflags}"
    INTERFACE_LINK_LIBRARIES "${flags}")
endfunction()

vexmoor_static_package(SDL2 sdl2)
vexmoor_static_package(FREETYPE freetype2)
# libmpg123 (LGPL) is the one DLL of our own: linked through its import
# library, so that a player may put another build of it beside the exe.
pkg_check_modules(MPG123_PC REQUIRED libmpg123)
find_library(MPG123_IMPORT_LIBRARY NAMES libmpg123.dll.a REQUIRED)
add_library(PkgConfig::MPG123 INTERFACE IMPORTED)
# The DLL is built with a 64-bit off_t and exports only those functions
# (mpg123_seek_64, ...): its header picks those names, and the callbacks
# take the same off_t, when the caller asks for a 64-bit off_t too.
set_target_properties(PkgConfig::MPG123 PROPERTIES
  INTERFACE_COMPILE_OPTIONS "${MPG123_PC_CFLAGS}"
  INTERFACE_COMPILE_DEFINITIONS _FILE_OFFSET_BITS=64
  INTERFACE_LINK_LIBRARIES "${MPG123_IMPORT_LIBRARY}")
# SDL2_image and SDL2_ttf install no .pc file on Windows; their CMake
# configurations ask for JPEG and PNG targets that a stb_image build has no
# use for. Each is one static library over the ones above.
foreach(lib SDL2_image SDL2_ttf)
  string(TOUPPER ${lib} target)
  find_library(${target}_ARCHIVE NAMES lib${lib}.a REQUIRED)
  add_library(PkgConfig::${target} INTERFACE IMPORTED)
  set_target_properties(PkgConfig::${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${${target}_ARCHIVE};PkgConfig::SDL2")
endforeach()
set_property(TARGET PkgConfig::SDL2_TTF APPEND PROPERTY INTERFACE_LINK_LIBRARIES PkgConfig::FREETYPE)

# The program's icon, made from packaging/vexmoor.png, as resource 1: Explorer
# shows it and SDL gives it to the window. Beside it the version resource and
# a manifest that lets the program's folder be deeper than MAX_PATH.
function(vexmoor_windows_program target)
  set(ico ${PROJECT_BINARY_DIR}/vexmoor.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/windows/make_ico.py
            ${PROJECT_SOURCE_DIR}/packaging/vexmoor.png ${ico}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/vexmoor.png ${PROJECT_SOURCE_DIR}/tools/windows/make_ico.py)
  # The version (from VERSION) and the maker, as Explorer's Properties show them.
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vexmoor.rc.in ${PROJECT_BINARY_DIR}/vexmoor.rc @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/vexmoor.manifest ${PROJECT_BINARY_DIR}/vexmoor.manifest COPYONLY)
  set_source_files_properties(${PROJECT_BINARY_DIR}/vexmoor.rc PROPERTIES
    OBJECT_DEPENDS "${ico};${PROJECT_BINARY_DIR}/vexmoor.manifest")
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/vexmoor.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  # -static: winpthreads too (else libwinpthread-1.dll). Stripped by the
  # linker and with no link time in the header (a later strip would put one
  # in): the same sources give the same exe.
  target_link_options(${target} PRIVATE -static -s -Wl,--no-insert-timestamp)
endfunction()

# mingw's <cmath> names M_PI only on request when compiling strict C++.
add_compile_definitions(_USE_MATH_DEFINES)
