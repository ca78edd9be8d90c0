# Release builds are hardened as Debian builds its packages: position-
# independent executables, fortified libc calls, stack protector, and a
# read-only relocation table bound at start. Included before any target.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(
  "$<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2>"
  "$<$<CONFIG:Release>:-fstack-protector-strong>")
add_link_options("$<$<CONFIG:Release>:LINKER:-z,relro>" "$<$<CONFIG:Release>:LINKER:-z,now>")
