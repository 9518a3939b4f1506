# The FM emulator sources of Debian's adplug source package, for builds that cannot link the
# system's libadplug (the browser build).
# SPDX-License-Identifier: GPL-2.0-or-later
#
# The package is fetched by name with apt's source download through a sources list of this
# build's own, a deb-src twin of the machine's Debian entry, with apt's lists and cache kept
# in the build folder: the machine's apt configuration is only read, never changed. Every
# file is checked against the hashes below before it is unpacked, so the web build compiles
# exactly the code that the desktop's libadplug was built from.

set(VORN_ADPLUG_VERSION "2.3.3+dfsg-2")
set(VORN_ADPLUG_FILES
    "adplug_2.3.3+dfsg-2.dsc"
    "adplug_2.3.3+dfsg.orig.tar.xz"
    "adplug_2.3.3+dfsg-2.debian.tar.xz")
set(VORN_ADPLUG_SHA256
    "900c50fba37097c1307d6d537bf4f86a819ec6355a67ba2ab23f9a7bf56fa4a1"
    "ab3fdf20a1a7ae31da9064d70b5f5f5ce8f2d0252f5e8f5c0773f08b93863486"
    "7349ef9c534c763e5a27ae350330e482d03684a22b08d305b321ebbe3c106f8e")
set(VORN_DEBIAN_SOURCES /etc/apt/sources.list.d/debian.sources CACHE FILEPATH
    "the machine's Debian apt entry, whose deb-src twin fetches the adplug sources")

function(vorn_run_or_fail what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
    endif()
endfunction()

function(vorn_check_adplug_download dir out_ok)
    set(ok TRUE)
    foreach(file hash IN ZIP_LISTS VORN_ADPLUG_FILES VORN_ADPLUG_SHA256)
        if(NOT EXISTS ${dir}/${file})
            set(ok FALSE)
            continue()
        endif()
        file(SHA256 ${dir}/${file} actual)
        if(NOT actual STREQUAL hash)
            message(FATAL_ERROR "${dir}/${file} has sha256 ${actual}, expected ${hash}: "
                                "not the adplug ${VORN_ADPLUG_VERSION} source this build trusts")
        endif()
    endforeach()
    set(${out_ok} ${ok} PARENT_SCOPE)
endfunction()

# Sets `out_dir` to the unpacked source tree, fetching and checking it on first use.
function(vorn_adplug_source out_dir)
    set(root ${CMAKE_BINARY_DIR}/adplug-source)
    set(tree ${root}/adplug-${VORN_ADPLUG_VERSION})
    set(${out_dir} ${tree} PARENT_SCOPE)
    if(EXISTS ${tree}/.vorn-checked)
        return()
    endif()

    set(apt ${root}/apt)
    file(MAKE_DIRECTORY ${apt}/sources.list.d ${apt}/lists/partial ${apt}/cache/archives/partial
         ${root}/download)
    if(NOT EXISTS ${VORN_DEBIAN_SOURCES})
        message(FATAL_ERROR "no ${VORN_DEBIAN_SOURCES} to take the Debian mirror from")
    endif()
    file(READ ${VORN_DEBIAN_SOURCES} entry)
    string(REGEX REPLACE "Types:[^\n]*" "Types: deb-src" entry "${entry}")
    file(WRITE ${apt}/sources.list.d/debian-src.sources "${entry}")
    set(apt_options
        -o Dir::Etc::SourceList=/dev/null
        -o Dir::Etc::SourceParts=${apt}/sources.list.d
        -o Dir::State::Lists=${apt}/lists
        -o Dir::Cache=${apt}/cache)

    vorn_check_adplug_download(${root}/download have_all)
    if(NOT have_all)
        message(STATUS "Fetching the adplug ${VORN_ADPLUG_VERSION} source package with apt-get")
        vorn_run_or_fail("apt-get update (private source lists)" apt-get ${apt_options} update)
        execute_process(
            COMMAND apt-get ${apt_options} source --download-only adplug=${VORN_ADPLUG_VERSION}
            WORKING_DIRECTORY ${root}/download RESULT_VARIABLE status ERROR_VARIABLE err)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "apt-get source adplug=${VORN_ADPLUG_VERSION} failed:\n${err}")
        endif()
        vorn_check_adplug_download(${root}/download have_all)
        if(NOT have_all)
            message(FATAL_ERROR "apt-get source did not deliver every adplug file")
        endif()
    endif()

    file(REMOVE_RECURSE ${tree})
    vorn_run_or_fail("dpkg-source -x (adplug)" dpkg-source --no-check -x
                     ${root}/download/adplug_${VORN_ADPLUG_VERSION}.dsc ${tree})
    file(TOUCH ${tree}/.vorn-checked)
endfunction()
