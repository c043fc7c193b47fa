# The game in the browser: the same platform, game and app libraries built with emscripten, the
# browser backend, and a site folder (${CMAKE_BINARY_DIR}/site) that any static web server can
# serve: our page, berrykeep.js/.wasm/.data, the web app manifest with its icons and a service
# worker that keeps the game playable offline.
#
#   emcmake cmake -S . -B build-web -G Ninja -DBERRYKEEP_WEB=ON -DBERRYKEEP_TESTS=OFF \
#       -DBERRYKEEP_BENCH=OFF -DCMAKE_BUILD_TYPE=Release
#
# Run as a script (cmake -DBERRYKEEP_SITE=DIR -DBERRYKEEP_SW_TEMPLATE=FILE -P Web.cmake) it writes
# the service worker: the list of the site's files and a version made from their contents, so
# that every new build replaces the cache of the one before.

if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB site_files RELATIVE "${BERRYKEEP_SITE}" "${BERRYKEEP_SITE}/*")
    list(REMOVE_ITEM site_files sw.js)
    list(SORT site_files)
    set(digests "")
    set(urls "./")
    foreach(name IN LISTS site_files)
        if(IS_DIRECTORY "${BERRYKEEP_SITE}/${name}")
            continue()
        endif()
        file(SHA256 "${BERRYKEEP_SITE}/${name}" digest)
        string(APPEND digests "${name}:${digest}\n")
        string(APPEND urls ",${name}")
    endforeach()
    file(READ "${BERRYKEEP_SW_TEMPLATE}" template)
    string(APPEND digests "${template}")
    string(SHA256 version "${digests}")
    string(SUBSTRING "${version}" 0 16 BERRYKEEP_SW_VERSION)
    set(BERRYKEEP_SW_FILES "${urls}")
    configure_file("${BERRYKEEP_SW_TEMPLATE}" "${BERRYKEEP_SITE}/sw.js" @ONLY)
    return()
endif()

if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "BERRYKEEP_WEB needs emscripten's toolchain: configure with "
                        "emcmake cmake ... -DBERRYKEEP_WEB=ON (Debian: apt-get install emscripten)")
endif()

# emcc's JavaScript optimiser needs acorn, which Debian keeps outside node's default path.
set(BERRYKEEP_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where emcc's node finds acorn")
set(berrykeep_emcc_env "${CMAKE_COMMAND}" -E env "NODE_PATH=${BERRYKEEP_NODE_PATH}")

# Header-only Debian libraries come in through folders of their own, never -I/usr/include, which
# would put the system's C headers ahead of emscripten's.
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann/json.hpp not found. Install Debian's nlohmann-json3-dev")
endif()
if(NOT EXISTS /usr/include/stb/stb_image.h)
    message(FATAL_ERROR "stb_image.h not found. Install Debian's libstb-dev")
endif()
set(berrykeep_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${berrykeep_web_include}")
file(CREATE_LINK /usr/include/nlohmann "${berrykeep_web_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${berrykeep_web_include}")
add_library(berrykeep_stb INTERFACE IMPORTED)
set_target_properties(berrykeep_stb PROPERTIES INTERFACE_INCLUDE_DIRECTORIES /usr/include/stb)

# The desktop's entry point and its windowless and window modes have no place in a page.
set(BERRYKEEP_WEB_EXCLUDED_APP_SOURCES
    src/app/CommandLine.cpp
    src/app/HeadlessMode.cpp
    src/app/DesktopMode.cpp
    src/app/main.cpp)
get_target_property(berrykeep_app_sources berrykeep_app SOURCES)
foreach(source IN LISTS BERRYKEEP_WEB_EXCLUDED_APP_SOURCES)
    list(REMOVE_ITEM berrykeep_app_sources "${CMAKE_SOURCE_DIR}/${source}")
endforeach()
set_property(TARGET berrykeep_app PROPERTY SOURCES ${berrykeep_app_sources})

# The browser backend. The draw list is backend-free and shared with the desktop's.
berrykeep_sources(WEB_SOURCES src/platform/web)
add_library(berrykeep_web STATIC ${WEB_SOURCES})
target_link_libraries(berrykeep_web PUBLIC berrykeep_platform PRIVATE berrykeep_stb)

set(berrykeep_site "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${berrykeep_site}")

add_executable(berrykeep "${CMAKE_SOURCE_DIR}/web/main.cpp")
target_link_libraries(berrykeep PRIVATE berrykeep_app berrykeep_web)
set_target_properties(berrykeep PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${berrykeep_site}"
    CXX_LINKER_LAUNCHER "${berrykeep_emcc_env}")
target_link_options(berrykeep PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets")
# The assets are packed into berrykeep.data at link time, so a changed asset links again.
set_property(TARGET berrykeep APPEND PROPERTY LINK_DEPENDS ${berrykeep_asset_outputs})

# Our page, the manifest and its icons, then the service worker over all of them.
set(berrykeep_site_files)
foreach(name index.html manifest.webmanifest)
    add_custom_command(
        OUTPUT "${berrykeep_site}/${name}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/web/${name}" "${berrykeep_site}/${name}"
        DEPENDS "${CMAKE_SOURCE_DIR}/web/${name}"
        COMMENT "Copying ${name}"
        VERBATIM)
    list(APPEND berrykeep_site_files "${berrykeep_site}/${name}")
endforeach()
foreach(size 192 512)
    add_custom_command(
        OUTPUT "${berrykeep_site}/icon-${size}.png"
        COMMAND "${BERRYKEEP_RSVG_CONVERT}" --width=${size} --height=${size} --format=png
                --output "${berrykeep_site}/icon-${size}.png"
                "${CMAKE_SOURCE_DIR}/assets/sprites/app_icon.svg"
        DEPENDS "${CMAKE_SOURCE_DIR}/assets/sprites/app_icon.svg"
        COMMENT "Rendering the ${size} px app icon"
        VERBATIM)
    list(APPEND berrykeep_site_files "${berrykeep_site}/icon-${size}.png")
endforeach()
# Runs on every build: hashing the site takes a moment, and no stale list can slip through.
add_custom_target(berrykeep_site ALL
    COMMAND "${CMAKE_COMMAND}" "-DBERRYKEEP_SITE=${berrykeep_site}"
            "-DBERRYKEEP_SW_TEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js"
            -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS ${berrykeep_site_files} "${CMAKE_SOURCE_DIR}/web/sw.js"
    BYPRODUCTS "${berrykeep_site}/sw.js"
    COMMENT "Writing the service worker's file list"
    VERBATIM)
add_dependencies(berrykeep_site berrykeep)
