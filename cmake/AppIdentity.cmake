# The application's identity, fixed for the build and set here alone: the windows take it
# from the generated ui/runtime/app_identity.h, the executable's version resource and the
# desktop metadata from the same variables. The version numbers are those of project().
set(VANTORCL_APP_TITLE "VantorCL")
# The reverse-DNS id of the desktop entry, the AppStream metadata and the icon, in lower case
# as AppStream asks.
set(VANTORCL_DESKTOP_ID "org.vantorcl.vantorcl")
# Who answers for the Debian package, and the day this version was released (its changelog
# entry, the AppStream release).
set(VANTORCL_MAINTAINER "VantorCL developers <developers@vantorcl.org>")
set(VANTORCL_RELEASE_DATE "2026-12-22")
set(VANTORCL_FILE_DESCRIPTION "Vantor Compatibility List")
set(VANTORCL_PRODUCT_NAME "VantorCL Public Version")
set(VANTORCL_INTERNAL_NAME "vantorcl")

# The version as it is shown: 1.1.0.54 reads 1.01.0054 (minor in two digits, revision in four).
function(vantorcl_pad_left value width out)
    string(REPEAT "0" ${width} zeros)
    string(CONCAT padded "${zeros}" "${value}")
    string(LENGTH "${padded}" length)
    math(EXPR start "${length} - ${width}")
    string(SUBSTRING "${padded}" ${start} ${width} padded)
    set(${out} "${padded}" PARENT_SCOPE)
endfunction()
vantorcl_pad_left(${PROJECT_VERSION_MINOR} 2 _minor)
vantorcl_pad_left(${PROJECT_VERSION_TWEAK} 4 _revision)
set(VANTORCL_DISPLAYED_VERSION "${PROJECT_VERSION_MAJOR}.${_minor}.${_revision}")
unset(_minor)
unset(_revision)
