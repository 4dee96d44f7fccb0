# The page (web/) as a static site for any static host, in build-wasm/site:
# the page's own files and intersect.wasm side by side, and the service
# worker with this version in its cache's name, so that a new release
# replaces what a phone keeps offline.
#   python3 -m http.server -d build-wasm/site 8000     serves it locally
#   cd build-wasm && cpack -G ZIP                      intersect-<version>-web.zip
set(INTERSECT_SITE "${PROJECT_BINARY_DIR}/site")
set(intersect_page_files
  "${PROJECT_SOURCE_DIR}/web/index.html"
  "${PROJECT_SOURCE_DIR}/web/app.js"
  "${PROJECT_SOURCE_DIR}/web/wasi.js"
  "${PROJECT_SOURCE_DIR}/web/caller_offset.js"
  "${PROJECT_SOURCE_DIR}/web/style.css"
  "${PROJECT_SOURCE_DIR}/web/manifest.webmanifest"
  "${PROJECT_SOURCE_DIR}/web/icon.svg")
configure_file("${PROJECT_SOURCE_DIR}/web/sw.js.in" "${INTERSECT_SITE}/sw.js" @ONLY)
add_custom_target(intersect_site ALL
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${intersect_page_files}
          "$<TARGET_FILE:intersect>" "${INTERSECT_SITE}"
  DEPENDS intersect ${intersect_page_files}
  COMMENT "The page and the module in ${INTERSECT_SITE}"
  VERBATIM)
