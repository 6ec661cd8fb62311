# The Windows program, cross-compiled by tools/windows.sh with
# tools/windows/toolchain.cmake. The libraries are the static builds of
# tools/windows/deps.sh (PKG_CONFIG_LIBDIR points at their .pc files); their
# static link lines go into targets of the same names the Linux build gets
# from pkg-config, so src/platform links them unchanged. The C and C++
# runtimes and winpthreads are linked in as well (-static), so the exe needs
# only DLLs that come with every Windows.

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
vexmoor_static_package(MPG123 libmpg123)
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
# libmpg123.pc leaves out the path functions its file name handling uses.
set_property(TARGET PkgConfig::MPG123 APPEND PROPERTY INTERFACE_LINK_LIBRARIES shlwapi)

# The program's icon, made from packaging/vexmoor.png, as resource 1: Explorer
# shows it and SDL gives it to the window.
function(vexmoor_windows_program target)
  set(ico ${PROJECT_BINARY_DIR}/vexmoor.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/windows/make_ico.py
            ${PROJECT_SOURCE_DIR}/packaging/vexmoor.png ${ico}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/vexmoor.png ${PROJECT_SOURCE_DIR}/tools/windows/make_ico.py)
  file(WRITE ${PROJECT_BINARY_DIR}/vexmoor.rc "1 ICON \"vexmoor.ico\"\n")
  set_source_files_properties(${PROJECT_BINARY_DIR}/vexmoor.rc PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/vexmoor.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  # -static: winpthreads too (else libwinpthread-1.dll). Stripped by the
  # linker and with no link time in the header (a later strip would put one
  # in): the same sources give the same exe.
  target_link_options(${target} PRIVATE -static -s -Wl,--no-insert-timestamp)
endfunction()

# mingw's <cmath> names M_PI only on request when compiling strict C++.
add_compile_definitions(_USE_MATH_DEFINES)
