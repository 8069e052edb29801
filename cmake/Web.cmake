# The browser build: the engine core and the browser backend compiled by em++ into one
# WebAssembly program, written with its page, font, icon and packed content to build/web/ (or
# DRESSUP_WEB_OUT).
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
# Any content folder can be played in a browser (./dev web DIR): the one packed, and where the page goes.
set(DRESSUP_WEB_CONTENT ${PROJECT_SOURCE_DIR}/content CACHE PATH "The content folder the browser build packs")
set(DRESSUP_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the browser build is written")
set(WEB_OUT ${DRESSUP_WEB_OUT})
file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/browser/*.cpp ${PROJECT_SOURCE_DIR}/src/app/web/*.cpp)
file(GLOB_RECURSE WEB_CONTENT CONFIGURE_DEPENDS ${DRESSUP_WEB_CONTENT}/*)
set(WEB_JS_LIBRARY ${WEB_DIR}/js/library_dressup.js)

# The content the desktop plays, split (web/boot/split_content.py): the library, the settings and
# the preloader's art are packed into dressup.data, there before the program starts; the rest of
# the art and the sounds go beside the page (listed in arriving.json) and arrive while the game's
# preloader shows their download.
set(WEB_BOOT_CONTENT ${PROJECT_BINARY_DIR}/boot-content)
set(WEB_SPLIT_SCRIPT ${PROJECT_SOURCE_DIR}/web/boot/split_content.py)
set(WEB_SPLIT_STAMP ${PROJECT_BINARY_DIR}/boot-content.stamp)
add_custom_command(OUTPUT ${WEB_SPLIT_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUT}
  COMMAND python3 ${WEB_SPLIT_SCRIPT} ${DRESSUP_WEB_CONTENT} ${WEB_BOOT_CONTENT} ${WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_SPLIT_STAMP}
  DEPENDS ${WEB_SPLIT_SCRIPT} ${WEB_CONTENT}
  COMMENT "the content split into the boot package and what arrives later")
add_custom_target(web_content DEPENDS ${WEB_SPLIT_STAMP})

# Function names kept in the wasm, for profiles (web/bench/startup-profile.mjs): a larger download.
option(DRESSUP_WEB_PROFILING "Keep function names in the browser build's wasm" OFF)

add_executable(dressup_web ${WEB_SOURCES} $<TARGET_OBJECTS:engine_core>)
target_link_libraries(dressup_web PRIVATE engine_core)
add_dependencies(dressup_web web_content)
add_dependencies(dressup_web canvas_records)
set_target_properties(dressup_web PROPERTIES OUTPUT_NAME dressup SUFFIX .js
  LINK_DEPENDS "${WEB_JS_LIBRARY};${CANVAS_RECORDS_LIBRARY};${WEB_SPLIT_STAMP}")
target_link_options(dressup_web PRIVATE ${WEB_FLAGS}
  "SHELL:--js-library ${CANVAS_RECORDS_LIBRARY}" "SHELL:--js-library ${WEB_JS_LIBRARY}"
  --preload-file ${WEB_BOOT_CONTENT}@/content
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

# The font cut down to the characters the game can show (printable ASCII, typographic quotes and
# dashes, the ellipsis): 29 kB instead of 135 kB each, most of a second on a slow line. The canvas
# draws the same outlines and kerning as the desktop's full font.
set(WEB_FONTS)
foreach(weight Regular Bold)
  set(font ${WEB_OUT}/Comfortaa-${weight}.ttf)
  add_custom_command(OUTPUT ${font}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUT}
    COMMAND pyftsubset /usr/share/fonts/truetype/comfortaa/Comfortaa-${weight}.ttf
      --unicodes=U+0020-007E,U+00A0,U+00D7,U+2013-2014,U+2018-201D,U+2026 --layout-features=* --output-file=${font}
    DEPENDS /usr/share/fonts/truetype/comfortaa/Comfortaa-${weight}.ttf
    COMMENT "Comfortaa ${weight} for the page")
  list(APPEND WEB_FONTS ${font})
endforeach()

set(WEB_PAGE_FILES ${WEB_DIR}/page/index.html ${WEB_DIR}/page/page.js ${WEB_DIR}/page/compositor.js ${WEB_DIR}/page/picture-encoder.js ${WEB_DIR}/page/audio-worklet.js
  ${WEB_DIR}/page/icon.svg)
# Copied on every build (not only when the program links), so an edit of the page alone arrives.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
    $<TARGET_FILE_DIR:dressup_web>/dressup.js $<TARGET_FILE_DIR:dressup_web>/dressup.wasm
    $<TARGET_FILE_DIR:dressup_web>/dressup.data ${WEB_PAGE_FILES}
    ${WEB_OUT}
  # index.html with the loading look and the boot script (web/boot/make_page.py).
  COMMAND python3 ${PROJECT_SOURCE_DIR}/web/boot/make_page.py ${WEB_DIR}/page/index.html ${WEB_DIR}/page/boot.js
    ${DRESSUP_WEB_CONTENT} ${WEB_OUT}
  DEPENDS dressup_web ${WEB_FONTS}
  COMMENT "the page and the game in ${WEB_OUT}/")
