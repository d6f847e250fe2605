# vurn_check_area_order(<areas>)
#
# Every folder src/<area> with a CMakeLists.txt must be named in the ordered area list, or its
# library would silently never be built: configuration stops and says where to add it. Names of
# the list without a folder yet are allowed (areas still to come).
function(vurn_check_area_order areas)
  file(GLOB area_lists RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*/CMakeLists.txt)
  set(missing "")
  foreach(list_file ${area_lists})
    get_filename_component(area ${list_file} DIRECTORY)
    if(NOT area IN_LIST areas)
      list(APPEND missing ${area})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing_text)
    message(FATAL_ERROR
      "src/ has areas that VURN_AREA_ORDER in ${PROJECT_SOURCE_DIR}/CMakeLists.txt does not name: "
      "${missing_text}. Add each one to the list after the areas it uses and before those that use it.")
  endif()
endfunction()
