# Areas: each folder of the tree that is a library of its own, with the areas it may use.
#
# snake_area(NAME <target> DIR <folder under the source root> [KIND STATIC|OBJECT|INTERFACE]
#            [DEPS <area targets>...] [LIBS <outside libraries>...] [EXCLUDE <files>...]
#            [OUTSIDE_HEADERS <name starts>...])
#
# makes the library <target> of every .cpp under DIR (not under a sub-folder that is itself an
# area; EXCLUDE names files, relative to DIR or absolute, left out of the library but still
# checked), with the source root as include root, DEPS and LIBS linked PUBLIC. KIND is STATIC
# by default; an area without a .cpp becomes an INTERFACE library. A DEPS entry may also be a
# plain target that links areas (a sum of areas): the areas it links count as dependencies.
# OUTSIDE_HEADERS keeps a library behind a few areas: an outside header whose name starts with
# one of these ("SDL", "boost/") may be included only by the areas that name that start.
#
# At the end of configuring, every area, its files and its direct area dependencies are written
# to build/areas.txt, and the layer check (tools/layercheck) runs as part of the build: an include
# of a header in another area that is not a (transitive) dependency fails the build, and so do an
# outside header kept behind other areas and a cycle among the declared dependencies.

if(CMAKE_VERSION VERSION_LESS 3.19)
  message(FATAL_ERROR "the area declarations need CMake 3.19 or newer (this is ${CMAKE_VERSION})")
endif()

set(SNAKE_AREA_MANIFEST ${CMAKE_BINARY_DIR}/areas.txt)
set(SNAKE_AREA_CHECKED_PATTERNS *.cpp *.cc *.h *.hpp *.inl)

