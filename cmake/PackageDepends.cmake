# Run by CPack after it has made a Debian package (CPACK_POST_BUILD_SCRIPTS): a package whose
# Depends: came out empty, as when dpkg-shlibdeps found none of the libraries the programs
# link, is removed again and the run fails, so that no package without its dependencies is
# ever left to install.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND dpkg-deb --field "${package}" Depends
        OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    if(depends STREQUAL "")
        file(REMOVE "${package}")
        message(FATAL_ERROR "dpkg-shlibdeps found no library that the programs depend on, "
            "so ${package} would have no Depends: it is removed")
    endif()
endforeach()
