# find_package(DressupEngine): the engine (DressupEngine::engine), the program's entry
# (DressupEngine::main) and dressup_add_game(NAME SOURCES file... CONTENT dir), which builds a
# game's program from its own sources and puts its content folder beside it, where the program
# looks for it.

include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
find_dependency(nlohmann_json)
find_dependency(Threads)
foreach(module CAIRO:cairo PANGO:pangocairo SDL2:sdl2 X11:x11 TURBOJPEG:libturbojpeg CURL:libcurl)
  string(REPLACE ":" ";" parts ${module})
  list(GET parts 0 prefix)
  list(GET parts 1 name)
  if(NOT TARGET PkgConfig::${prefix})
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${name})
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/DressupEngineTargets.cmake)

function(dressup_add_game name)
  cmake_parse_arguments(GAME "" "CONTENT" "SOURCES" ${ARGN})
  if(NOT GAME_CONTENT)
    message(FATAL_ERROR "dressup_add_game(${name}): CONTENT names the game's content folder (with library.json)")
  endif()
  get_filename_component(content ${GAME_CONTENT} ABSOLUTE)
  add_executable(${name} ${GAME_SOURCES})
  target_compile_features(${name} PRIVATE cxx_std_20)
  # Linked whole: a game's classes and the engine's are found by name, through their registrations.
  target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,DressupEngine::engine>" DressupEngine::main)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E rm -rf $<TARGET_FILE_DIR:${name}>/content
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${content} $<TARGET_FILE_DIR:${name}>/content
    COMMENT "the content of ${name} beside its program")
endfunction()
