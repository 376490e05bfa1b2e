# The Debian package (cpack -G DEB) and the source tarball (cpack --config
# CPackSourceConfig.cmake), made from the install rules beside this file.
set(RYMD_PACKAGE_MAINTAINER
    "Rymdduell maintainers <maintainers@users.noreply.c-seed-2ae4fd14.example>"
    CACHE STRING "Name <address> of whoever answers for the package")

set(CPACK_PACKAGE_NAME rymdduell)
set(CPACK_PACKAGE_VENDOR "The Rymdduell developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${RYMD_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "space duel for two players on one keyboard")
# Debian shows the description as it stands, so it is wrapped here.
set(CPACK_PACKAGE_DESCRIPTION [=[
Each of two players flies a ship that never stops, fires one missile at a
time and picks up bonus boxes for faster missiles, homing missiles and
shields. A hit scores; the first to five points wins. The picture is 640 x 480
in 16 colours, scaled up sharp to fit the screen, and the texts are Swedish.

Besides the window, a headless mode plays key scripts and recordings without
a screen and writes the final picture and state, for tests and automation.]=])
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
# One package of everything but the program's bin/ copy: the package has it in games/.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian_program)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, with the versions its symbols need, as dpkg-shlibdeps reads
# them from the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME rymdduell-${PROJECT_VERSION})
# What a checkout holds beside the sources: builds, the browser tests' modules, editor leftovers.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/node_modules/" "\\\\.swp$" "~$"
    "/CMakeUserPresets\\\\.json$")

include(CPack)
