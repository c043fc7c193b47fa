# Installs like a desktop program: the binary, its assets beside it under share/, a menu entry
# and an icon; CPack makes a .deb of the same.
if(BERRYKEEP_WEB)
    return()
endif()
include(GNUInstallDirs)

install(TARGETS berrykeep RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game finds its assets relative to the binary, so a relocated install works.
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/berrykeep/assets)
install(FILES assets/desktop/berrykeep.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/assets/sprites/app_icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/1024x1024/apps RENAME berrykeep.png)

set(CPACK_PACKAGE_NAME berrykeep)
set(CPACK_PACKAGE_VENDOR "Berry Keep")
set(CPACK_PACKAGE_CONTACT "Berry Keep <maintainers@berrykeep.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn-based tile game: keep your homes safe from the monsters")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# What the game links statically (cmake/StartupLinking.cmake) is no dependency of the package.
get_target_property(berrykeep_static_store berrykeep BERRYKEEP_STATIC_STORE)
get_target_property(berrykeep_link_options berrykeep LINK_OPTIONS)
set(berrykeep_depends libsdl2-2.0-0)
if(NOT berrykeep_static_store)
    list(APPEND berrykeep_depends libsqlite3-0 libsodium23)
endif()
if(NOT "-static-libstdc++" IN_LIST berrykeep_link_options)
    list(APPEND berrykeep_depends libstdc++6)
endif()
# Packed relocations need a C library that reads them.
if("-Wl,-z,pack-relative-relocs" IN_LIST berrykeep_link_options)
    list(APPEND berrykeep_depends "libc6 (>= 2.36)")
else()
    list(APPEND berrykeep_depends libc6)
endif()
list(JOIN berrykeep_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
