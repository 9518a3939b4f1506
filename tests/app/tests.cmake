# Installing: a fresh prefix gets everything a player and a desktop need, and the files
# that describe the game to the desktop pass their validators.
# SPDX-License-Identifier: GPL-2.0-or-later
add_test(NAME Install.PutsACompleteGameUnderThePrefix
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/install-test ${CMAKE_INSTALL_BINDIR})
add_test(NAME Install.MetainfoPassesAppStreamValidation
         COMMAND appstreamcli validate --no-net --strict
                 ${CMAKE_SOURCE_DIR}/dist/org.vorngame.Vorn.metainfo.xml)
add_test(NAME Install.DesktopEntryPassesValidation
         COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/dist/org.vorngame.Vorn.desktop)
set_tests_properties(Install.PutsACompleteGameUnderThePrefix PROPERTIES TIMEOUT 120)
# groff prints its warnings (unknown macros, fonts, escapes) but still succeeds, so any
# output at all is the failure.
foreach(page vorn vorn-analyze)
    add_test(NAME Install.ManualPageFormatsWithoutWarnings.${page}
             COMMAND sh -c "out=$(groff -man -ww -z \"$1\" 2>&1) && [ -z \"$out\" ] || { echo \"$out\"; exit 1; }"
                     sh ${CMAKE_SOURCE_DIR}/dist/${page}.6)
endforeach()
# The version has one home, CMake's project(); the package and the desktop files repeat it.
add_test(NAME Install.EveryFileStatesTheProjectVersion
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/version_test.sh ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
