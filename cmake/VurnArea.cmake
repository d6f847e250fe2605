# vurn_area(<name> URI <Qml.Uri> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
#
# Builds src/<name> as the static library vurn_<name>, which is also the QML module <Qml.Uri>.
# Sources are every .h/.cpp of the folder and its subfolders (except qml/ and a subfolder with a
# CMakeLists.txt of its own, which the top level adds itself); screens are every
# .qml file under qml/. New files are picked up on the next configure.
#
# DEPS are linked PUBLIC: the areas (and libraries) that a header of this area includes.
# PRIVATE_DEPS are the areas only its sources or its screens use. Each area lists exactly the
# lower areas it uses, so that a header of a higher area is not found from here.
function(vurn_area name)
  cmake_parse_arguments(ARG "" "URI" "DEPS;PRIVATE_DEPS" ${ARGN})
  set(target vurn_${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources EXCLUDE REGEX "^qml/")
  # A subfolder with a CMakeLists.txt of its own builds a target of its own (a module the
  # program loads at run time): its sources are not the area's.
  file(GLOB_RECURSE own_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(own_list ${own_lists})
    get_filename_component(own_folder ${own_list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${own_folder}/")
  endforeach()
  file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS
    RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/qml/*.qml)
  # A .qml file whose name starts with a lower-case letter is a helper script, not a type.
  qt_add_library(${target} STATIC)
  set(cachegen "")
  if(NOT VURN_QML_CACHEGEN)
    set(cachegen NO_CACHEGEN)
  endif()
  # The module's build output sits under its import path (qml/Vurn/Core for Vurn.Core), as the
  # QML tooling expects; the program and the tests import the modules from qrc:/ all the same.
  string(REPLACE "." "/" module_path ${ARG_URI})
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${module_path}
    SOURCES ${sources}
    QML_FILES ${qml_files}
    NO_PLUGIN_OPTIONAL
    ${cachegen}
  )
  if(VURN_QML_CACHEGEN AND NOT VURN_QML_CPP)
    set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  vurn_compile_in_batches(${target})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  set_property(GLOBAL APPEND PROPERTY VURN_AREAS ${name})
endfunction()

# The libraries of every area, and their QML plugins, for the program and the tests.
function(vurn_area_libraries out_var)
  get_property(areas GLOBAL PROPERTY VURN_AREAS)
  set(libs "")
  foreach(area ${areas})
    list(APPEND libs vurn_${area} vurn_${area}plugin)
  endforeach()
  set(${out_var} ${libs} PARENT_SCOPE)
endfunction()
