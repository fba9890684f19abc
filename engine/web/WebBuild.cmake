# The browser build (WebAssembly + WebGL 2), configured by emcmake. The libraries
# come from tools/web-deps (Debian's sources built with emscripten) in
# BALLPUSHER_WEB_DEPS; the resources from a native build's build/resources.
set(BALLPUSHER_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Libraries built by tools/web-deps")
set(BALLPUSHER_WEB_RESOURCES "${PROJECT_SOURCE_DIR}/build/resources" CACHE PATH "Resources made by the native build")
# What the page downloads: the resources with Ogg sounds and the cut-down font, made
# by tools/web-assets from the native build's (which tools/web runs first).
set(BALLPUSHER_WEB_PAGE "${PROJECT_SOURCE_DIR}/build-web/page" CACHE PATH "The page's resources and font")
set(DEPS ${BALLPUSHER_WEB_DEPS})

add_library(web_deps INTERFACE)
target_include_directories(web_deps SYSTEM INTERFACE ${DEPS}/include ${DEPS}/include/bullet ${DEPS}/include/freetype2)
target_link_libraries(web_deps INTERFACE
  ${DEPS}/lib/libBulletDynamics.a ${DEPS}/lib/libBulletCollision.a ${DEPS}/lib/libLinearMath.a
  ${DEPS}/lib/libfreetype.a ${DEPS}/lib/libpng16.a ${DEPS}/lib/libz.a
  ${DEPS}/lib/libsqlite3.a ${DEPS}/lib/libsodium.a ${DEPS}/lib/libstb_vorbis.a)

# Compiling: exceptions are caught (the data readers throw on bad files).
set(WEB_COMPILE -fexceptions)
set(WEB_LINK -fexceptions -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576
    -sEXIT_RUNTIME=0)

# The same engine and game sources as the desktop, less what only a desktop has:
# SDL's window and loop, fontconfig, libcurl.
file(GLOB WEB_ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp engine/physics/*.cpp engine/scene/*.cpp
     engine/components/*.cpp engine/gfx/*.cpp engine/ui/*.cpp engine/audio/*.cpp)
list(REMOVE_ITEM WEB_ENGINE_SOURCES ${PROJECT_SOURCE_DIR}/engine/gfx/FontFaceLookup.cpp)
file(GLOB WEB_WINDOW_SOURCES CONFIGURE_DEPENDS engine/window/*.cpp)
list(REMOVE_ITEM WEB_WINDOW_SOURCES ${PROJECT_SOURCE_DIR}/engine/window/GameLoop.cpp
     ${PROJECT_SOURCE_DIR}/engine/window/GameWindow.cpp)
file(GLOB WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS engine/web/*.cpp)
add_library(engine_web STATIC ${WEB_ENGINE_SOURCES} ${WEB_WINDOW_SOURCES} ${WEB_PLATFORM_SOURCES})
ballpusher_target(engine_web)
target_compile_options(engine_web PRIVATE ${WEB_COMPILE})
target_compile_definitions(engine_web PUBLIC GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
target_compile_definitions(engine_web PRIVATE BALLPUSHER_VORBIS)  # the page's sounds are Ogg Vorbis
# Where the node runner finds the files (the page sets its own, in its packed data).
target_compile_definitions(engine_web PRIVATE BALLPUSHER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  BALLPUSHER_RESOURCE_DIR="${BALLPUSHER_WEB_RESOURCES}")
target_link_libraries(engine_web PUBLIC web_deps)

set(GAME_DIRS core playfield presentation data overlays ranking services menus)
set(WEB_GAME_SOURCES)
foreach(dir ${GAME_DIRS})
  file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(APPEND WEB_GAME_SOURCES ${dir_sources})
endforeach()
list(REMOVE_ITEM WEB_GAME_SOURCES ${PROJECT_SOURCE_DIR}/ranking/HttpClient.cpp)
# The same folders and files as the desktop list names (keep the two alike).
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/runner/*.cpp app/referee/*.cpp app/harness/*.cpp app/pictures/*.cpp
     app/demo/*.cpp)
add_library(game_web STATIC ${WEB_GAME_SOURCES} ${WEB_APP_SOURCES} app/GameRegistry.cpp app/SaveFolder.cpp)
ballpusher_target(game_web)
target_compile_options(game_web PRIVATE ${WEB_COMPILE})
target_link_libraries(game_web PUBLIC engine_web)

# The page's files: resources, scenes and the font, packed into ballpusher.data.
set(WEB_PACKAGE_ARGS
  "SHELL:--preload-file ${BALLPUSHER_WEB_PAGE}/resources@/resources"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/scenes@/scenes"
  "SHELL:--preload-file ${BALLPUSHER_WEB_PAGE}/ipag.ttf@/fonts/ipag.ttf"
  "SHELL:--exclude-file .copied" "SHELL:--exclude-file .generated")

add_executable(ballpusher app/ballpusher_web.cpp)
ballpusher_target(ballpusher)
target_compile_options(ballpusher PRIVATE ${WEB_COMPILE})
target_link_libraries(ballpusher PRIVATE game_web)
set_target_properties(ballpusher PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(ballpusher PRIVATE ${WEB_LINK} -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0 -lopenal -lidbfs.js -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=[_main,_ballpusher_status,_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString,stringToUTF8,lengthBytesUTF8]"
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/engine/web/shell.html"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/engine/web/pre.js"
  ${WEB_PACKAGE_ARGS})
set_property(TARGET ballpusher APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/engine/web/shell.html ${PROJECT_SOURCE_DIR}/engine/web/pre.js ${BALLPUSHER_WEB_PAGE}/.stamp)
# The site's ranking server, beside the page: none (the embedded store) until the
# site's own settings replace it; a rebuild keeps them.
if(NOT EXISTS ${PROJECT_BINARY_DIR}/backend.json)
  file(WRITE ${PROJECT_BINARY_DIR}/backend.json "{}\n")
endif()

# The headless runner for node, reading the real file system: the same scenes as the
# native runner, for speed figures side by side.
add_executable(ballpusher-sim app/ballpusher_sim.cpp)
ballpusher_target(ballpusher-sim)
target_compile_options(ballpusher-sim PRIVATE ${WEB_COMPILE})
target_link_libraries(ballpusher-sim PRIVATE game_web)
set_target_properties(ballpusher-sim PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(ballpusher-sim PRIVATE -fexceptions -sFETCH=1 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

# The ranking's tests on the browser build's code, run by node on the real file
# system: the embedded store (SQLite and libsodium built for the page) and the
# client's one-thread form keep the desktop's behaviour.
if(EXISTS ${DEPS}/lib/libgtest.a)
  file(GLOB WEB_RANKING_TESTS CONFIGURE_DEPENDS tests/ranking/*.cpp)
  add_executable(ranking_tests ${WEB_RANKING_TESTS})
  ballpusher_target(ranking_tests)
  target_compile_options(ranking_tests PRIVATE ${WEB_COMPILE})
  target_compile_definitions(ranking_tests PRIVATE BALLPUSHER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(ranking_tests PRIVATE game_web ${DEPS}/lib/libgmock.a ${DEPS}/lib/libgtest_main.a
                        ${DEPS}/lib/libgtest.a)
  set_target_properties(ranking_tests PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_options(ranking_tests PRIVATE -fexceptions -sFETCH=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=1048576 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endif()
