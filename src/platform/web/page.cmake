# The page: the game with the browser backend, and the static files around it.
# SPDX-License-Identifier: GPL-2.0-or-later
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
add_executable(vorn-page ${web_dir}/WebPlatform.cpp ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp)
target_link_libraries(vorn-page PRIVATE vorn_web_common)
set_target_properties(vorn-page PROPERTIES OUTPUT_NAME vorn
                      RUNTIME_OUTPUT_DIRECTORY ${VORN_WEB_PAGE_DIR})
# Asyncify lets the game's blocking loops give the browser its turn at every idle poll
# (and lets an fsync wait for IndexedDB). The strips are packed into vorn.data and
# preloaded; vorn.hsc lives in IndexedDB through IDBFS. The page's scripts join vorn.js.
target_link_options(vorn-page PRIVATE
    -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sINVOKE_RUN=0 --no-entry -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS]"
    "-sEXPORTED_FUNCTIONS=[_malloc,_free]"
    "SHELL:--pre-js ${web_dir}/page/vorn-page.js" "SHELL:--pre-js ${web_dir}/page/vorn-audio.js"
    "SHELL:--pre-js ${web_dir}/page/vorn-clock.js"
    --preload-file ${VORN_DATA_DIR}@/data)
set_property(TARGET vorn-page APPEND PROPERTY LINK_DEPENDS ${web_dir}/page/vorn-page.js
             ${web_dir}/page/vorn-audio.js ${web_dir}/page/vorn-clock.js ${host_outputs})

# The page's footer names the version.
configure_file(${web_dir}/page/index.html ${CMAKE_CURRENT_BINARY_DIR}/page/index.html @ONLY)
add_custom_command(TARGET vorn-page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/page/index.html
            ${VORN_WEB_PAGE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${VORN_HOST_BUILD_DIR}/icons/64x64/org.vorngame.Vorn.png ${VORN_WEB_PAGE_DIR}/icon.png
    COMMENT "Putting the page's static files beside the game")
