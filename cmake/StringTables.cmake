# Turns resources/strings/*.json into a C++ table compiled into the core library.
# A file names its resource map; the files of a folder (resources/strings/Resources/Shell.json …)
# all add to the map the folder names, so each area of the program keeps its own texts.
file(GLOB tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/strings/*.json
     ${PROJECT_SOURCE_DIR}/resources/strings/*/*.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tables})
set(entries "")
foreach(t ${tables})
  get_filename_component(dir ${t} DIRECTORY)
  if(dir STREQUAL "${PROJECT_SOURCE_DIR}/resources/strings")
    get_filename_component(map ${t} NAME_WE)
  else()
    get_filename_component(map ${dir} NAME)
  endif()
  file(READ ${t} text)
  string(APPEND entries "        {\"${map}\", R\"__json__(${text})__json__\"},\n")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/generated/core/Resources/StringTables.h.tmp
"#pragma once
#include <utility>
#include <vector>
namespace Quorvel::BrightmereApp::Core::Resources::Generated {
inline const std::vector<std::pair<const char*, const char*>>& StringTables() {
    static const std::vector<std::pair<const char*, const char*>> tables{
${entries}    };
    return tables;
}
}
")
configure_file(${PROJECT_BINARY_DIR}/generated/core/Resources/StringTables.h.tmp
               ${PROJECT_BINARY_DIR}/generated/core/Resources/StringTables.h COPYONLY)
