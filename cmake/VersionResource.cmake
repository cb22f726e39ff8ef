# Windows only: the executable's version resource and icon (src/app/vantorcl.rc.in, filled in
# from cmake/AppIdentity.cmake), compiled by the resource compiler into an object library the
# viewer links. The Windows core build compiles it too, so CI sees the resource compile
# (x86_64-w64-mingw32-windres) though the viewer itself is not built there.
set(VANTORCL_ICO "${PROJECT_SOURCE_DIR}/src/ui/runtime/pictures/vantorcl.ico")
configure_file(${PROJECT_SOURCE_DIR}/src/app/vantorcl.rc.in
               ${PROJECT_BINARY_DIR}/version_resource/vantorcl.rc @ONLY)
add_library(vantorcl_version_resource OBJECT
    ${PROJECT_BINARY_DIR}/version_resource/vantorcl.rc)
