# The system layer's two sides, checked by one program: built natively it checks the POSIX
# side; cross-built with mingw-w64, where that is installed, it checks the Windows side
# under Wine (skipped where Wine is not installed).
# SPDX-License-Identifier: GPL-2.0-or-later
set(system_check_source ${CMAKE_CURRENT_LIST_DIR}/system_files_check.cpp)
add_executable(vorn-system-files-check ${system_check_source})
target_include_directories(vorn-system-files-check PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(vorn-system-files-check PRIVATE vorn_scores)
add_test(NAME system.files COMMAND vorn-system-files-check)

# The Windows side needs only mingw's own headers and libraries, not the game's
# dependencies: the check links the few sources it uses. The sanitizer builds leave it to
# the release build.
find_program(VORN_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(VORN_WINE64 wine64 PATHS /usr/lib/wine)
set(windows_check ${CMAKE_CURRENT_BINARY_DIR}/windows/vorn-system-files-check.exe)
if(VORN_MINGW_CXX AND NOT VORN_SANITIZE AND NOT VORN_FUZZ)
    file(GLOB windows_side CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/system/windows/*.cpp)
    set(windows_check_sources ${system_check_source} ${windows_side}
        ${CMAKE_SOURCE_DIR}/src/platform/system/SystemFiles.cpp
        ${CMAKE_SOURCE_DIR}/src/scores/HighScoreFile.cpp
        ${CMAKE_SOURCE_DIR}/src/scores/HighScoreCodec.cpp
        ${CMAKE_SOURCE_DIR}/src/scores/HighScoreLock.cpp
        ${CMAKE_SOURCE_DIR}/src/platform/ImageFileWriting.cpp)
    add_custom_command(
        OUTPUT ${windows_check}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/windows
        COMMAND ${VORN_MINGW_CXX} -std=c++20 -O1 -Wall -Wextra -Wpedantic -Wshadow -Werror
                -static -MMD -MF ${windows_check}.d -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_CURRENT_LIST_DIR}/..
                ${windows_check_sources} -o ${windows_check}
        DEPENDS ${windows_check_sources}
        DEPFILE ${windows_check}.d
        COMMENT "Cross-building the Windows side's check with mingw-w64"
        VERBATIM)
    add_custom_target(vorn_system_files_check_windows ALL DEPENDS ${windows_check})
endif()
add_test(NAME system.files.windows
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_check.sh ${windows_check} "${VORN_WINE64}"
                 ${CMAKE_CURRENT_BINARY_DIR}/wineprefix)
# Wine's first start makes its prefix, some seconds.
set_tests_properties(system.files.windows PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
