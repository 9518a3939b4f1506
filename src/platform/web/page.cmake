# The page: the game with the browser backend, and the static files around it.
# SPDX-License-Identifier: GPL-2.0-or-later
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
add_executable(vorn-page ${CMAKE_SOURCE_DIR}/src/app/web/WebMain.cpp)
target_link_libraries(vorn-page PRIVATE vorn_game vorn_web)
set_target_properties(vorn-page PROPERTIES OUTPUT_NAME vorn
                      RUNTIME_OUTPUT_DIRECTORY ${VORN_WEB_PAGE_DIR})
# Asyncify lets the game's blocking loops give the browser its turn at every idle poll
# (and lets an fsync wait for IndexedDB). The strips are packed into vorn.data and
# preloaded; vorn.hsc lives in IndexedDB (vorn-storage.js). The page's scripts join vorn.js.
target_link_options(vorn-page PRIVATE
    -sENVIRONMENT=web -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
    -sINVOKE_RUN=0 --no-entry -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    "-sEXPORTED_RUNTIME_METHODS=[ccall,UTF8ToString,FS]"
    "-sEXPORTED_FUNCTIONS=[_malloc,_free]"
    --preload-file ${VORN_DATA_DIR}@/data)
# Each concern of the page has a script of its own, joined to vorn.js ahead of the game in
# this order; vorn-page.js, last, puts them together.
set(page_scripts vorn-failures.js vorn-storage.js vorn-tabs.js vorn-screen.js vorn-mouse.js
                 vorn-touch.js vorn-keys.js vorn-audio.js vorn-clock.js vorn-page.js)
list(TRANSFORM page_scripts PREPEND ${web_dir}/page/)
foreach(script ${page_scripts})
    target_link_options(vorn-page PRIVATE "SHELL:--pre-js ${script}")
endforeach()
# The page's own fsync, in place of emscripten's (see the file).
target_link_options(vorn-page PRIVATE "SHELL:--js-library ${web_dir}/page/vorn-sync-lib.js")
set_property(TARGET vorn-page APPEND PROPERTY LINK_DEPENDS ${page_scripts}
             ${web_dir}/page/vorn-sync-lib.js ${VORN_HOST_STRIPS})

# The page's footer names the version.
configure_file(${web_dir}/page/index.html ${CMAKE_CURRENT_BINARY_DIR}/page/index.html @ONLY)
add_custom_command(TARGET vorn-page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${VORN_WEB_PAGE_DIR} -P ${web_dir}/same_page_script.cmake
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_BINARY_DIR}/page/index.html
            ${VORN_WEB_PAGE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            ${VORN_HOST_BUILD_DIR}/icons/64x64/org.vorngame.Vorn.png ${VORN_WEB_PAGE_DIR}/icon.png
    COMMENT "Putting the page's static files beside the game")
