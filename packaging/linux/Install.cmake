# What `cmake --install` adds for a Linux desktop beyond the binary and the assets: the desktop
# entry (which also claims vokarinpromo:// links), the AppStream metainfo and the icons (the SVG
# and PNGs drawn from it at build time), plus the CPack settings of the .deb.
set(VK_APP_ID org.vokarin.Vokarin)
set(VK_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/Sprites/Icons/AppIcon.svg)
set(VK_ICON_SIZES 16 24 32 48 64 128 256 512)
set(VK_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)

add_executable(iconpng ${CMAKE_SOURCE_DIR}/tools/iconpng/main.cpp)
target_link_libraries(iconpng PRIVATE vk_engine_sdl)

set(VK_ICON_PNGS "")
foreach(size ${VK_ICON_SIZES})
  list(APPEND VK_ICON_PNGS ${VK_ICON_DIR}/${size}x${size}/apps/${VK_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${VK_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen $<TARGET_FILE:iconpng> ${VK_ICON_SVG} ${VK_ICON_DIR}
    ${VK_APP_ID} ${VK_ICON_SIZES}
  DEPENDS iconpng ${VK_ICON_SVG}
  COMMENT "Drawing the desktop icons")
add_custom_target(desktop_icons ALL DEPENDS ${VK_ICON_PNGS})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${VK_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/linux/${VK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${VK_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME ${VK_APP_ID}.svg)
foreach(size ${VK_ICON_SIZES})
  install(FILES ${VK_ICON_DIR}/${size}x${size}/apps/${VK_APP_ID}.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vokarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Vokarin developers <games@vokarin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word puzzle game in Turkish or English")
set(CPACK_PACKAGE_DESCRIPTION "Every level is a topic and its words, stacked into a grid of letter cells; swipe a\n word to take its cells away. With coins, power-ups, themes and daily puzzles.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(VOKARIN_TESTS)
  add_test(NAME PackageTest.DebInstallsRunsAndRemoves
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(PackageTest.DebInstallsRunsAndRemoves PROPERTIES TIMEOUT 300)
endif()
