# Run by CPack before it packs (CPACK_PRE_BUILD_SCRIPTS): strips every ELF file in the
# package's tree as Debian's packages are stripped, the symbols and the sections that no
# program reads (.comment, .note) alike. CPACK_VANTORCL_STRIP names the strip program.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS files)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46") # "\x7fELF"
        execute_process(COMMAND "${CPACK_VANTORCL_STRIP}" --remove-section=.comment
                --remove-section=.note "${file}"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
