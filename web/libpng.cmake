# zlib and libpng for the browser build (PNG screenshots and --record
# x.png), compiled from Debian's sources of the versions the desktop build
# links (scripts/web.sh fetches them), so that the PNGs are byte for byte
# the desktop's.
set(LOOM_ZLIB_SOURCE "" CACHE PATH "zlib's unpacked source")
set(LOOM_LIBPNG_SOURCE "" CACHE PATH "libpng's unpacked source")
if(NOT EXISTS "${LOOM_ZLIB_SOURCE}/zlib.h")
  message(FATAL_ERROR "no zlib source at '${LOOM_ZLIB_SOURCE}' (set LOOM_ZLIB_SOURCE; scripts/web.sh fetches it)")
endif()
if(NOT EXISTS "${LOOM_LIBPNG_SOURCE}/png.h")
  message(FATAL_ERROR "no libpng source at '${LOOM_LIBPNG_SOURCE}' (set LOOM_LIBPNG_SOURCE; scripts/web.sh fetches it)")
endif()

# The compression half and what it needs (no gzip files).
set(z ${LOOM_ZLIB_SOURCE})
add_library(loom_zlib STATIC
  ${z}/adler32.c ${z}/compress.c ${z}/crc32.c ${z}/deflate.c ${z}/infback.c ${z}/inffast.c
  ${z}/inflate.c ${z}/inftrees.c ${z}/trees.c ${z}/uncompr.c ${z}/zutil.c)
target_include_directories(loom_zlib SYSTEM PUBLIC ${z})
# For size: a screenshot is one picture, compressed in milliseconds.
target_compile_options(loom_zlib PRIVATE -w -Oz)

# libpng with its default configuration (the prebuilt pnglibconf.h) and no
# processor-specific code; what the writer does not call is left out at link.
set(p ${LOOM_LIBPNG_SOURCE})
set(png_conf ${CMAKE_BINARY_DIR}/libpng-conf)
configure_file(${p}/scripts/pnglibconf.h.prebuilt ${png_conf}/pnglibconf.h COPYONLY)
add_library(loom_libpng STATIC
  ${p}/png.c ${p}/pngerror.c ${p}/pngget.c ${p}/pngmem.c ${p}/pngset.c ${p}/pngtrans.c
  ${p}/pngwio.c ${p}/pngwrite.c ${p}/pngwtran.c ${p}/pngwutil.c)
target_include_directories(loom_libpng SYSTEM PUBLIC ${p} ${png_conf})
target_compile_definitions(loom_libpng PRIVATE PNG_ARM_NEON_OPT=0 PNG_INTEL_SSE_OPT=0
                           PNG_MIPS_MSA_OPT=0 PNG_POWERPC_VSX_OPT=0)
target_compile_options(loom_libpng PRIVATE -w -Oz)
target_link_libraries(loom_libpng PUBLIC loom_zlib)
