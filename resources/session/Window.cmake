# The window's session files: the launcher (D-Bus activated, the handler of the
# program's links), its D-Bus service, the AppStream description and the icon,
# each where the desktop reads it under the install prefix.
set(BRIGHTMERE_PROTOCOL_SCHEME "brightmere" CACHE STRING "URI scheme of the program's links (support tickets)")
set(session ${PROJECT_SOURCE_DIR}/resources/session)
configure_file(${session}/com.quorvel.Brightmere.desktop.in
               ${PROJECT_BINARY_DIR}/session/com.quorvel.Brightmere.desktop @ONLY)
configure_file(${session}/com.quorvel.Brightmere.service.in
               ${PROJECT_BINARY_DIR}/session/com.quorvel.Brightmere.service @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/session/com.quorvel.Brightmere.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/session/com.quorvel.Brightmere.service
        DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
install(FILES ${session}/com.quorvel.Brightmere.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${session}/com.quorvel.Brightmere.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
