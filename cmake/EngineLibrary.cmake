# The engine library (DressupEngine::engine) and the program's entry (DressupEngine::main), for
# find_package(DressupEngine) in a game of its own; see "A game with its own code" in docs/tutorial.md.

include(GNUInstallDirs)

add_library(dressup_engine STATIC $<TARGET_OBJECTS:engine_core> $<TARGET_OBJECTS:runtime_native>)
set_target_properties(dressup_engine PROPERTIES EXPORT_NAME engine OUTPUT_NAME dressup_engine)
target_include_directories(dressup_engine INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/dressup>)
target_link_libraries(dressup_engine INTERFACE nlohmann_json::nlohmann_json PkgConfig::CAIRO PkgConfig::PANGO
  PkgConfig::SDL2 PkgConfig::X11 PkgConfig::TURBOJPEG PkgConfig::CURL Threads::Threads)
target_compile_features(dressup_engine INTERFACE cxx_std_20)

add_library(dressup_main STATIC ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
set_target_properties(dressup_main PROPERTIES EXPORT_NAME main OUTPUT_NAME dressup_main)
target_include_directories(dressup_main PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(dressup_main PRIVATE nlohmann_json::nlohmann_json)

# In the component "engine": `cmake --install` lays it out with the game; the game's Debian
# package leaves it out (CPACK_COMPONENTS_ALL).
function(install_engine_library)
  install(TARGETS dressup_engine dressup_main EXPORT DressupEngineTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT engine)
  install(EXPORT DressupEngineTargets NAMESPACE DressupEngine:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/DressupEngine
          COMPONENT engine)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/DressupEngineConfig.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/DressupEngine
          COMPONENT engine)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/dressup COMPONENT engine
          FILES_MATCHING PATTERN "*.h")
endfunction()
