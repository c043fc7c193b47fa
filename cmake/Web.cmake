# The game in the browser: the same platform, game and app libraries built with emscripten, the
# browser backend, and a site folder (${CMAKE_BINARY_DIR}/site) that any static web server can
# serve: our page, berrykeep.js/.wasm/.data, the web app manifest with its icons and a service
# worker that keeps the game playable offline.
#
#   emcmake cmake -S . -B build-web -G Ninja -DBERRYKEEP_WEB=ON -DBERRYKEEP_TESTS=OFF \
#       -DBERRYKEEP_BENCH=OFF -DCMAKE_BUILD_TYPE=Release
#
# Run as a script (cmake -DBERRYKEEP_SITE=DIR -DBERRYKEEP_SW_TEMPLATE=FILE
# -DBERRYKEEP_PAGE_TEMPLATE=FILE -P Web.cmake) it writes the page with the sizes its loading bar
# counts, and the service worker: the site's files with their digests and a version made from
# them, so that every new build replaces the cache of the one before.
#
# The first download is what the first frame needs: the code, berrykeep.data (the sprites,
# the sound effects, the font cut to the game's characters, the tuning) and the start screen's
# pictures, which lie in sprites/ as files of their own. The music follows from sounds/ once the
# game is on the screen. tools/precompress.mjs writes .br and .gz copies beside
# the files for servers that send them.

if(CMAKE_SCRIPT_MODE_FILE)
    # A picture that has left the start list since the last build is taken out of the site:
    # the worker would go on caching it, and a server would go on serving it.
    file(GLOB sprite_files RELATIVE "${BERRYKEEP_SITE}/sprites" "${BERRYKEEP_SITE}/sprites/*")
    foreach(name IN LISTS sprite_files)
        string(REGEX REPLACE "\\.png(\\.br|\\.gz)?$" "" picture "${name}")
        list(FIND BERRYKEEP_START_PICTURES "${picture}" kept)
        if(kept EQUAL -1)
            file(REMOVE "${BERRYKEEP_SITE}/sprites/${name}")
        endif()
    endforeach()

    # The page, with the sizes of what its first frame needs, so its loading bar counts bytes.
    set(load "")
    foreach(name berrykeep.js berrykeep.wasm berrykeep.data)
        file(SIZE "${BERRYKEEP_SITE}/${name}" size)
        string(APPEND load "\"${name}\": ${size}, ")
    endforeach()
    string(REGEX REPLACE ", $" "" load "${load}")
    set(BERRYKEEP_LOAD_FILES "{ ${load} }")
    # The start screen's pictures, files of their own beside the data, with their sizes.
    set(early "")
    foreach(name IN LISTS BERRYKEEP_START_PICTURES)
        file(SIZE "${BERRYKEEP_SITE}/sprites/${name}.png" size)
        string(APPEND early "\"sprites/${name}.png\": ${size}, ")
    endforeach()
    string(REGEX REPLACE ", $" "" early "${early}")
    set(BERRYKEEP_START_PICTURES "{ ${early} }")
    configure_file("${BERRYKEEP_PAGE_TEMPLATE}" "${BERRYKEEP_SITE}/index.html" @ONLY)

    # The worker's list: every file of the site but itself and the compressed copies. The page
    # itself is cached as ./ (as it was fetched); index.html is answered with it.
    file(GLOB_RECURSE site_files RELATIVE "${BERRYKEEP_SITE}" "${BERRYKEEP_SITE}/*")
    list(FILTER site_files EXCLUDE REGEX "(^sw\\.js|^index\\.html|\\.br|\\.gz)$")
    list(SORT site_files)
    file(SHA256 "${BERRYKEEP_SITE}/index.html" page_digest)
    set(digests "./:${page_digest}\n")
    set(entries "'./': '${page_digest}'")
    foreach(name IN LISTS site_files)
        file(SHA256 "${BERRYKEEP_SITE}/${name}" digest)
        string(APPEND digests "${name}:${digest}\n")
        string(APPEND entries ",\n  '${name}': '${digest}'")
    endforeach()
    file(READ "${BERRYKEEP_SW_TEMPLATE}" template)
    string(APPEND digests "${template}")
    string(SHA256 version "${digests}")
    string(SUBSTRING "${version}" 0 16 BERRYKEEP_SW_VERSION)
    set(BERRYKEEP_SW_FILES "${entries}")
    configure_file("${BERRYKEEP_SW_TEMPLATE}" "${BERRYKEEP_SITE}/sw.js" @ONLY)
    return()
