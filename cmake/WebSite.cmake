# The page (web/) as a static site for any static host, in build-wasm/site:
# the document, with the page's style sheet and scripts inside it, beside
# intersect.wasm, the manifest, the icon and the service worker, whose cache
# is named by the content of the other files, so that any rebuild replaces
# what a phone keeps offline.
#   python3 -m http.server -d build-wasm/site 8000     serves it locally
#   cd build-wasm && cpack -G ZIP                      intersect-<version>-web.zip
set(INTERSECT_SITE "${PROJECT_BINARY_DIR}/site")
set(intersect_page_scripts
  "${PROJECT_SOURCE_DIR}/web/app.js"
  "${PROJECT_SOURCE_DIR}/web/asyncify.js"
  "${PROJECT_SOURCE_DIR}/web/entry.js"
  "${PROJECT_SOURCE_DIR}/web/input_queue.js"
  "${PROJECT_SOURCE_DIR}/web/module_loader.js"
  "${PROJECT_SOURCE_DIR}/web/program.js"
  "${PROJECT_SOURCE_DIR}/web/terminal_view.js"
  "${PROJECT_SOURCE_DIR}/web/wasi_streams.js")
set(intersect_page_files
  "${PROJECT_SOURCE_DIR}/web/manifest.webmanifest"
  "${PROJECT_SOURCE_DIR}/web/icon.svg")
# What the service worker keeps, by the names the site gives them.
set(intersect_site_kept index.html manifest.webmanifest icon.svg intersect.wasm)
find_program(NODE node REQUIRED)
find_program(NPM npm REQUIRED)
find_program(ESBUILD esbuild REQUIRED)

# The page's one library (@bjorn3/browser_wasi_shim) comes from npm, in the
# versions of package-lock.json, with the tools that lint and test the page.
add_custom_command(OUTPUT "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
  COMMAND "${NPM}" ci --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  DEPENDS "${PROJECT_SOURCE_DIR}/package.json" "${PROJECT_SOURCE_DIR}/package-lock.json"
  COMMENT "npm ci: the page's library and tools, as package-lock.json has them"
  VERBATIM)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/page.js"
  COMMAND "${ESBUILD}" app.js --bundle --minify --format=esm --log-level=warning
          "--outfile=${PROJECT_BINARY_DIR}/page.js"
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}/web"
  DEPENDS ${intersect_page_scripts} "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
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
  COMMAND "${NODE}" "${PROJECT_SOURCE_DIR}/web/service_worker.mjs"
          "${PROJECT_SOURCE_DIR}/web/sw.js" "${INTERSECT_SITE}" "${INTERSECT_SITE}/sw.js"
          ${intersect_site_kept}
  DEPENDS intersect ${intersect_page_files} "${INTERSECT_SITE}/index.html"
          "${PROJECT_SOURCE_DIR}/web/sw.js" "${PROJECT_SOURCE_DIR}/web/service_worker.mjs"
  COMMENT "The page and the module in ${INTERSECT_SITE}"
  VERBATIM)
