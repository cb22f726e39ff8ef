# Run by CPack before it packs a Debian package (CPACK_PRE_BUILD_SCRIPTS). Without
# dpkg-shlibdeps CPack would make the package all the same, with no Depends: at all, and a
# package that names none of the Qt libraries it needs cannot start where they are missing;
# without file it cannot tell the programs from the data. So either missing ends the run,
# naming the Debian package that brings it. They are looked for in PATH alone, where
# dpkg-shlibdeps too looks for the programs it calls.
foreach(tool_and_package IN ITEMS "dpkg-shlibdeps|dpkg-dev" "file|file")
    string(REPLACE "|" ";" tool_and_package "${tool_and_package}")
    list(GET tool_and_package 0 tool)
    list(GET tool_and_package 1 package)
    find_program(found_${tool} ${tool} NO_CACHE NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH
        NO_CMAKE_SYSTEM_PATH)
    if(NOT found_${tool})
        message(FATAL_ERROR "${tool} is not installed, and without it the package would name "
            "no dependencies: install the Debian package ${package} (scripts/install-deps.sh "
            "package installs it)")
    endif()
endforeach()
