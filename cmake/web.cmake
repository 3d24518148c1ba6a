# The web build (Emscripten, WebGL2): the libraries come from the prefix that
# scripts/web-deps builds from Debian's sources (AA_WEB_DEPS), never from
# Emscripten's ports, and never from the host's /usr.
set(AA_WEB_DEPS "$ENV{AA_WEB_DEPS}" CACHE PATH "Prefix of the web build's libraries (scripts/web-deps prints it)")
if(NOT AA_WEB_DEPS OR NOT EXISTS "${AA_WEB_DEPS}/done")
  message(FATAL_ERROR "AA_WEB_DEPS must name the prefix built by scripts/web-deps (got \"${AA_WEB_DEPS}\")")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${AA_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${AA_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${AA_WEB_DEPS}")

# The browser's WebGL2 is the GLES 3 library; emcc links it by itself.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)

# Exceptions are caught (a broken content file is reported, not fatal), so
# they are on in every object and at the link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# This libc++ lacks floating-point from_chars/to_chars and names the
# coroutine types std::experimental (engine/core/coroutine.h covers those).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/charconv_fp.h>"
                    $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# Some modules name a library bare (engine/text: stb), as on the desktop.
link_directories("${AA_WEB_DEPS}/lib")

# SDL2's browser audio calls page helpers that emcc links only when asked (its
# own SDL2 port asks the same way). Their names start with "$", so the list
# comes from a file rather than through the shell.
add_link_options("-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl_library_funcs.json")
