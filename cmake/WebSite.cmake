# The page (web/) as a static site for any static host, in build-wasm/site:
# the page's own files and intersect.wasm side by side, and the service
# worker with this version in its cache's name, so that a new release
# replaces what a phone keeps offline.
#   python3 -m http.server -d build-wasm/site 8000     serves it locally
#   cd build-wasm && cpack -G ZIP                      intersect-<version>-web.zip
set(INTERSECT_SITE "${PROJECT_BINARY_DIR}/site")
# The document carries the page's style sheet and its scripts, which esbuild
# bundles into one (web/one_document.mjs); beside it only what a browser
# fetches by itself.
set(intersect_page_scripts
  "${PROJECT_SOURCE_DIR}/web/app.js"
  "${PROJECT_SOURCE_DIR}/web/wasi.js")
set(intersect_page_files
  "${PROJECT_SOURCE_DIR}/web/manifest.webmanifest"
  "${PROJECT_SOURCE_DIR}/web/icon.svg")
find_program(NODE node REQUIRED)
find_program(ESBUILD esbuild REQUIRED)
configure_file("${PROJECT_SOURCE_DIR}/web/sw.js.in" "${INTERSECT_SITE}/sw.js" @ONLY)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/page.js"
  COMMAND "${ESBUILD}" app.js --bundle --format=esm --log-level=warning
          "--outfile=${PROJECT_BINARY_DIR}/page.js"
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/web"
  DEPENDS ${intersect_page_scripts}
  COMMENT "The page's scripts as one: ${PROJECT_BINARY_DIR}/page.js"
  VERBATIM)
add_custom_command(OUTPUT "${INTERSECT_SITE}/index.html"
  COMMAND "${NODE}" "${PROJECT_SOURCE_DIR}/web/one_document.mjs"
          "${PROJECT_SOURCE_DIR}/web/index.html" "${PROJECT_SOURCE_DIR}/web/style.css"
          "${PROJECT_BINARY_DIR}/page.js" "${INTERSECT_SITE}/index.html"
  DEPENDS "${PROJECT_SOURCE_DIR}/web/one_document.mjs" "${PROJECT_SOURCE_DIR}/web/index.html"
          "${PROJECT_SOURCE_DIR}/web/style.css" "${PROJECT_BINARY_DIR}/page.js"
  COMMENT "The page as one document: ${INTERSECT_SITE}/index.html"
  VERBATIM)
add_custom_target(intersect_site ALL
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${intersect_page_files}
          "$<TARGET_FILE:intersect>" "${INTERSECT_SITE}"
  DEPENDS intersect ${intersect_page_files} "${INTERSECT_SITE}/index.html"
  COMMENT "The page and the module in ${INTERSECT_SITE}"
  VERBATIM)
