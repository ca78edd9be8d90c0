# Installation in the Debian layout, and the .deb that cpack -G DEB makes
# from it (scripts/package.sh). Included at the end of the top CMakeLists.txt.
include(GNUInstallDirs)

# CMake has no games directory; Debian puts games in games/.
set(LOOM_GAMESDIR "games" CACHE STRING "Where the programs are installed (relative to the prefix)")
set(LOOM_MAINTAINER "The hueloom developers <hueloom@example.org>" CACHE STRING
    "The package's maintainer: Name <address>")

set(loom_programs hueloom swirlgaze starpulse)
set(loom_data ${CMAKE_SOURCE_DIR}/data)
set(loom_saver_dir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)

install(TARGETS ${loom_programs} RUNTIME DESTINATION ${LOOM_GAMESDIR})
# The video encoders' library, in a folder of the programs' own, found
# from the program's place (relative, so that DESTDIR and any prefix work)
# or else from the prefix.
set(loom_video_dir ${CMAKE_INSTALL_LIBDIR}/hueloom)
install(TARGETS loom_record_video LIBRARY DESTINATION ${loom_video_dir})
if(IS_ABSOLUTE "${LOOM_GAMESDIR}")
  set(loom_games_full ${LOOM_GAMESDIR})
else()
  set(loom_games_full ${CMAKE_INSTALL_PREFIX}/${LOOM_GAMESDIR})
endif()
file(RELATIVE_PATH loom_video_relative ${loom_games_full} ${CMAKE_INSTALL_PREFIX}/${loom_video_dir})
target_compile_definitions(loom_record_desktop PRIVATE LOOM_VIDEO_RELATIVE="${loom_video_relative}"
                           LOOM_VIDEO_DIR="${CMAKE_INSTALL_PREFIX}/${loom_video_dir}")

# FILE copied to OUT with @PROJECT_VERSION@ filled in, then compressed as
# Debian wants it (gzip -9n: best, with no name or time stamp inside).
find_program(LOOM_GZIP gzip REQUIRED)
function(loom_gzipped file out)
  get_filename_component(name ${file} NAME)
  set(plain ${CMAKE_BINARY_DIR}/gz/${name})
  configure_file(${file} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${LOOM_GZIP} -9nkf ${plain}
    DEPENDS ${plain} VERBATIM)
  set(${out} ${plain}.gz PARENT_SCOPE)
endfunction()

set(loom_gz)
foreach(p ${loom_programs})
  loom_gzipped(${loom_data}/man/${p}.6 gz)
  list(APPEND loom_gz ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${loom_data}/desktop/${p}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${loom_data}/metainfo/io.github.hueloom.${p}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The settings that xscreensaver's dialog offers for it.
  install(FILES ${loom_data}/xscreensaver/${p}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

  # xscreensaver runs hacks by name from its own folder: a relative link
  # there to the program, which stays right under DESTDIR and any prefix.
  if(IS_ABSOLUTE "${LOOM_GAMESDIR}")
    set(games ${LOOM_GAMESDIR})
  else()
    set(games ${CMAKE_INSTALL_PREFIX}/${LOOM_GAMESDIR})
  endif()
  file(RELATIVE_PATH target ${CMAKE_INSTALL_FULL_LIBEXECDIR}/xscreensaver ${games}/${p})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xscreensaver)
  file(CREATE_LINK ${target} ${CMAKE_BINARY_DIR}/xscreensaver/${p} SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/xscreensaver/${p} DESTINATION ${loom_saver_dir})
endforeach()

loom_gzipped(${loom_data}/doc/changelog gz)
list(APPEND loom_gz ${gz})
install(FILES ${gz} ${loom_data}/doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_target(loom_gzipped ALL DEPENDS ${loom_gz})

install(DIRECTORY ${loom_data}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The .deb. Its dependencies come from the binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hueloom)
set(CPACK_PACKAGE_VENDOR "The hueloom developers")
set(CPACK_PACKAGE_CONTACT "${LOOM_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour animations: palette spirals, an illusion, a starfield")
set(CPACK_PACKAGE_DESCRIPTION
"Three full-screen colour-animation programs:
hueloom draws a spiral or web pattern in 256 colours and brings it to life
by rewriting its palette every frame, with eleven effects chosen by keys;
swirlgaze streams colour along a spiral for a motion after-effect illusion;
starpulse is a starfield with pulsing rings and glowing trails.
All three run in a window, full screen, in a web browser or as
xscreensaver hacks (each screen's saver seeded on its own, the picture
covering wide screens with --fill); F12 saves the picture shown as an
exact PNG in the pictures folder, and any run can be recorded as an
animated GIF, a PNG or a video to share (MP4, WebM, AVI).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
