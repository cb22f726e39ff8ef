# The bundled sample data: the three files the viewer reads from its program directory.
set(VANTORCL_SAMPLE_DATA
    ${CMAKE_CURRENT_LIST_DIR}/../sample/romdb.dat
    ${CMAKE_CURRENT_LIST_DIR}/../sample/rominfo.dat
    ${CMAKE_CURRENT_LIST_DIR}/../sample/vantorcl.ini)

# Copies the sample data beside `target`'s executable after every build of it, so that a
# freshly built program opens on a filled list.
function(vantorcl_copy_sample_data target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VANTORCL_SAMPLE_DATA}
            $<TARGET_FILE_DIR:${target}>
        COMMENT "Copying the sample data beside ${target}"
        VERBATIM)
endfunction()
