# zlib and libpng compiled from Debian's pinned source packages into static libraries, for
# the builds that carry them inside the program (Windows, the portable Linux build).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# vorn_png_from_source() makes PNG::PNG and ZLIB::ZLIB, the targets find_package(PNG) gives
# the desktop build. Only the static libraries are built, from their sources directly: the
# projects' own CMake builds want a shared zlib with a Windows resource file that Debian's
# zlib source does not ship, and libpng's generates its configuration header with awk,
# where the prebuilt header of the same release serves.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)

function(vorn_png_from_source)
    enable_language(C)
    vorn_debian_source(zlib zlib_tree)
    set(zlib_names adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback
                   inffast inflate inftrees trees uncompr zutil)
    list(TRANSFORM zlib_names PREPEND ${zlib_tree}/ OUTPUT_VARIABLE zlib_sources)
    list(TRANSFORM zlib_sources APPEND .c)
    add_library(vorn_zlib STATIC ${zlib_sources})
    # Their code as its authors compile it; its warnings are not ours.
    target_compile_options(vorn_zlib PRIVATE -O2 -w)
    target_include_directories(vorn_zlib SYSTEM PUBLIC ${zlib_tree})
    add_library(ZLIB::ZLIB ALIAS vorn_zlib)

    vorn_debian_source(libpng1.6 png_tree)
    set(png_include ${CMAKE_BINARY_DIR}/libpng-include)
    configure_file(${png_tree}/scripts/pnglibconf.h.prebuilt ${png_include}/pnglibconf.h COPYONLY)
    foreach(header png.h pngconf.h)
        configure_file(${png_tree}/${header} ${png_include}/${header} COPYONLY)
    endforeach()
    set(png_names png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
                  pngtrans pngwio pngwrite pngwtran pngwutil)
    list(TRANSFORM png_names PREPEND ${png_tree}/ OUTPUT_VARIABLE png_sources)
    list(TRANSFORM png_sources APPEND .c)
    add_library(vorn_png STATIC ${png_sources})
    target_compile_options(vorn_png PRIVATE -O2 -w)
    target_include_directories(vorn_png PRIVATE ${png_tree})
    target_include_directories(vorn_png SYSTEM PUBLIC ${png_include})
    target_link_libraries(vorn_png PUBLIC vorn_zlib)
    if(NOT WIN32)
        target_link_libraries(vorn_png PUBLIC m)
    endif()
    add_library(PNG::PNG ALIAS vorn_png)
endfunction()
