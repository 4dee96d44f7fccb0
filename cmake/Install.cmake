# Installation under a prefix and the Debian package.
#
#   cmake --install build-package --prefix /usr/local  bin/intersect, the manual page
#   cd build-package && cpack -G DEB                   intersect_<version>_amd64.deb
#   cd build-arm64 && cpack -G DEB                     intersect_<version>_arm64.deb
#   cd build-wasm && cpack -G ZIP                      intersect-<version>-web.zip
#
# Debian wants the manual page compressed with gzip -9n (no name, no time
# stamp, so that rebuilds give the same bytes), a copyright file and a
# changelog in /usr/share/doc/intersect, and a stripped binary; all four are
# made here, so that the package passes lintian without errors.

include(GNUInstallDirs)

set(INTERSECT_VERSION "${PROJECT_VERSION}")
# A reserved domain until the project names a real address to write to.
set(INTERSECT_MAINTAINER "intersect developers <maintainer@intersect.invalid>"
    CACHE STRING "Maintainer of the Debian package, as 'Name <address>'")
set(INTERSECT_SUMMARY "linear intersection for land surveyors")

find_program(INTERSECT_GZIP gzip REQUIRED)

# The manual page, compressed at build time.
set(intersect_manual "${PROJECT_SOURCE_DIR}/doc/intersect.1")
set(intersect_manual_gz "${PROJECT_BINARY_DIR}/intersect.1.gz")
add_custom_command(
  OUTPUT "${intersect_manual_gz}"
  COMMAND "${CMAKE_COMMAND}" -E copy "${intersect_manual}" "${PROJECT_BINARY_DIR}/intersect.1"
  COMMAND "${INTERSECT_GZIP}" -9 -n -f "${PROJECT_BINARY_DIR}/intersect.1"
  DEPENDS "${intersect_manual}"
  COMMENT "Compressing the manual page"
  VERBATIM)

# The Debian changelog of the package, compressed the same way. Its date
# comes from SOURCE_DATE_EPOCH when that is set, so that a rebuild is
# byte-for-byte the same.
string(TIMESTAMP intersect_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP intersect_year "%Y" UTC)
set(intersect_changelog "${PROJECT_BINARY_DIR}/changelog")
file(WRITE "${intersect_changelog}"
"intersect (${INTERSECT_VERSION}) unstable; urgency=medium

  * Release ${INTERSECT_VERSION}: the interactive linear intersection with the
    coordinates of P to three decimals, the error report on standard error,
    and the manual page intersect(1).

 -- ${INTERSECT_MAINTAINER}  ${intersect_changelog_date}
")
set(intersect_changelog_gz "${PROJECT_BINARY_DIR}/changelog.gz")
add_custom_command(
  OUTPUT "${intersect_changelog_gz}"
  COMMAND "${INTERSECT_GZIP}" -9 -n -k -f "${intersect_changelog}"
  DEPENDS "${intersect_changelog}"
  COMMENT "Compressing the changelog"
  VERBATIM)

add_custom_target(intersect_documents ALL
  DEPENDS "${intersect_manual_gz}" "${intersect_changelog_gz}")

# The copyright file in the machine-readable format: the MIT licence of
# LICENSE, its text indented by one space and an empty line written as " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" intersect_license)
string(REGEX REPLACE "^MIT License\n\n" "" intersect_license "${intersect_license}")
string(REGEX REPLACE "\n+$" "" intersect_license "${intersect_license}")
string(REPLACE "\n\n" "\n.\n" intersect_license "${intersect_license}")
string(REPLACE "\n" "\n " intersect_license_text " ${intersect_license}")
set(intersect_license_name "MIT")
set(intersect_copyright "${PROJECT_BINARY_DIR}/copyright")
file(WRITE "${intersect_copyright}"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: intersect

Files: *
Copyright: ${intersect_year} the intersect developers
License: ${intersect_license_name}
${intersect_license_text}
")

if(WASI)
  # The static site: the page and the module, at the top of the zip.
  install(DIRECTORY "${INTERSECT_SITE}/" DESTINATION .)
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_PACKAGE_NAME "intersect")
  set(CPACK_PACKAGE_VERSION "${INTERSECT_VERSION}")
  set(CPACK_PACKAGE_FILE_NAME "intersect-${INTERSECT_VERSION}-web")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  include(CPack)
  return()
elseif(WIN32)
  install(TARGETS intersect RUNTIME DESTINATION .)
  install(FILES "${PROJECT_SOURCE_DIR}/README.md" DESTINATION . RENAME README.txt)
  install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
else()
  install(TARGETS intersect RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${intersect_manual_gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES "${intersect_copyright}" "${intersect_changelog_gz}"
          DESTINATION "${CMAKE_INSTALL_DOCDIR}")
  # The program is linked statically on purpose (INTERSECT_STATIC); lintian
  # is told so.
  if(INTERSECT_STATIC)
    install(FILES "${PROJECT_SOURCE_DIR}/cmake/intersect.lintian-overrides"
            DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME intersect)
  endif()
endif()

# What a Windows user downloads: a zip with the program, the README as
# text and the licence.
if(WIN32)
  set(CPACK_GENERATOR "ZIP")
  set(CPACK_PACKAGE_NAME "intersect")
  set(CPACK_PACKAGE_VERSION "${INTERSECT_VERSION}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

# The Debian package, for the processor the program is built for: a cross
# build for aarch64 gives the arm64 package, one for i686 the i386 package,
# whose static programs need no library of the system.
set(CPACK_GENERATOR "DEB")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "arm64")
elseif(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "i386")
endif()
set(CPACK_PACKAGE_NAME "intersect")
set(CPACK_PACKAGE_VERSION "${INTERSECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${INTERSECT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${INTERSECT_SUMMARY}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${INTERSECT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
if(NOT CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# CPack puts the summary first and indents the lines of the description.
set(CPACK_PACKAGE_DESCRIPTION "intersect computes the plane coordinates of a new point P from two points
A and B with known coordinates and the two measured lengths A-P and B-P.
It asks for the six numbers one at a time and prints the coordinates of P
with three decimals. Coordinates follow the surveying convention: X is the
reference axis, Y the second axis, and direction angles are in gons,
measured from +X towards +Y.")
include(CPack)
