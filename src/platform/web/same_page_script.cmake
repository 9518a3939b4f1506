# Makes vorn.js the same bytes for the same sources, wherever and whenever it is built.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# Run after the link as `cmake -DPAGE_DIR=DIR -P same_page_script.cmake`. The file packager
# of emscripten 3.1.6 writes into vorn.js the absolute path of vorn.data (only as the name of
# a loading step; the file itself is fetched by its base name) and a random package UUID
# (used only by a preload cache this page does not ask for). Both become what the data
# decides: the base name, and a UUID made from vorn.data's SHA-256.
set(script ${PAGE_DIR}/vorn.js)
file(READ ${script} text)
string(REPLACE "${PAGE_DIR}/vorn.data" "vorn.data" text "${text}")
file(SHA256 ${PAGE_DIR}/vorn.data data_hash)
string(UUID data_uuid NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME ${data_hash} TYPE SHA1)
string(REGEX REPLACE "\"package_uuid\":\"[0-9a-f-]+\"" "\"package_uuid\":\"${data_uuid}\""
       text "${text}")
file(WRITE ${script} "${text}")
