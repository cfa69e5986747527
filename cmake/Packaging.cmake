# Debian packages: `cpack -G DEB` in the build folder makes snake (the game with its generated
# assets, a desktop entry and icon) and snake-service (the service, its systemd unit and a
# default config). README: "Install".

# The game: the program and its assets side by side (it finds "assets" beside itself), started
# through a link on the PATH.
install(TARGETS snake RUNTIME DESTINATION lib/snake COMPONENT game)
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION lib/snake/assets COMPONENT game
        PATTERN .stamp EXCLUDE)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
file(CREATE_LINK ../lib/snake/snake ${CMAKE_BINARY_DIR}/package/snake SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/package/snake DESTINATION bin COMPONENT game)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/snake.desktop DESTINATION share/applications COMPONENT game)
install(FILES ${CMAKE_BINARY_DIR}/assets/icon.png DESTINATION share/icons/hicolor/256x256/apps
        RENAME snake.png COMPONENT game)

# The service: the program, the unit and the default settings (kept over upgrades once edited).
install(TARGETS snake-service RUNTIME DESTINATION bin COMPONENT service)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/snake-service.service DESTINATION lib/systemd/system
        COMPONENT service)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/service.conf DESTINATION /etc/snake-service COMPONENT service)
file(WRITE ${CMAKE_BINARY_DIR}/package/conffiles "/etc/snake-service/service.conf\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME snake)
set(CPACK_PACKAGE_VERSION 1.1.0)
set(CPACK_PACKAGE_CONTACT "Snake team <snake@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL game service)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies from what the programs link; gzip: quick to make, every dpkg reads it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME snake)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "Snake battle game\n Eat, grow and outlast the other snakes, alone or in online PK battles.")
set(CPACK_DEBIAN_SERVICE_PACKAGE_NAME snake-service)
set(CPACK_DEBIAN_SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVICE_PACKAGE_DEPENDS adduser)
set(CPACK_COMPONENT_SERVICE_DESCRIPTION
    "Online service of the snake battle game\n Accounts, leaderboards, head pictures, activities and the PK battle relay,\n run by systemd as its own user.")
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/deploy/postinst ${CMAKE_SOURCE_DIR}/deploy/prerm ${CMAKE_SOURCE_DIR}/deploy/postrm
    ${CMAKE_BINARY_DIR}/package/conffiles)
set(CPACK_DEBIAN_SERVICE_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
