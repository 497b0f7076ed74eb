# The browser build's system: Emscripten's SDL and its OpenGL emulation on
# WebGL, libjpeg built for WebAssembly (scripts/build-web.sh), and the GL
# stand-ins of glcompat.h put under every engine source.
find_package(JPEG REQUIRED)

set(VORMIX_WEB_PAGE ${CMAKE_CURRENT_LIST_DIR}/page)

add_library(vormix_web_system INTERFACE)
target_compile_options(vormix_web_system INTERFACE -sUSE_SDL=1)

# The engine's floors that call GL call it through the platform's stand-ins,
# so in the browser each of them uses the platform.
function(vormix_web_gl_compat)
  foreach(floor ${ARGN})
    target_compile_options(vormix_${floor} PRIVATE "SHELL:-include platform/web/glcompat.h")
    target_link_libraries(vormix_${floor} PUBLIC vormix_platform)
  endforeach()
endfunction()

# The player as the web engine: vormix.js and vormix.wasm with the page, in
# a folder of their own (web/ in the build), from which vormix-export copies
# the engine's files.
function(vormix_web_engine target)
  target_link_options(${target} PRIVATE
    -sUSE_SDL=1 -sLEGACY_GL_EMULATION=1 -sGL_UNSAFE_OPTS=0
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sINVOKE_RUN=0
    -sFORCE_FILESYSTEM=1 -sMODULARIZE=1 -sEXPORT_NAME=createVormix
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    -sMINIFY_HTML=0)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/web)
  file(GLOB page CONFIGURE_DEPENDS ${VORMIX_WEB_PAGE}/*)
  foreach(file ${page})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CMAKE_BINARY_DIR}/web/${name} COPYONLY)
  endforeach()
endfunction()
