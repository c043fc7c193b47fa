# Builds the game's assets into ${CMAKE_BINARY_DIR}/assets:
#   sprites/NAME.png  every assets/sprites/NAME.svg, rendered at twice its size, then packed tight
#                     by optipng (lossless: the same pixels in a third fewer bytes)
#   sounds/NAME.ogg   synthesised by tools/make_sounds.sh (Ogg Vorbis)
#   fonts/DejaVuSans-Bold.ttf   cut to the characters the game shows (fonttools' pyftsubset)
#   tuning.json       copied when assets/tuning.json exists
# Nothing here depends on the C++ targets.

get_filename_component(BERRYKEEP_ASSET_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(BERRYKEEP_ASSET_OUT "${CMAKE_BINARY_DIR}/assets")

find_program(BERRYKEEP_RSVG_CONVERT rsvg-convert)
if(NOT BERRYKEEP_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert not found; it renders the sprites. "
                        "Install Debian's librsvg2-bin: apt-get install librsvg2-bin")
endif()
find_program(BERRYKEEP_OPTIPNG optipng)
if(NOT BERRYKEEP_OPTIPNG)
    message(FATAL_ERROR "optipng not found; it packs the sprites tight. "
                        "Install Debian's optipng: apt-get install optipng")
endif()
find_program(BERRYKEEP_SOX sox)
if(NOT BERRYKEEP_SOX)
    message(FATAL_ERROR "sox not found; it synthesises the sounds. "
                        "Install Debian's sox: apt-get install sox")
endif()
find_program(BERRYKEEP_BASH bash REQUIRED)
find_program(BERRYKEEP_PYFTSUBSET pyftsubset)
if(NOT BERRYKEEP_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset not found; it cuts the font down to what the game shows. "
                        "Install Debian's fonttools: apt-get install fonttools")
endif()

set(BERRYKEEP_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
if(NOT EXISTS "${BERRYKEEP_FONT}")
    message(FATAL_ERROR "${BERRYKEEP_FONT} not found. "
                        "Install Debian's fonts-dejavu-core: apt-get install fonts-dejavu-core")
endif()

set(berrykeep_asset_outputs)

# Sprites: one command per picture, so a changed SVG re-renders only itself.
# Each SVG's width and height equal its viewBox, drawn at its own size: 128 pixels for a tile is
# already twice what a 540-pixel-wide window shows, and a smaller picture starts the game sooner.
file(GLOB berrykeep_svgs CONFIGURE_DEPENDS "${BERRYKEEP_ASSET_ROOT}/assets/sprites/*.svg")
file(MAKE_DIRECTORY "${BERRYKEEP_ASSET_OUT}/sprites")
foreach(svg IN LISTS berrykeep_svgs)
    get_filename_component(name "${svg}" NAME_WE)
    set(png "${BERRYKEEP_ASSET_OUT}/sprites/${name}.png")
    add_custom_command(
        OUTPUT "${png}"
        COMMAND "${BERRYKEEP_RSVG_CONVERT}" --zoom=1 --format=png --output "${png}" "${svg}"
        COMMAND "${BERRYKEEP_OPTIPNG}" -quiet -o2 -strip all "${png}"
        DEPENDS "${svg}"
        COMMENT "Rendering sprite ${name}"
        VERBATIM)
    list(APPEND berrykeep_asset_outputs "${png}")
    list(APPEND berrykeep_sprite_pngs "${png}")
endforeach()

# Sounds: one script writes them all.
set(berrykeep_sounds field_tap field_not_usable turn_fight turn_monster_ready berry_start
    berry_end chest_spawn chest_use chest_delete menu_expanding game_over music)
set(berrykeep_sound_files)
foreach(name IN LISTS berrykeep_sounds)
    list(APPEND berrykeep_sound_files "${BERRYKEEP_ASSET_OUT}/sounds/${name}.ogg")
endforeach()
add_custom_command(
    OUTPUT ${berrykeep_sound_files}
    COMMAND "${BERRYKEEP_BASH}" "${BERRYKEEP_ASSET_ROOT}/tools/make_sounds.sh"
            "${BERRYKEEP_ASSET_OUT}/sounds"
    DEPENDS "${BERRYKEEP_ASSET_ROOT}/tools/make_sounds.sh"
    COMMENT "Synthesising sounds"
    VERBATIM)
list(APPEND berrykeep_asset_outputs ${berrykeep_sound_files})

# The font the game draws its text with, cut to what it shows: the game's texts are plain ASCII;
# Latin-1, the typographic quotes and dashes, the ellipsis, the euro and the replacement
# character cover what a translation or a stray byte might bring. 19 KB instead of 700 KB, and
# the kerning is kept (the hinting is not: neither stb_truetype nor the browsers' Canvas text at
# these sizes use it).
set(berrykeep_font_out "${BERRYKEEP_ASSET_OUT}/fonts/DejaVuSans-Bold.ttf")
add_custom_command(
    OUTPUT "${berrykeep_font_out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${BERRYKEEP_ASSET_OUT}/fonts"
    COMMAND "${BERRYKEEP_PYFTSUBSET}" "${BERRYKEEP_FONT}"
            "--unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2026,U+20AC,U+FFFD"
            --layout-features=kern --no-hinting --drop-tables+=FFTM "--output-file=${berrykeep_font_out}"
    DEPENDS "${BERRYKEEP_FONT}"
    COMMENT "Cutting the font down to the game's characters"
    VERBATIM)
list(APPEND berrykeep_asset_outputs "${berrykeep_font_out}")

# Tuning values; globbed so that the file appearing later is picked up by itself.
file(GLOB berrykeep_tuning CONFIGURE_DEPENDS "${BERRYKEEP_ASSET_ROOT}/assets/tuning.json")
if(berrykeep_tuning)
    set(berrykeep_tuning_out "${BERRYKEEP_ASSET_OUT}/tuning.json")
    add_custom_command(
        OUTPUT "${berrykeep_tuning_out}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${berrykeep_tuning}" "${berrykeep_tuning_out}"
        DEPENDS "${berrykeep_tuning}"
        COMMENT "Copying tuning.json"
        VERBATIM)
    list(APPEND berrykeep_asset_outputs "${berrykeep_tuning_out}")
endif()

add_custom_target(berrykeep_assets ALL DEPENDS ${berrykeep_asset_outputs})

# The game binary may be defined after this file is included, so the link is made
# once the whole top-level directory has been read.
function(berrykeep_assets_attach)
    if(TARGET berrykeep)
        add_dependencies(berrykeep berrykeep_assets)
        if(TARGET berrykeep_sprite_pixels)
            add_dependencies(berrykeep berrykeep_sprite_pixels)
        endif()
    endif()
endfunction()
cmake_language(DEFER CALL berrykeep_assets_attach)
