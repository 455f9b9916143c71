# brightmere_library(NAME LINKS dep... [EXCLUDE file...]): one static library
# from every source under the calling folder, leaving out subfolders that are
# libraries of their own and the files named (relative to the folder).
function(brightmere_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(dir ${n} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  foreach(f ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT sources)
    return() # a layer with no code yet
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# brightmere_test(NAME [GUI] [TIMEOUT seconds] LINKS dep...): one test program
# from every source of the calling folder, leaving out subfolders that are test
# programs of their own, its cases discovered by ctest, each allowed TIMEOUT
# seconds (120 unless given). GUI gives it a QGuiApplication (offscreen)
# instead of a QCoreApplication.
function(brightmere_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "LINKS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(dir ${n} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(ARG_GUI)
    set(main testmain_gui)
  else()
    set(main testmain)
  endif()
  add_executable(${name} ${sources} $<TARGET_OBJECTS:${main}>)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} testsupport ${main})
  brightmere_runtime(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# brightmere_runtime(TARGET): what an executable loads at run time is built
# with it (the pixel library, once the imaging layer exists).
function(brightmere_runtime target)
  if(TARGET brightmere-pixels)
    add_dependencies(${target} brightmere-pixels)
  endif()
endfunction()

# brightmere_qml_includes(TARGET): Qt's type registration of a QML module names
# each header by its bare file name, so every folder of the module's sources is
# on its own include path (our own code still includes from the project root).
function(brightmere_qml_includes target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  get_target_property(sources ${target} SOURCES)
  set(dirs "")
  foreach(s ${sources})
    if(s MATCHES "\\.h$")
      get_filename_component(d ${s} DIRECTORY)
      list(APPEND dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  target_include_directories(${target} PRIVATE ${dirs})
endfunction()
