# giflib for the browser build, compiled from Debian's source of the
# version the desktop build links (scripts/web.sh fetches it).
set(LOOM_GIFLIB_SOURCE "" CACHE PATH "giflib's unpacked source")
if(NOT EXISTS "${LOOM_GIFLIB_SOURCE}/gif_lib.h")
  message(FATAL_ERROR "no giflib source at '${LOOM_GIFLIB_SOURCE}' (set LOOM_GIFLIB_SOURCE; scripts/web.sh fetches it)")
endif()
add_library(loom_giflib STATIC
  ${LOOM_GIFLIB_SOURCE}/dgif_lib.c ${LOOM_GIFLIB_SOURCE}/egif_lib.c
  ${LOOM_GIFLIB_SOURCE}/gifalloc.c ${LOOM_GIFLIB_SOURCE}/gif_err.c
  ${LOOM_GIFLIB_SOURCE}/gif_font.c ${LOOM_GIFLIB_SOURCE}/gif_hash.c
  ${LOOM_GIFLIB_SOURCE}/openbsd-reallocarray.c ${LOOM_GIFLIB_SOURCE}/quantize.c)
target_include_directories(loom_giflib SYSTEM PUBLIC ${LOOM_GIFLIB_SOURCE})
target_compile_options(loom_giflib PRIVATE -w)
add_library(GIF::GIF ALIAS loom_giflib)
