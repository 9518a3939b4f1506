# zlib and libpng compiled from Debian's source packages into static libraries, for the
# builds that cannot link the machine's libpng: Windows and the portable Linux build.
# SPDX-License-Identifier: GPL-2.0-or-later
enable_language(C)
include(${CMAKE_CURRENT_LIST_DIR}/DebianSource.cmake)

# vorn_add_png_from_source(PNG_TARGET ZLIB_TARGET): static libpng linking a static zlib.
# Both are built from their own source files rather than their build systems: libpng's
# wants an installed zlib, and zlib's makes a shared library and renames zconf.h.
function(vorn_add_png_from_source png_target zlib_target)
    vorn_debian_source(zlib zlib_tree)
    # Only the in-memory parts: libpng calls no gz* file functions.
    set(zlib_sources)
    foreach(name adler32 compress crc32 deflate infback inffast inflate inftrees trees
                 uncompr zutil)
        list(APPEND zlib_sources ${zlib_tree}/${name}.c)
    endforeach()
    add_library(${zlib_target} STATIC ${zlib_sources})
    target_compile_options(${zlib_target} PRIVATE -O2 -w)
    target_include_directories(${zlib_target} SYSTEM PUBLIC ${zlib_tree})

    vorn_debian_source(libpng1.6 png_tree)
    # The library's default configuration, as its own builds generate it.
    set(config_dir ${CMAKE_BINARY_DIR}/libpng-config)
    configure_file(${png_tree}/scripts/pnglibconf.h.prebuilt ${config_dir}/pnglibconf.h COPYONLY)
    set(png_sources)
    foreach(name png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
                 pngtrans pngwio pngwrite pngwtran pngwutil)
        list(APPEND png_sources ${png_tree}/${name}.c)
    endforeach()
    add_library(${png_target} STATIC ${png_sources})
    target_compile_options(${png_target} PRIVATE -O2 -w)
    # The portable C code on every processor: no hand-written SIMD filter files to add.
    target_compile_definitions(${png_target} PRIVATE PNG_ARM_NEON_OPT=0 PNG_MIPS_MSA_OPT=0
                                                     PNG_POWERPC_VSX_OPT=0 PNG_INTEL_SSE_OPT=0)
    target_include_directories(${png_target} SYSTEM PUBLIC ${png_tree} ${config_dir})
    target_link_libraries(${png_target} PUBLIC ${zlib_target})
    if(NOT WIN32)
        target_link_libraries(${png_target} PUBLIC m)
    endif()
endfunction()
