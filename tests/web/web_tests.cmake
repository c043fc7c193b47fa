# The browser test: builds the web app with emscripten into a folder of this build and plays it
# in Chromium through Playwright, then in Firefox ESR and WebKitGTK over WebDriver (each skipped
# where it is not installed). Only where the tools are installed (tools/deps.sh test).
find_program(BERRYKEEP_EMCMAKE emcmake)
find_program(BERRYKEEP_CHROMIUM NAMES chromium chromium-browser)
find_program(BERRYKEEP_NODE NAMES node nodejs)
find_program(BERRYKEEP_NPM npm)
find_program(BERRYKEEP_FLOCK flock)
if(BERRYKEEP_SANITIZE OR BERRYKEEP_FUZZ)
    # The web app is built by emscripten either way; one run, in the plain build, is enough.
elseif(BERRYKEEP_EMCMAKE AND BERRYKEEP_CHROMIUM AND BERRYKEEP_NODE AND BERRYKEEP_NPM AND BERRYKEEP_FLOCK)
    add_test(NAME web.browser
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh
                     --build ${CMAKE_BINARY_DIR}/web-app ${CMAKE_CURRENT_BINARY_DIR}/web-output)
    # The first run compiles the whole game with emcc.
    set_tests_properties(web.browser PROPERTIES TIMEOUT 1200 LABELS web)
else()
    message(STATUS "No browser test: it needs emscripten, chromium, node and npm "
                   "(apt-get install emscripten chromium nodejs npm)")
endif()
