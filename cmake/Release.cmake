# The release, made by the release preset into one folder, release/ of the
# build: a Debian package of the game, its trace reader, their manual pages
# and the game's page (made by CPack); a zip for Windows with both programs
# for 64-bit and for 32-bit Windows, a README and the page; the page on its
# own; and SHA256SUMS over the three. The Windows programs and the page are
# built by builds of their own inside this one.

include(ExternalProject)

set(release_folder ${CMAKE_BINARY_DIR}/release)
set(windows_zip cardgame-${PROJECT_VERSION}-windows.zip)

# Each build of its own: its folder, and its toolchain.
set(windows_builds x64:mingw-w64-x86_64 x86:mingw-w64-i686)
set(part_targets "")
foreach(build IN LISTS windows_builds)
    string(REGEX REPLACE ":.*" "" folder "${build}")
    string(REGEX REPLACE ".*:" "" toolchain "${build}")
    ExternalProject_Add(release-windows-${folder}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/windows-${folder}
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${toolchain}.cmake
                   -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
        BUILD_ALWAYS TRUE
        INSTALL_COMMAND ""
    )
    list(APPEND part_targets release-windows-${folder})
endforeach()
ExternalProject_Add(release-web
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/web
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
               -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND ""
)
set(page ${CMAKE_BINARY_DIR}/web/cardgame.html)

# The zip: x64\ and x86\ with both programs each, the README with the line
# ends Windows' own editors expect, and the page.
set(staging ${CMAKE_BINARY_DIR}/windows-zip)
configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${staging}/README.txt
               NEWLINE_STYLE CRLF)
add_custom_command(
    OUTPUT ${release_folder}/${windows_zip} ${release_folder}/cardgame.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_folder} ${staging}/x64 ${staging}/x86
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/windows-x64/cardgame.exe
            ${CMAKE_BINARY_DIR}/windows-x64/cardgame-trace.exe ${staging}/x64
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/windows-x86/cardgame.exe
            ${CMAKE_BINARY_DIR}/windows-x86/cardgame-trace.exe ${staging}/x86
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${staging}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${release_folder}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${release_folder}/${windows_zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${release_folder}/${windows_zip} --format=zip
            README.txt x64 x86 cardgame.html
    WORKING_DIRECTORY ${staging}
    DEPENDS ${part_targets} release-web ${staging}/README.txt
    COMMENT "Packing the Windows programs and the page into ${windows_zip}"
)
add_custom_target(release-parts ALL
                  DEPENDS ${release_folder}/${windows_zip} ${release_folder}/cardgame.html)

# What Debian keeps beside a package's files: its copyright and, compressed
# as lintian expects, its changelog.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${changelog}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
)
add_custom_target(release-changelog ALL DEPENDS ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/cardgame)
install(FILES ${page} DESTINATION ${CMAKE_INSTALL_DATADIR}/cardgame)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cardgame)
# CPack works in a folder of its own; the script run after it copies the
# package into the release folder.
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "opening of a card game that traces its own workings")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CARDGAME_MAINTAINER "The card game's developers <cardgame@example.org>"
    CACHE STRING "Who the Debian package names as its maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CARDGAME_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack opens it with the summary, as its synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A console program that plays the opening of a two-player card game and
writes a trace of its own inner workings: every card made, every link made
or broken on an intrusive linked stack, with the pointer values, and every
finished stage. cardgame-trace checks a saved trace, decodes it, draws its
stacks for Graphviz and turns it into a web page that steps through it.
/usr/share/cardgame/cardgame.html plays the game in a browser, offline.")
# The package beside the other files, and SHA256SUMS over the three.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReleaseChecksums.cmake)
set(CPACK_RELEASE_FOLDER ${release_folder})
set(CPACK_RELEASE_FILES cardgame.html ${windows_zip})
include(CPack)
