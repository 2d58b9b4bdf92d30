# The browser build (scripts/build-web runs it through emcmake): the game alone, as WebAssembly, on
# the SDL2 family that scripts/build-web built from Debian's sources. The word assets come from the
# native build's folder (VELLUMARK_NATIVE_ASSETS); the tests, tools and benchmarks stay native.
set(VELLUMARK_NATIVE_ASSETS "${CMAKE_SOURCE_DIR}/build/assets" CACHE PATH "the native build's generated assets")

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image decodes PNG with its built-in stb_image here, yet its package file still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# nlohmann-json is headers only: a copy of them keeps the host's /usr/include out of this build.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/include)
# No threads: a page gets them only when it is served cross-origin isolated, and nothing here needs
# them (HTTP is the browser's, a computer turn runs between frames).
add_library(Threads::Threads INTERFACE IMPORTED)

include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
# The game catches exceptions (bad files, bad answers); WebAssembly's own exceptions are the fast kind.
# A routine hands over to the next one by a tail call (symmetric transfer), so the engine needs
# WebAssembly's tail calls (Chromium 112 and later, Firefox 121, Safari 18.2).
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

include(cmake/layers.cmake)
vm_libraries_from_layers(${CMAKE_SOURCE_DIR}/cmake/layers.txt)
target_link_libraries(vm_core PUBLIC nlohmann_json::nlohmann_json)
target_link_libraries(vm_platform
  PRIVATE SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static SDL2_mixer::SDL2_mixer-static)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/words/VellumarkFinder.cpp PROPERTIES COMPILE_OPTIONS -O3)
# The packed assets sit at /assets in the page's file system.
target_compile_definitions(vm_core PUBLIC VELLUMARK_ASSETS_DIR="/assets" VELLUMARK_BUILT_ASSETS_DIR="/assets")

# Debian's emscripten runs its JS optimiser on Debian's acorn, which a Node.js from elsewhere does
# not look for by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(web ${CMAKE_SOURCE_DIR}/web)
set(out ${CMAKE_BINARY_DIR}/site)
# The probe lets the browser tests see where things are on the screen (it reads, never changes).
add_executable(vellumark ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/WebProbe.cpp)
target_link_libraries(vellumark PRIVATE vm_scenes)
set_target_properties(vellumark PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})

# What the game reads at run time: the committed assets but the word sources, the generated word
# files (made by the native tools), and the two fonts (from Debian's font packages, as the desktop finds them).
set(packed)
foreach(dir art cards layout menus sounds)
  list(APPEND packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/${dir}@/assets/${dir}")
endforeach()
# The generated folder whole, so a new generated file needs no edit here.
foreach(file words.random.index wordsMed.random.index wordsEasy.random.index words/dict.txt)
  if(NOT EXISTS ${VELLUMARK_NATIVE_ASSETS}/${file})
    message(FATAL_ERROR "${VELLUMARK_NATIVE_ASSETS}/${file} is missing: build the native word assets first (scripts/build build)")
  endif()
endforeach()
list(APPEND packed "SHELL:--preload-file ${VELLUMARK_NATIVE_ASSETS}@/assets")
list(APPEND packed
  "SHELL:--preload-file /usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf@/assets/fonts/EBGaramond12-Regular.otf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf")

target_link_options(vellumark PRIVATE
  -O2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=5242880
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  # What SDL's browser audio calls: sound starts on the first touch or key, as browsers require.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.txt
  "SHELL:--pre-js ${web}/pre.js" "SHELL:--exclude-file *.md" ${packed})
# A changed asset packs the data again.
file(GLOB_RECURSE packed_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/* ${CMAKE_SOURCE_DIR}/assets/cards/*
     ${CMAKE_SOURCE_DIR}/assets/layout/* ${CMAKE_SOURCE_DIR}/assets/menus/* ${CMAKE_SOURCE_DIR}/assets/sounds/*
     ${VELLUMARK_NATIVE_ASSETS}/*)
set_property(TARGET vellumark APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/library-functions.txt ${packed_files})

# The page around it: the game's own HTML, manifest, icons and the service worker that keeps the
# build for offline play (its cache name follows the build's contents).
add_custom_target(vellumark_web ALL
  COMMAND ${CMAKE_COMMAND} -DWEB=${web} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS vellumark ${web}/index.html ${web}/sw.js ${web}/manifest.webmanifest
  COMMENT "Laying out the web build in ${out}"
  VERBATIM)

# The computer-turn benchmark as WebAssembly, for Node.js, to set beside the native bench_ai:
#   cmake --build build-web --target bench_ai_web && node build-web/bench_ai_web.js
add_executable(bench_ai_web EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/ai/AITurnBench.cpp
  ${CMAKE_SOURCE_DIR}/tools/vellumark-sim/SimGame.cpp)
target_include_directories(bench_ai_web PRIVATE ${CMAKE_SOURCE_DIR}/tools/vellumark-sim)
target_link_libraries(bench_ai_web PRIVATE vm_scenes)
set_target_properties(bench_ai_web PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(bench_ai_web PRIVATE -O2 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 -sENVIRONMENT=node
  "SHELL:--embed-file ${VELLUMARK_NATIVE_ASSETS}@/assets"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/cards@/assets/cards"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/layout@/assets/layout"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets/art/icons.json@/assets/art/icons.json")
