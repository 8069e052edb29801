# Run with cmake -P: copies the content's sounds beside the page (CONTENT_DIR/sounds ->
# OUT_DIR/content/sounds) and lists them in OUT_DIR/arriving.json with their sizes. The page
# fetches them while the program starts, so the game's preloader shows their real download.
file(GLOB sounds LIST_DIRECTORIES false "${CONTENT_DIR}/sounds/*.ogg" "${CONTENT_DIR}/sounds/*.wav")
list(SORT sounds)
file(MAKE_DIRECTORY "${OUT_DIR}/content/sounds")
set(entries "")
foreach(sound ${sounds})
  get_filename_component(name "${sound}" NAME)
  file(COPY_FILE "${sound}" "${OUT_DIR}/content/sounds/${name}" ONLY_IF_DIFFERENT)
  file(SIZE "${sound}" bytes)
  list(APPEND entries "  {\"path\": \"/content/sounds/${name}\", \"url\": \"content/sounds/${name}\", \"bytes\": ${bytes}}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${OUT_DIR}/arriving.json.new" "{\"files\": [\n${body}\n]}\n")
file(COPY_FILE "${OUT_DIR}/arriving.json.new" "${OUT_DIR}/arriving.json" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_DIR}/arriving.json.new")
