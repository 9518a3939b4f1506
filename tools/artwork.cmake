# The picture strip files vorn_11.dat .. vorn_34.dat, drawn in code at build time.
# SPDX-License-Identifier: GPL-2.0-or-later

# The drawing code, shared by the generator and the tests that check its pixels. The font
# table comes from whoever links it (the generator compiles it in; the tests get it from
# the platform library), so it is defined only once in every program.
add_library(vorn_artwork STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/ArtParts.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/Artwork.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/BoardArt.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/Canvas.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/Lettering.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/ResultArt.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/artwork/TitleArt.cpp)
target_include_directories(vorn_artwork PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
vorn_see_layers(vorn_artwork PUBLIC vorn_pictures vorn_platform)

add_executable(vorn-make-pictures make_pictures.cpp ${font_source})
target_link_libraries(vorn-make-pictures PRIVATE vorn_artwork)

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
add_custom_target(vorn_picture_files ALL DEPENDS ${picture_files})
