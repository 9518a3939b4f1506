# Debian's own source packages, for builds that cannot link the machine's libraries: the
# browser build (the FM emulators) and the release builds (SDL, the FM emulators and the
# JSON header, compiled for Windows or linked statically).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# A package is fetched by name with apt's source download through a sources list of this
# build's own, a deb-src twin of the machine's Debian entry, with apt's lists and cache kept
# in the build folder: the machine's apt configuration is only read, never changed. Every
# file is checked against the hashes below before it is unpacked, so these builds compile
# exactly the code that the machine's own packages were built from. The versions are those
# of Debian 12's main suite (the mirror serves no sources of the security suite).

# vorn_pin_debian_source(PACKAGE VERSION file sha256 [file sha256 ...])
macro(vorn_pin_debian_source package version)
    set(VORN_SOURCE_${package}_VERSION "${version}")
    set(VORN_SOURCE_${package}_FILES)
    set(VORN_SOURCE_${package}_SHA256)
    set(pin_args ${ARGN})
    while(pin_args)
        list(POP_FRONT pin_args pin_file pin_hash)
        list(APPEND VORN_SOURCE_${package}_FILES "${pin_file}")
        list(APPEND VORN_SOURCE_${package}_SHA256 "${pin_hash}")
    endwhile()
endmacro()

vorn_pin_debian_source(adplug "2.3.3+dfsg-2"
    "adplug_2.3.3+dfsg-2.dsc" 900c50fba37097c1307d6d537bf4f86a819ec6355a67ba2ab23f9a7bf56fa4a1
    "adplug_2.3.3+dfsg.orig.tar.xz" ab3fdf20a1a7ae31da9064d70b5f5f5ce8f2d0252f5e8f5c0773f08b93863486
    "adplug_2.3.3+dfsg-2.debian.tar.xz" 7349ef9c534c763e5a27ae350330e482d03684a22b08d305b321ebbe3c106f8e)
vorn_pin_debian_source(libsdl2 "2.26.5+dfsg-1"
    "libsdl2_2.26.5+dfsg-1.dsc" 95b9a18130d98164e7856eca8ac1a2eb65d822ac4872ef8862ceed2cb1662136
    "libsdl2_2.26.5+dfsg.orig.tar.gz" b3f2c822151804125d08db94c65852f711c2e5df2145a59da120748dc32eb9c3
    "libsdl2_2.26.5+dfsg-1.debian.tar.xz" 45a0454e18b1bea85960d090e691c39216442610e600a6aec7cc99de525f4158)
vorn_pin_debian_source(nlohmann-json3 "3.11.2-2"
    "nlohmann-json3_3.11.2-2.dsc" 70bec2cd47a992e0fcf5b92d820d264b871c15278cce68edcc05dbb579d795a0
    "nlohmann-json3_3.11.2.orig.tar.gz" d69f9deb6a75e2580465c6c4c5111b89c4dc2fa94e3a85fcd2ffcd9a143d9273
    "nlohmann-json3_3.11.2-2.debian.tar.xz" 8c038cbbb09e719d856320006a6d16425c732a73574d03fe089e477c73022ab3)

set(VORN_DEBIAN_SOURCES /etc/apt/sources.list.d/debian.sources CACHE FILEPATH
    "the machine's Debian apt entry, whose deb-src twin fetches the pinned source packages")
set(VORN_DEBIAN_SOURCE_DIR ${CMAKE_BINARY_DIR}/debian-source CACHE PATH
    "where the pinned source packages are downloaded and unpacked")

function(vorn_run_or_fail what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
    endif()
endfunction()

function(vorn_check_source_download package dir out_ok)
    set(ok TRUE)
    foreach(file hash IN ZIP_LISTS VORN_SOURCE_${package}_FILES VORN_SOURCE_${package}_SHA256)
        if(NOT EXISTS ${dir}/${file})
            set(ok FALSE)
            continue()
        endif()
        file(SHA256 ${dir}/${file} actual)
        if(NOT actual STREQUAL hash)
            message(FATAL_ERROR "${dir}/${file} has sha256 ${actual}, expected ${hash}: not the "
                                "${package} ${VORN_SOURCE_${package}_VERSION} source this build trusts")
        endif()
    endforeach()
    set(${out_ok} ${ok} PARENT_SCOPE)
endfunction()

# The private apt options: the deb-src twin of the machine's entry, lists and cache here.
function(vorn_private_apt out_options)
    set(apt ${VORN_DEBIAN_SOURCE_DIR}/apt)
    set(${out_options}
        -o Dir::Etc::SourceList=/dev/null
        -o Dir::Etc::SourceParts=${apt}/sources.list.d
        -o Dir::State::Lists=${apt}/lists
        -o Dir::Cache=${apt}/cache PARENT_SCOPE)
    if(EXISTS ${apt}/lists/.vorn-updated)
        return()
    endif()
    file(MAKE_DIRECTORY ${apt}/sources.list.d ${apt}/lists/partial ${apt}/cache/archives/partial)
    if(NOT EXISTS ${VORN_DEBIAN_SOURCES})
        message(FATAL_ERROR "no ${VORN_DEBIAN_SOURCES} to take the Debian mirror from")
    endif()
    file(READ ${VORN_DEBIAN_SOURCES} entry)
    string(REGEX REPLACE "Types:[^\n]*" "Types: deb-src" entry "${entry}")
    file(WRITE ${apt}/sources.list.d/debian-src.sources "${entry}")
    vorn_run_or_fail("apt-get update (private source lists)" apt-get
        -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=${apt}/sources.list.d
        -o Dir::State::Lists=${apt}/lists -o Dir::Cache=${apt}/cache update)
    file(TOUCH ${apt}/lists/.vorn-updated)
endfunction()

# vorn_debian_source(PACKAGE out_dir): sets `out_dir` to the unpacked source tree of a
# pinned package, fetching and checking it on first use.
function(vorn_debian_source package out_dir)
    if(NOT DEFINED VORN_SOURCE_${package}_VERSION)
        message(FATAL_ERROR "no pinned version of the source package ${package}")
    endif()
    set(version ${VORN_SOURCE_${package}_VERSION})
    set(download ${VORN_DEBIAN_SOURCE_DIR}/download)
    set(tree ${VORN_DEBIAN_SOURCE_DIR}/${package})
    set(${out_dir} ${tree} PARENT_SCOPE)
    if(EXISTS ${tree}/.vorn-checked)
        return()
    endif()

    file(MAKE_DIRECTORY ${download})
    vorn_check_source_download(${package} ${download} have_all)
    if(NOT have_all)
        message(STATUS "Fetching the ${package} ${version} source package with apt-get")
        vorn_private_apt(apt_options)
        execute_process(
            COMMAND apt-get ${apt_options} source --download-only ${package}=${version}
            WORKING_DIRECTORY ${download} RESULT_VARIABLE status ERROR_VARIABLE err)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "apt-get source ${package}=${version} failed:\n${err}")
        endif()
        vorn_check_source_download(${package} ${download} have_all)
        if(NOT have_all)
            message(FATAL_ERROR "apt-get source did not deliver every ${package} file")
        endif()
    endif()

    # Every file was checked against its pinned hash above, the .dsc (the first) among them.
    list(GET VORN_SOURCE_${package}_FILES 0 dsc)
    file(REMOVE_RECURSE ${tree})
    vorn_run_or_fail("dpkg-source -x (${package})" dpkg-source --no-check -x ${download}/${dsc} ${tree})
    file(TOUCH ${tree}/.vorn-checked)
endfunction()