endif()

if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "BERRYKEEP_WEB needs emscripten's toolchain: configure with "
                        "emcmake cmake ... -DBERRYKEEP_WEB=ON (Debian: apt-get install emscripten)")
endif()

# Size before speed: the code is half of the first download, and the game's logic is a sliver of
# a frame at any level (-Os makes the code a quarter smaller than -O3). Optimised across files
# (-flto) it is smaller again, and the start calls a tenth fewer functions, each of which the
# browser compiles on its first call.
foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
    string(REGEX REPLACE "-O[0-9sz]" "-Os -flto" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
    string(REGEX REPLACE "-O[0-9sz]" "-Os -flto" CMAKE_C_FLAGS_${config} "${CMAKE_C_FLAGS_${config}}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS_${config} " -flto")
endforeach()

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
list(FILTER WEB_SOURCES EXCLUDE REGEX "WebVorbis\\.cpp$")
add_library(berrykeep_web STATIC ${WEB_SOURCES})
target_link_libraries(berrykeep_web PUBLIC berrykeep_platform)

set(berrykeep_site "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${berrykeep_site}")

add_executable(berrykeep "${CMAKE_SOURCE_DIR}/web/main.cpp")
target_link_libraries(berrykeep PRIVATE berrykeep_app berrykeep_web)
set_target_properties(berrykeep PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${berrykeep_site}"
    CXX_LINKER_LAUNCHER "${berrykeep_emcc_env}")
# No file system in the page: the game reads its files from the data the page fetched
# (tools/pack_web_data.mjs), through the page's own lookup. The runtime's in-memory file system
# made a file of each at the start, and its code was two fifths of the JavaScript.
target_link_options(berrykeep PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=1
    -sFILESYSTEM=0
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    # Functions of up to 5 bytes are inlined wherever they are called (binaryen's -Os stops at
    # 2): the start calls a fifth fewer functions, each of which the browser compiles on the
    # page's thread at its first call, and the code is a little smaller, not larger.
    -sBINARYEN_EXTRA_PASSES=-aimfs=5
    # The JavaScript is compiled whole as it arrives, off the page's thread (web/compile_hint.js).
    "SHELL:--extern-pre-js ${CMAKE_SOURCE_DIR}/web/compile_hint.js")
set_property(TARGET berrykeep APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/compile_hint.js")

# The pictures of the start screen, the first frame's: the page loads them itself, as image
# elements, while the code arrives and starts (a browser test checks the first frame needs no
# other), so they are not in the data. Nor is the music, fetched after the first frame, nor the
# icon, which is the browser's.
set(berrykeep_start_pictures panel tile_bottom tile_column tile_top_base icon_play title_berry)
set(berrykeep_data_files ${berrykeep_asset_outputs})
list(FILTER berrykeep_data_files EXCLUDE REGEX "/(music\\.ogg|app_icon\\.png)$")
foreach(name IN LISTS berrykeep_start_pictures)
    list(FILTER berrykeep_data_files EXCLUDE REGEX "/sprites/${name}\\.png$")
endforeach()

# The game's own Vorbis decoder (vorbis.js and vorbis.wasm, 50 KB), for browsers whose WebAudio
# cannot decode the sounds: only those fetch it, and only once they find they need it.
add_executable(berrykeep_vorbis "${CMAKE_SOURCE_DIR}/src/platform/web/WebVorbis.cpp")
target_link_libraries(berrykeep_vorbis PRIVATE berrykeep_stb)
set_target_properties(berrykeep_vorbis PROPERTIES
    OUTPUT_NAME vorbis
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${berrykeep_site}"
    CXX_LINKER_LAUNCHER "${berrykeep_emcc_env}")
target_link_options(berrykeep_vorbis PRIVATE
    -sENVIRONMENT=web
    -sMODULARIZE=1
    -sEXPORT_NAME=BerryKeepVorbis
    -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_FUNCTIONS=_berrykeep_vorbis_decode,_malloc,_free)

# The manifest, its icons and the music, then the page and the service worker over all of them.
set(berrykeep_site_files)
find_program(BERRYKEEP_NODE_BIN NAMES node nodejs REQUIRED)
add_custom_command(
    OUTPUT "${berrykeep_site}/berrykeep.data"
    COMMAND "${BERRYKEEP_NODE_BIN}" "${CMAKE_SOURCE_DIR}/tools/pack_web_data.mjs"
            "${berrykeep_site}/berrykeep.data" "${CMAKE_BINARY_DIR}/assets" /assets
            ${berrykeep_data_files}
    DEPENDS ${berrykeep_data_files} "${CMAKE_SOURCE_DIR}/tools/pack_web_data.mjs"
    COMMENT "Packing the game's files into berrykeep.data"
    VERBATIM)
list(APPEND berrykeep_site_files "${berrykeep_site}/berrykeep.data")
add_custom_command(
    OUTPUT "${berrykeep_site}/manifest.webmanifest"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
            "${berrykeep_site}/manifest.webmanifest"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
    COMMENT "Copying manifest.webmanifest"
    VERBATIM)
list(APPEND berrykeep_site_files "${berrykeep_site}/manifest.webmanifest")
add_custom_command(
    OUTPUT "${berrykeep_site}/sounds/music.ogg"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_BINARY_DIR}/assets/sounds/music.ogg"
            "${berrykeep_site}/sounds/music.ogg"
    DEPENDS "${CMAKE_BINARY_DIR}/assets/sounds/music.ogg"
    COMMENT "Copying the music beside the page"
    VERBATIM)
list(APPEND berrykeep_site_files "${berrykeep_site}/sounds/music.ogg")
foreach(size 192 512)
    add_custom_command(
        OUTPUT "${berrykeep_site}/icon-${size}.png"
        COMMAND "${BERRYKEEP_RSVG_CONVERT}" --width=${size} --height=${size} --format=png
                --output "${berrykeep_site}/icon-${size}.png"
                "${CMAKE_SOURCE_DIR}/assets/sprites/app_icon.svg"
        COMMAND "${BERRYKEEP_OPTIPNG}" -quiet -o2 -strip all "${berrykeep_site}/icon-${size}.png"
        DEPENDS "${CMAKE_SOURCE_DIR}/assets/sprites/app_icon.svg"
        COMMENT "Rendering the ${size} px app icon"
        VERBATIM)
    list(APPEND berrykeep_site_files "${berrykeep_site}/icon-${size}.png")
endforeach()
foreach(name IN LISTS berrykeep_start_pictures)
    add_custom_command(
        OUTPUT "${berrykeep_site}/sprites/${name}.png"
        COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_BINARY_DIR}/assets/sprites/${name}.png"
                "${berrykeep_site}/sprites/${name}.png"
        DEPENDS "${CMAKE_BINARY_DIR}/assets/sprites/${name}.png"
        COMMENT "Copying the start screen's ${name}.png beside the page"
        VERBATIM)
    list(APPEND berrykeep_site_files "${berrykeep_site}/sprites/${name}.png")
endforeach()
# Runs on every build: hashing the site takes a moment, and no stale list can slip through.
add_custom_target(berrykeep_site ALL
    COMMAND "${CMAKE_COMMAND}" "-DBERRYKEEP_SITE=${berrykeep_site}"
            "-DBERRYKEEP_START_PICTURES=${berrykeep_start_pictures}"
            "-DBERRYKEEP_SW_TEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js"
            "-DBERRYKEEP_PAGE_TEMPLATE=${CMAKE_SOURCE_DIR}/web/index.html"
            -P "${CMAKE_CURRENT_LIST_FILE}"
    COMMAND "${BERRYKEEP_NODE_BIN}" "${CMAKE_SOURCE_DIR}/tools/precompress.mjs" "${berrykeep_site}"
    DEPENDS ${berrykeep_site_files} "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/index.html"
            "${CMAKE_SOURCE_DIR}/tools/precompress.mjs"
    BYPRODUCTS "${berrykeep_site}/sw.js" "${berrykeep_site}/index.html"
    COMMENT "Writing the page, the service worker's file list and the compressed copies"
    VERBATIM)
add_dependencies(berrykeep_site berrykeep berrykeep_vorbis)
