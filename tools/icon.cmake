# The application icon, drawn by the game's own stone routine on the board picture.
# SPDX-License-Identifier: GPL-2.0-or-later
add_executable(vorn-make-icon ${CMAKE_CURRENT_SOURCE_DIR}/make_icon.cpp)
target_link_libraries(vorn-make-icon PRIVATE vorn_pictures vorn_headless)

set(VORN_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VORN_ICON_DIR ${VORN_ICON_DIR} PARENT_SCOPE)
set(icon_files
    ${VORN_ICON_DIR}/64x64/org.vorngame.Vorn.png
    ${VORN_ICON_DIR}/128x128/org.vorngame.Vorn.png
    ${VORN_ICON_DIR}/scalable/org.vorngame.Vorn.svg
    ${VORN_ICON_DIR}/org.vorngame.Vorn.ico)
add_custom_command(
    OUTPUT ${icon_files}
    COMMAND vorn-make-icon ${VORN_DATA_DIR} ${VORN_ICON_DIR}
    DEPENDS vorn-make-icon ${picture_files}
    COMMENT "Drawing the application icon")
add_custom_target(vorn_icon ALL DEPENDS ${icon_files})
