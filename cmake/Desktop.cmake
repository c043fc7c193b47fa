# The desktop backend: a window, touch and mouse, sprites, text and sound through SDL2.
# Without the SDL libraries (or in the browser build) the game still builds, headless only.
if(EMSCRIPTEN)
    return()
endif()

find_package(SDL2 QUIET)
find_package(SDL2_ttf QUIET)
if(NOT (TARGET SDL2::SDL2 AND TARGET SDL2_ttf::SDL2_ttf))
    message(STATUS "SDL2 or SDL2_ttf not found: no desktop window")
    return()
endif()

# Pictures are read and written with stb's single-header PNG code, far lighter to load at start
# than an image library and its codecs.
set(BERRYKEEP_STB_DIR /usr/include/stb)
if(NOT EXISTS ${BERRYKEEP_STB_DIR}/stb_image.h OR NOT EXISTS ${BERRYKEEP_STB_DIR}/stb_image_write.h)
    message(FATAL_ERROR "${BERRYKEEP_STB_DIR}/stb_image.h is missing: install libstb-dev "
                        "(tools/deps.sh) for the desktop backend's pictures")
endif()

berrykeep_sources(SDL_SOURCES src/platform/sdl)
add_library(berrykeep_sdl STATIC ${SDL_SOURCES})
# SDL and stb are public too: the backend's tests push SDL events and read screenshots back.
target_include_directories(berrykeep_sdl SYSTEM PUBLIC ${BERRYKEEP_STB_DIR})
target_link_libraries(berrykeep_sdl PUBLIC berrykeep_platform SDL2::SDL2 SDL2_ttf::SDL2_ttf)
