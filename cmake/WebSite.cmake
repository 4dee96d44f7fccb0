# The page (web/) as a static site for any static host, in build-wasm/site:
# the document (web/static/), with the page's style sheet and its first
# bundle (web/page/) inside it, beside intersect.wasm, the engine bundle
# (web/engine/), the sketch and words (web/explain/), the field book's two
# bundles (web/kept/, web/book/), the
# manifest, the icon and the offline worker (web/worker/), whose cache is
# named by the content of the other files, so that any rebuild replaces
# what a phone keeps offline. The build's own tools are in web/tools/ and
# never shipped. Each bundle is made from its own folder alone, so a change
# rebuilds only what it touches.
#   python3 -m http.server -d build-wasm/site 8000     serves it locally
#   cd build-wasm && cpack -G ZIP                      intersect-<version>-web.zip
set(INTERSECT_SITE "${PROJECT_BINARY_DIR}/site")
# Made now: the steps below write into it side by side, none of them first.
file(MAKE_DIRECTORY "${INTERSECT_SITE}")
set(intersect_web "${PROJECT_SOURCE_DIR}/web")
# The bundles that the page fetches beside its document, each made from
# the folder of its name (web/NAME/ -> NAME.js), its entry point a file of
# the same name:
#   engine   what runs the module, fetched beside it
#   explain  the sketch and the words for a fault, needed only once the
#            program has answered, so fetched after the page takes typing
#   kept     the field book's list and store, fetched in the task after the
#            page's first question
#   book     the field book's tools (the picker, the import, the export),
#            fetched the first time the book is used
# The page imports each only by its address on the site.
set(intersect_fetched_bundles engine explain kept book)
file(GLOB_RECURSE intersect_page_scripts CONFIGURE_DEPENDS "${intersect_web}/page/*.js")
foreach(bundle IN LISTS intersect_fetched_bundles)
  file(GLOB_RECURSE intersect_${bundle}_scripts CONFIGURE_DEPENDS "${intersect_web}/${bundle}/*.js")
endforeach()
list(TRANSFORM intersect_fetched_bundles APPEND ".js" OUTPUT_VARIABLE intersect_fetched_names)
list(TRANSFORM intersect_fetched_names PREPEND "${INTERSECT_SITE}/" OUTPUT_VARIABLE intersect_fetched_files)
list(TRANSFORM intersect_fetched_names PREPEND "--external:./" OUTPUT_VARIABLE intersect_fetched_externals)
set(intersect_page_files
  "${intersect_web}/static/manifest.webmanifest"
  "${intersect_web}/static/icon.svg")
# The picture of the page on a phone that the manifest offers at install,
# the README's too (tests/browser/screenshot.js makes it).
set(intersect_screenshot "${PROJECT_SOURCE_DIR}/doc/page-phone.png")
set(intersect_icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
list(TRANSFORM intersect_icons PREPEND "${INTERSECT_SITE}/" OUTPUT_VARIABLE intersect_icon_files)
# What the service worker keeps, by the names the site gives them: the page,
# the module and all a browser asks for besides (the manifest, the icons),
# so that nothing goes to the network once the page is kept. The picture for
# the install dialog is asked for online only.
set(intersect_site_kept index.html ${intersect_fetched_names} manifest.webmanifest icon.svg
  intersect.wasm
  icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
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
# The page's first script (web/page/), which goes into the document, and
# the bundles it fetches, each from its own folder; the libraries from npm
# go into the bundles that import them.
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/page.js"
  COMMAND "${ESBUILD}" main.js --bundle --minify --format=iife --log-level=warning
          ${intersect_fetched_externals} "--outfile=${PROJECT_BINARY_DIR}/page.js"
  WORKING_DIRECTORY "${intersect_web}/page"
  DEPENDS ${intersect_page_scripts}
  COMMENT "The page's scripts as one: ${PROJECT_BINARY_DIR}/page.js"
  VERBATIM)
foreach(bundle IN LISTS intersect_fetched_bundles)
  add_custom_command(OUTPUT "${INTERSECT_SITE}/${bundle}.js"
    COMMAND "${ESBUILD}" ${bundle}.js --bundle --minify --format=esm --log-level=warning
            "--outfile=${INTERSECT_SITE}/${bundle}.js"
    WORKING_DIRECTORY "${intersect_web}/${bundle}"
    DEPENDS ${intersect_${bundle}_scripts} "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
    COMMENT "The page's bundle ${bundle}.js, from web/${bundle}/"
    VERBATIM)
endforeach()
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/page.html"
  COMMAND "${NODE}" "${intersect_web}/tools/inline_document.mjs"
          "${intersect_web}/static/index.html" "${intersect_web}/static/style.css"
          "${PROJECT_BINARY_DIR}/page.js" "${PROJECT_BINARY_DIR}/page.html"
  DEPENDS "${intersect_web}/tools/inline_document.mjs" "${intersect_web}/static/index.html"
          "${intersect_web}/static/style.css" "${PROJECT_BINARY_DIR}/page.js"
  COMMENT "The page as one document: ${PROJECT_BINARY_DIR}/page.html"
  VERBATIM)
# The program's first question goes into the document, asked of the module
# by the page's own engine.
add_custom_command(OUTPUT "${INTERSECT_SITE}/index.html"
  COMMAND "${NODE}" "${intersect_web}/tools/first_question.mjs"
          "$<TARGET_FILE:intersect>" "${PROJECT_BINARY_DIR}/page.html" "${INTERSECT_SITE}/index.html"
  DEPENDS intersect "${intersect_web}/tools/first_question.mjs" "${PROJECT_BINARY_DIR}/page.html"
          ${intersect_engine_scripts} "${intersect_web}/page/input_queue.js"
          "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
  COMMENT "The first question in the page: ${INTERSECT_SITE}/index.html"
  VERBATIM)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(OUTPUT ${intersect_icon_files}
  COMMAND "${NODE}" "${intersect_web}/tools/make_icons.mjs" "${intersect_web}/static/icon.svg" "${INTERSECT_SITE}"
  DEPENDS "${intersect_web}/tools/make_icons.mjs" "${intersect_web}/static/icon.svg"
  COMMENT "The page's icons, from web/static/icon.svg"
  VERBATIM)
add_custom_target(intersect_site ALL
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${intersect_page_files}
          "$<TARGET_FILE:intersect>" "${INTERSECT_SITE}"
  COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${intersect_screenshot}"
          "${INTERSECT_SITE}/screenshot-phone.png"
  COMMAND "${NODE}" "${intersect_web}/tools/stamp_service_worker.mjs"
          "${intersect_web}/worker/service_worker.js" "${INTERSECT_SITE}" "${INTERSECT_SITE}/sw.js"
          ${intersect_site_kept}
  DEPENDS intersect ${intersect_page_files} ${intersect_icon_files} "${intersect_screenshot}"
          "${INTERSECT_SITE}/index.html" ${intersect_fetched_files}
          "${intersect_web}/worker/service_worker.js" "${intersect_web}/tools/stamp_service_worker.mjs"
  COMMENT "The page and the module in ${INTERSECT_SITE}"
  VERBATIM)
