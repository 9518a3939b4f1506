# The picture strip files vorn_11.dat .. vorn_34.dat, drawn in code at build time.
# SPDX-License-Identifier: GPL-2.0-or-later
add_executable(vorn-make-pictures make_pictures.cpp)
set(picture_files)
foreach(n 11 12 13 14 21 22 23 24 31 32 33 34)
    list(APPEND picture_files ${VORN_DATA_DIR}/vorn_${n}.dat)
endforeach()
add_custom_command(
    OUTPUT ${picture_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORN_DATA_DIR}
    COMMAND vorn-make-pictures ${VORN_DATA_DIR}
    DEPENDS vorn-make-pictures
    COMMENT "Drawing the picture strip files")
add_custom_target(vorn_pictures ALL DEPENDS ${picture_files})
