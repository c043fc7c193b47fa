# The desktop backend: a window, touch and mouse, sprites, text and sound through SDL2.
# Without the SDL libraries (or in the browser build) the game still builds, headless only.
if(EMSCRIPTEN)
    return()
endif()

find_package(SDL2 QUIET)
find_package(SDL2_image QUIET)
find_package(SDL2_ttf QUIET)
find_package(SDL2_mixer QUIET)
if(NOT (TARGET SDL2::SDL2 AND TARGET SDL2_image::SDL2_image AND TARGET SDL2_ttf::SDL2_ttf
        AND TARGET SDL2_mixer::SDL2_mixer))
    message(STATUS "SDL2, SDL2_image, SDL2_ttf or SDL2_mixer not found: no desktop window")
    return()
endif()

berrykeep_sources(SDL_SOURCES src/platform/sdl)
add_library(berrykeep_sdl STATIC ${SDL_SOURCES})
# SDL is public too: the backend's tests push SDL events and read screenshots back.
target_link_libraries(berrykeep_sdl PUBLIC berrykeep_platform
    SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer)
