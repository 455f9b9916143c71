# Installs the build into a scratch DESTDIR and checks that the window's files
# are there, with the launcher and the D-Bus service naming the installed program.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DEST} ${CMAKE_COMMAND} --install ${BUILD}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(root ${DEST}${PREFIX})
foreach(f bin/brightmere
          share/applications/com.quorvel.Brightmere.desktop
          share/dbus-1/services/com.quorvel.Brightmere.service
          share/metainfo/com.quorvel.Brightmere.metainfo.xml
          share/icons/hicolor/scalable/apps/com.quorvel.Brightmere.svg)
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${root}/share/dbus-1/services/com.quorvel.Brightmere.service service)
if(NOT service MATCHES "Exec=${PREFIX}/bin/brightmere")
  message(FATAL_ERROR "the D-Bus service does not start ${PREFIX}/bin/brightmere:\n${service}")
endif()
file(READ ${root}/share/applications/com.quorvel.Brightmere.desktop desktop)
if(NOT desktop MATCHES "Exec=${PREFIX}/bin/brightmere" OR NOT desktop MATCHES "DBusActivatable=true")
  message(FATAL_ERROR "the launcher does not start ${PREFIX}/bin/brightmere through D-Bus:\n${desktop}")
endif()
file(REMOVE_RECURSE ${DEST})
