# The desktop backend: a window, touch and mouse, sprites, text and sound through SDL2.
# Without the SDL libraries (or in the browser build) the game still builds, headless only.
if(EMSCRIPTEN)
    return()
endif()

find_package(SDL2 QUIET)
if(NOT TARGET SDL2::SDL2)
    message(STATUS "SDL2 not found: no desktop window")
    return()
endif()

# Pictures are read and written with stb's single-header PNG code, texts drawn with its
# TrueType rasteriser and sounds decoded with its Vorbis decoder: far lighter to load at start
# than an image library, a font engine and their codecs, and no hinting programs to run for
# each size.
set(BERRYKEEP_STB_DIR /usr/include/stb)
foreach(header stb_image.h stb_image_write.h stb_truetype.h stb_vorbis.h)
    if(NOT EXISTS ${BERRYKEEP_STB_DIR}/${header})
        message(FATAL_ERROR "${BERRYKEEP_STB_DIR}/${header} is missing: install libstb-dev "
                            "(tools/deps.sh) for the desktop backend's pictures and texts")
    endif()
endforeach()

berrykeep_sources(SDL_SOURCES src/platform/sdl)
add_library(berrykeep_sdl STATIC ${SDL_SOURCES})
# SDL and stb are public too: the backend's tests push SDL events and read screenshots back.
target_include_directories(berrykeep_sdl SYSTEM PUBLIC ${BERRYKEEP_STB_DIR})
target_link_libraries(berrykeep_sdl PUBLIC berrykeep_platform SDL2::SDL2)

# The desktop game reads its sprites pre-decoded (NAME.pix beside NAME.png): inflating the PNGs
# was most of what its first frame cost. The browser build keeps only the PNGs.
add_executable(berrykeep_predecode tools/pixels/predecode.cpp)
target_include_directories(berrykeep_predecode SYSTEM PRIVATE ${BERRYKEEP_STB_DIR})
if(DEFINED berrykeep_sprite_pngs)
    set(berrykeep_pix)
    foreach(png IN LISTS berrykeep_sprite_pngs)
        string(REGEX REPLACE "\\.png$" ".pix" pix "${png}")
        get_filename_component(name "${png}" NAME_WE)
        add_custom_command(
            OUTPUT "${pix}"
            COMMAND berrykeep_predecode "${png}" "${pix}"
            DEPENDS "${png}" berrykeep_predecode
            COMMENT "Pre-decoding sprite ${name}"
            VERBATIM)
        list(APPEND berrykeep_pix "${pix}")
    endforeach()
    add_custom_target(berrykeep_sprite_pixels ALL DEPENDS ${berrykeep_pix})
endif()
