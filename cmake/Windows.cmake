# The Windows build (the `windows` preset): the game cross-compiled with mingw-w64 into
# two programs that need no DLL beside them.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Included by the top-level CMakeLists.txt in place of the desktop's find_package calls: the
# libraries come from Debian's pinned source packages under the targets the desktop build
# links (SDL2::SDL2, PkgConfig::ADPLUG, nlohmann_json::nlohmann_json; stb's PNG header is
# the build machine's, cmake/Stb.cmake), so the game's libraries are defined once for both. The generators of tools/ must run on the
# build machine, so the font, the picture strips and the icon come from the native build in
# VORN_HOST_BUILD_DIR, as for the browser build. vorn_windows_programs() then makes vorn.exe
# a program of the Windows GUI with the game's icon, and adds the tests that run both
# programs under Wine.
enable_language(C)
enable_language(RC)
include(${CMAKE_CURRENT_LIST_DIR}/DependenciesFromSource.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/HostBuild.cmake)

# The same bytes from every build of a commit: no build folder in the code (file names in
# assertions), no link time stamp in the PE header, no symbols.
string(APPEND CMAKE_C_FLAGS " -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
string(APPEND CMAKE_CXX_FLAGS " -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
# The C and C++ runtimes and the threads library go into the program too.
add_link_options(-static -s -Wl,--no-insert-timestamp)

vorn_host_build(vorn_host_outputs vorn_font vorn_picture_files vorn_icon vorn vorn-analyze
                BYPRODUCTS ${VORN_FONT_SOURCE} ${VORN_HOST_VORN} ${VORN_HOST_ANALYZE}
                           ${VORN_HOST_STRIPS} ${VORN_ICON_DIR}/org.vorngame.Vorn.ico)
# The names the desktop's libraries and programs wait for.
add_custom_target(vorn_font DEPENDS vorn_host_outputs)
add_custom_target(vorn_picture_files DEPENDS vorn_host_outputs)

if(VORN_TESTS)
    enable_testing()
endif()

vorn_dependencies_from_source()

# vorn.exe: a program of the GUI subsystem (a double click opens no console window), with
# the game's icon and version in its resources; the Wine tests in tests/windows.
function(vorn_windows_programs)
    set(icon ${VORN_ICON_DIR}/org.vorngame.Vorn.ico)
    configure_file(${CMAKE_SOURCE_DIR}/src/app/windows/vorn.rc.in ${CMAKE_BINARY_DIR}/vorn.rc @ONLY)
    target_sources(vorn PRIVATE ${CMAKE_BINARY_DIR}/vorn.rc)
    set_source_files_properties(${CMAKE_BINARY_DIR}/vorn.rc PROPERTIES OBJECT_DEPENDS ${icon})
    target_link_options(vorn PRIVATE -mwindows)
    if(VORN_TESTS)
        add_subdirectory(${CMAKE_SOURCE_DIR}/tests/windows ${CMAKE_BINARY_DIR}/tests/windows)
    endif()
endfunction()
