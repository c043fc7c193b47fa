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
# The first frame waits for its texts' glyphs: the rasteriser's scanline loops and the copy of
# its coverage run a fifth faster optimised further, and give the same pixels (no floating-point
# sums are reordered).
set_source_files_properties(src/platform/sdl/StbTrueType.cpp src/platform/sdl/FontFace.cpp
                            PROPERTIES COMPILE_OPTIONS "$<$<CONFIG:RelWithDebInfo,Release>:-O3>")

# The desktop game reads its sprites pre-decoded (NAME.pix beside NAME.png): inflating the PNGs
# was most of what its first frame cost. A picture the default window draws smaller than its
# PNG is pre-decoded only as large as it is drawn there, rendered from its SVG at that size
# (assets/sprites/predecoded-sizes.txt); the game reads the PNG where it is drawn larger. The
# browser build keeps only the PNGs.
add_executable(berrykeep_predecode tools/pixels/predecode.cpp)
target_include_directories(berrykeep_predecode SYSTEM PRIVATE ${BERRYKEEP_STB_DIR})
if(DEFINED berrykeep_sprite_pngs)
    set(berrykeep_sizes_file "${CMAKE_SOURCE_DIR}/assets/sprites/predecoded-sizes.txt")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${berrykeep_sizes_file}")
    file(STRINGS "${berrykeep_sizes_file}" berrykeep_sizes REGEX "^[a-z0-9_]+ [0-9]+ [0-9]+$")
    foreach(line IN LISTS berrykeep_sizes)
        string(REPLACE " " ";" fields "${line}")
        list(GET fields 0 name)
        list(GET fields 1 width)
        list(GET fields 2 height)
        set(berrykeep_drawn_${name} "${width}" "${height}")
    endforeach()
    set(berrykeep_pix)
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/sprites-drawn")
    foreach(png IN LISTS berrykeep_sprite_pngs)
        string(REGEX REPLACE "\\.png$" ".pix" pix "${png}")
        get_filename_component(name "${png}" NAME_WE)
        set(width -1)
        if(DEFINED berrykeep_drawn_${name})
            list(GET berrykeep_drawn_${name} 0 width)
            list(GET berrykeep_drawn_${name} 1 height)
        endif()
        if(width EQUAL 0)
            continue()  # never drawn in the default window: its PNG serves
        elseif(width GREATER 0)
            set(svg "${CMAKE_SOURCE_DIR}/assets/sprites/${name}.svg")
            set(drawn "${CMAKE_BINARY_DIR}/sprites-drawn/${name}.png")
            add_custom_command(
                OUTPUT "${pix}"
                COMMAND "${BERRYKEEP_RSVG_CONVERT}" --width=${width} --height=${height}
                        --format=png --output "${drawn}" "${svg}"
                COMMAND berrykeep_predecode "${drawn}" "${pix}"
                DEPENDS "${svg}" "${berrykeep_sizes_file}" berrykeep_predecode
                COMMENT "Pre-decoding sprite ${name} at ${width} x ${height}"
                VERBATIM)
        else()
            add_custom_command(
                OUTPUT "${pix}"
                COMMAND berrykeep_predecode "${png}" "${pix}"
                DEPENDS "${png}" berrykeep_predecode
                COMMENT "Pre-decoding sprite ${name}"
                VERBATIM)
        endif()
        list(APPEND berrykeep_pix "${pix}")
    endforeach()
    add_custom_target(berrykeep_sprite_pixels ALL DEPENDS ${berrykeep_pix})
    # The game prefers a NAME.pix to its PNG, so a copy left by an older build of a picture that
    # is no longer pre-decoded would be drawn instead of the picture as it is now. The set of
    # pre-decoded pictures only changes with the sizes table or the sprites, which both configure
    # the build again.
    file(GLOB berrykeep_left_pix "${BERRYKEEP_ASSET_OUT}/sprites/*.pix")
    foreach(left IN LISTS berrykeep_left_pix)
        if(NOT left IN_LIST berrykeep_pix)
            file(REMOVE "${left}")
        endif()
    endforeach()
endif()
