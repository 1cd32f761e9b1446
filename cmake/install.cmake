# What `cmake --install` puts under the prefix: the game, its desktop entry,
# its icon (drawn by pellwick-icon at build time) and its AppStream metainfo.
# The installed game needs nothing of the source tree.
include(GNUInstallDirs)

set(PW_APP_ID org.pellwick.Pellwick)
set(PW_ICON_FILE "${PROJECT_BINARY_DIR}/${PW_APP_ID}.png")

add_executable(pellwick-icon "${PROJECT_SOURCE_DIR}/src/app/icon/main.cpp")
target_link_libraries(pellwick-icon PRIVATE pw_app)
add_custom_command(OUTPUT "${PW_ICON_FILE}"
                   COMMAND pellwick-icon "${PW_ICON_FILE}"
                   DEPENDS pellwick-icon
                   COMMENT "Drawing the desktop icon")
add_custom_target(pellwick_icon ALL DEPENDS "${PW_ICON_FILE}")

install(TARGETS pellwick RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(PW_SHARED_LIBS)
  # A developer build's game runs on the game's shared libraries.
  set_target_properties(pellwick PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/pellwick")
  get_property(pw_libraries GLOBAL PROPERTY PW_LIBRARIES)
  install(TARGETS ${pw_libraries} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/pellwick)
endif()
install(FILES "${PROJECT_SOURCE_DIR}/dist/linux/${PW_APP_ID}.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PW_ICON_FILE}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES "${PROJECT_SOURCE_DIR}/dist/linux/${PW_APP_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
