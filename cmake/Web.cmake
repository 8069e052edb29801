# The browser build: the engine core and the browser backend compiled by em++ into one
# WebAssembly program, written with its page, font, icon and packed content to build/web/.
# Emscripten's ports download at build time, so none is used; the browser layer is our own
# (src/runtime/web/js, src/runtime/web/page).

# Host header-only libraries are reached through links of their own folders: the host's
# /usr/include itself must never be on an em++ include path.
set(WEB_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HOST_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${WEB_HOST_HEADERS}/nlohmann SYMBOLIC)
target_include_directories(engine_core SYSTEM PUBLIC ${WEB_HOST_HEADERS})

# WebAssembly's own exceptions: emscripten's JavaScript ones send every call that may throw
# through a JavaScript wrapper and back, thousands of crossings before the first frame.
set(WEB_FLAGS -fwasm-exceptions)
target_compile_options(engine_core PUBLIC ${WEB_FLAGS})

set(WEB_DIR ${PROJECT_SOURCE_DIR}/src/runtime/web)
set(WEB_OUT ${PROJECT_SOURCE_DIR}/build/web)
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/browser/*.cpp ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(WEB_JS_LIBRARY ${WEB_DIR}/js/library_dressup.js)

# Function names kept in the wasm, for profiles (web/bench/startup-profile.mjs): a larger download.
option(DRESSUP_WEB_PROFILING "Keep function names in the browser build's wasm" OFF)

add_executable(dressup_web ${WEB_SOURCES} $<TARGET_OBJECTS:engine_core>)
target_link_libraries(dressup_web PRIVATE engine_core)
set_target_properties(dressup_web PROPERTIES OUTPUT_NAME dressup SUFFIX .js
  LINK_DEPENDS "${WEB_JS_LIBRARY};${WEB_CONTENT}")
target_link_options(dressup_web PRIVATE ${WEB_FLAGS}
  --js-library ${WEB_JS_LIBRARY}
  # The content library is packed from the same folder the desktop plays; the page fetches it
  # and shows how much has arrived. The sounds are fetched beside it (cmake/WebArrivingContent.cmake)
  # while the program starts, so the game's preloader shows their download.
  --preload-file ${PROJECT_SOURCE_DIR}/content@/content
  "--exclude-file=*/content/sounds" "--exclude-file=*.script" "--exclude-file=*.md" "--exclude-file=*.py" "--exclude-file=*.sh"
  "--exclude-file=*.jsonc" "--exclude-file=*/samples" "--exclude-file=*/tools"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sTOTAL_STACK=2097152
  # A tab has little memory: grow by what is asked, not by a fifth of all there is.
  -sMEMORY_GROWTH_GEOMETRIC_STEP=0.02
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency,HEAPF32,HEAPF64,FS,NODEFS
  # Node runs (src/runtime/web/node/run.js) mount a host folder as the working folder.
  -lnodefs.js
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sENVIRONMENT=web,node)
if(DRESSUP_WEB_PROFILING)
  target_link_options(dressup_web PRIVATE --profiling-funcs)
endif()

set(WEB_PAGE_FILES ${WEB_DIR}/page/index.html ${WEB_DIR}/page/page.js ${WEB_DIR}/page/audio-worklet.js
  ${WEB_DIR}/page/icon.svg)
# Copied on every build (not only when the program links), so an edit of the page alone arrives.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
    $<TARGET_FILE_DIR:dressup_web>/dressup.js $<TARGET_FILE_DIR:dressup_web>/dressup.wasm
    $<TARGET_FILE_DIR:dressup_web>/dressup.data ${WEB_PAGE_FILES}
    /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
    ${WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -DCONTENT_DIR=${PROJECT_SOURCE_DIR}/content -DOUT_DIR=${WEB_OUT}
    -P ${PROJECT_SOURCE_DIR}/cmake/WebArrivingContent.cmake
  DEPENDS dressup_web
  COMMENT "the page and the game in build/web/")