function(snake_area)
  cmake_parse_arguments(PARSE_ARGV 0 AREA "" "NAME;DIR;KIND" "DEPS;LIBS;EXCLUDE;OUTSIDE_HEADERS")
  if(AREA_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "snake_area: unknown arguments ${AREA_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT AREA_NAME OR NOT AREA_DIR)
    message(FATAL_ERROR "snake_area: NAME and DIR are required")
  endif()
  if(NOT AREA_KIND)
    set(AREA_KIND STATIC)
  endif()
  if(NOT AREA_KIND MATCHES "^(STATIC|OBJECT|INTERFACE)$")
    message(FATAL_ERROR "snake_area(${AREA_NAME}): KIND is STATIC, OBJECT or INTERFACE, not ${AREA_KIND}")
  endif()
  string(REGEX REPLACE "/+$" "" dir "${AREA_DIR}")
  if(IS_ABSOLUTE "${dir}" OR dir MATCHES "(^|/)\\.\\.?(/|$)")
    message(FATAL_ERROR "snake_area(${AREA_NAME}): DIR is a folder under the source root, not ${AREA_DIR}")
  endif()
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
    message(FATAL_ERROR "snake_area(${AREA_NAME}): no folder ${CMAKE_SOURCE_DIR}/${dir}")
  endif()
  foreach(prefix ${AREA_OUTSIDE_HEADERS})
    if(NOT prefix MATCHES "^[A-Za-z0-9_./+-]+$")
      message(FATAL_ERROR "snake_area(${AREA_NAME}): OUTSIDE_HEADERS takes starts of header names, not \"${prefix}\"")
    endif()
  endforeach()
  get_property(areas GLOBAL PROPERTY SNAKE_AREAS)
  foreach(other ${areas})
    get_property(other_dir GLOBAL PROPERTY SNAKE_AREA_DIR_${other})
    if(other STREQUAL AREA_NAME OR other_dir STREQUAL dir)
      message(FATAL_ERROR "snake_area(${AREA_NAME}): ${other} already declares the area ${other_dir}")
    endif()
  endforeach()

  # Which .cpp files belong is known only once every area is declared (a sub-folder may become
  # an area later), so the sources are added at the end of configuring; an area without any
  # .cpp must say so now, as an INTERFACE library.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.cc)
  if(NOT sources)
    set(AREA_KIND INTERFACE)
  endif()
  if(AREA_KIND STREQUAL INTERFACE)
    add_library(${AREA_NAME} INTERFACE)
    target_include_directories(${AREA_NAME} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${AREA_NAME} INTERFACE ${AREA_DEPS} ${AREA_LIBS})
  else()
    add_library(${AREA_NAME} ${AREA_KIND})
    target_include_directories(${AREA_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${AREA_NAME} PUBLIC ${AREA_DEPS} ${AREA_LIBS})
  endif()

  set(excluded "")
  foreach(file ${AREA_EXCLUDE})
    if(NOT IS_ABSOLUTE "${file}")
      set(file ${CMAKE_SOURCE_DIR}/${dir}/${file})
    endif()
    list(APPEND excluded ${file})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SNAKE_AREAS ${AREA_NAME})
  set_property(GLOBAL PROPERTY SNAKE_AREA_DIR_${AREA_NAME} ${dir})
  set_property(GLOBAL PROPERTY SNAKE_AREA_KIND_${AREA_NAME} ${AREA_KIND})
  set_property(GLOBAL PROPERTY SNAKE_AREA_DEPS_${AREA_NAME} ${AREA_DEPS})
  set_property(GLOBAL PROPERTY SNAKE_AREA_EXCLUDE_${AREA_NAME} ${excluded})
  set_property(GLOBAL PROPERTY SNAKE_AREA_HEADERS_${AREA_NAME} ${AREA_OUTSIDE_HEADERS})
endfunction()

# The areas a dependency stands for: itself if it is an area, else the areas a plain target
# links (followed through further plain targets); outside libraries stand for none.
function(_snake_area_resolve dep out_var)
  set(result "")
  get_property(areas GLOBAL PROPERTY SNAKE_AREAS)
  if(dep IN_LIST areas)
    set(result ${dep})
  elseif(TARGET ${dep} AND NOT dep MATCHES "::" AND NOT dep IN_LIST _SNAKE_AREA_SEEN)
    list(APPEND _SNAKE_AREA_SEEN ${dep})
    get_target_property(imported ${dep} IMPORTED)
    if(NOT imported)
      get_target_property(links ${dep} INTERFACE_LINK_LIBRARIES)
      get_target_property(type ${dep} TYPE)
      if(NOT type STREQUAL INTERFACE_LIBRARY)
        get_target_property(private_links ${dep} LINK_LIBRARIES)
        list(APPEND links ${private_links})
      endif()
      foreach(link ${links})
        if(link AND NOT link MATCHES "^\\$<" AND NOT link MATCHES "-NOTFOUND$")
          _snake_area_resolve(${link} found)
          list(APPEND result ${found})
        endif()
      endforeach()
    endif()
  endif()
  list(REMOVE_DUPLICATES result)
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Is `path` (relative to the source root) inside one of `dirs`?
function(_snake_area_inside path dirs out_var)
  set(inside FALSE)
  foreach(d ${dirs})
    string(LENGTH "${d}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${d}/")
      set(inside TRUE)
    endif()
  endforeach()
  set(${out_var} ${inside} PARENT_SCOPE)
endfunction()

function(_snake_areas_finish)
  get_property(areas GLOBAL PROPERTY SNAKE_AREAS)
  set(all_dirs "")
  foreach(area ${areas})
    get_property(dir GLOBAL PROPERTY SNAKE_AREA_DIR_${area})
    list(APPEND all_dirs ${dir})
  endforeach()

  set(manifest "# Written by cmake/Areas.cmake: areas, their area dependencies, outside headers, files.\n")
  set(checked_files "")
  foreach(area ${areas})
    get_property(dir GLOBAL PROPERTY SNAKE_AREA_DIR_${area})
    get_property(kind GLOBAL PROPERTY SNAKE_AREA_KIND_${area})
    get_property(deps GLOBAL PROPERTY SNAKE_AREA_DEPS_${area})
    get_property(excluded GLOBAL PROPERTY SNAKE_AREA_EXCLUDE_${area})
    get_property(outside_headers GLOBAL PROPERTY SNAKE_AREA_HEADERS_${area})
    # Folders inside this area that are areas of their own hold none of its files.
    set(sub_dirs "")
    foreach(other_dir ${all_dirs})
      _snake_area_inside("${other_dir}" "${dir}" nested)
      if(nested)
        list(APPEND sub_dirs ${other_dir})
      endif()
    endforeach()
    set(patterns "")
    foreach(pattern ${SNAKE_AREA_CHECKED_PATTERNS})
      list(APPEND patterns ${CMAKE_SOURCE_DIR}/${dir}/${pattern})
    endforeach()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${patterns})
    list(SORT files)
    set(sources "")
    set(own_files "")
    foreach(file ${files})
      _snake_area_inside("${file}" "${sub_dirs}" in_sub_area)
      if(in_sub_area)
        continue()
      endif()
      list(APPEND own_files ${file})
      if(file MATCHES "\\.(cpp|cc)$" AND NOT ${CMAKE_SOURCE_DIR}/${file} IN_LIST excluded)
        list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
      endif()
    endforeach()
    if(NOT kind STREQUAL INTERFACE)
      if(NOT sources)
        message(FATAL_ERROR "snake_area(${area}): no .cpp of its own under ${dir} (its sub-folders are areas); "
                            "declare it KIND INTERFACE")
      endif()
      target_sources(${area} PRIVATE ${sources})
    endif()

    string(APPEND manifest "area ${area} ${dir}\n")
    set(area_deps "")
    foreach(dep ${deps})
      set(_SNAKE_AREA_SEEN "")
      _snake_area_resolve(${dep} found)
      list(APPEND area_deps ${found})
    endforeach()
    list(REMOVE_DUPLICATES area_deps)
    foreach(dep ${area_deps})
      string(APPEND manifest "dep ${area} ${dep}\n")
    endforeach()
    foreach(prefix ${outside_headers})
      string(APPEND manifest "header ${area} ${prefix}\n")
    endforeach()
    foreach(file ${own_files})
      string(APPEND manifest "file ${area} ${file}\n")
      list(APPEND checked_files ${CMAKE_SOURCE_DIR}/${file})
    endforeach()
  endforeach()

  # Rewritten only when it changes, so an unchanged tree does not run the check again.
  set(old "")
  if(EXISTS ${SNAKE_AREA_MANIFEST})
    file(READ ${SNAKE_AREA_MANIFEST} old)
  endif()
  if(NOT old STREQUAL manifest)
    file(WRITE ${SNAKE_AREA_MANIFEST} "${manifest}")
  endif()

  if(TARGET layercheck AND areas)
    set(stamp ${CMAKE_BINARY_DIR}/areas.checked)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND $<TARGET_FILE:layercheck> --root ${CMAKE_SOURCE_DIR} --manifest ${SNAKE_AREA_MANIFEST}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS layercheck ${SNAKE_AREA_MANIFEST} ${checked_files}
      COMMENT "Checking the includes between areas"
      VERBATIM)
    add_custom_target(layers ALL DEPENDS ${stamp})
    # The structure stays once made: the includes between areas, declared or not, form no cycle.
    add_test(NAME Layers.IncludeGraphHasNoCycle
             COMMAND layercheck --root ${CMAKE_SOURCE_DIR} --manifest ${SNAKE_AREA_MANIFEST} --include-cycles)
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _snake_areas_finish)
