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
file(GLOB_RECURSE intersect_page_scripts CONFIGURE_DEPENDS "${intersect_web}/page/*.js")
file(GLOB_RECURSE intersect_engine_scripts CONFIGURE_DEPENDS "${intersect_web}/engine/*.js")
file(GLOB_RECURSE intersect_explain_scripts CONFIGURE_DEPENDS "${intersect_web}/explain/*.js")
file(GLOB_RECURSE intersect_book_scripts CONFIGURE_DEPENDS "${intersect_web}/book/*.js")
file(GLOB_RECURSE intersect_kept_scripts CONFIGURE_DEPENDS "${intersect_web}/kept/*.js")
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
set(intersect_site_kept index.html engine.js explain.js kept.js book.js manifest.webmanifest icon.svg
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
# Two bundles, each from its own folder: the page's first script
# (web/page/), which goes into the document, and engine.js (web/engine/),
# what runs the module, which the page fetches beside it. The page imports
# the engine only by its address on the site.
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/page.js"
  COMMAND "${ESBUILD}" main.js --bundle --minify --format=iife --log-level=warning
          --external:./engine.js --external:./explain.js --external:./kept.js --external:./book.js
          "--outfile=${PROJECT_BINARY_DIR}/page.js"
  WORKING_DIRECTORY "${intersect_web}/page"
  DEPENDS ${intersect_page_scripts}
  COMMENT "The page's scripts as one: ${PROJECT_BINARY_DIR}/page.js"
  VERBATIM)
add_custom_command(OUTPUT "${INTERSECT_SITE}/engine.js"
  COMMAND "${ESBUILD}" engine.js --bundle --minify --format=esm --log-level=warning
          "--outfile=${INTERSECT_SITE}/engine.js"
  WORKING_DIRECTORY "${intersect_web}/engine"
  DEPENDS ${intersect_engine_scripts} "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
  COMMENT "What runs the module: ${INTERSECT_SITE}/engine.js"
  VERBATIM)
# The sketch of an intersection and the words for a fault (web/explain/):
# needed only once the program has answered, so fetched after the page
# takes typing, and kept out of the first script.
add_custom_command(OUTPUT "${INTERSECT_SITE}/explain.js"
  COMMAND "${ESBUILD}" explain.js --bundle --minify --format=esm --log-level=warning
          "--outfile=${INTERSECT_SITE}/explain.js"
  WORKING_DIRECTORY "${intersect_web}/explain"
  DEPENDS ${intersect_explain_scripts}
  COMMENT "The sketch and the words for a fault: ${INTERSECT_SITE}/explain.js"
  VERBATIM)
# The field book's list and store (web/kept/), fetched by the page in the
# task after its first question, so that the document's script stays small.
add_custom_command(OUTPUT "${INTERSECT_SITE}/kept.js"
  COMMAND "${ESBUILD}" kept.js --bundle --minify --format=esm --log-level=warning
          "--outfile=${INTERSECT_SITE}/kept.js"
  WORKING_DIRECTORY "${intersect_web}/kept"
  DEPENDS ${intersect_kept_scripts} "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
  COMMENT "The field book's list and store: ${INTERSECT_SITE}/kept.js"
  VERBATIM)
# The field book's tools (web/book/): the picker, the import, the export, fetched
# by the page the first time the book is used; what it needs of the page
# comes in as arguments.
add_custom_command(OUTPUT "${INTERSECT_SITE}/book.js"
  COMMAND "${ESBUILD}" book.js --bundle --minify --format=esm --log-level=warning
          "--outfile=${INTERSECT_SITE}/book.js"
  WORKING_DIRECTORY "${intersect_web}/book"
  DEPENDS ${intersect_book_scripts} "${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json"
  COMMENT "The field book: ${INTERSECT_SITE}/book.js"
  VERBATIM)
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
          "${INTERSECT_SITE}/index.html" "${INTERSECT_SITE}/engine.js" "${INTERSECT_SITE}/explain.js"
          "${INTERSECT_SITE}/kept.js" "${INTERSECT_SITE}/book.js"
          "${intersect_web}/worker/service_worker.js" "${intersect_web}/tools/stamp_service_worker.mjs"
  COMMENT "The page and the module in ${INTERSECT_SITE}"
  VERBATIM)
