# Renders the manual page PAGE as `man -l` shows it and fails on any warning of man or groff,
# or on a page without its NAME, SYNOPSIS and DESCRIPTION, or without one of the further
# HEADINGS (a list) it is to have.
set(ENV{MANWIDTH} 80)
execute_process(COMMAND man --warnings -E UTF-8 -l ${PAGE}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE}: status ${status}\n${err}")
endif()
foreach(heading NAME SYNOPSIS DESCRIPTION ${HEADINGS})
    if(NOT out MATCHES "\n${heading}\n")
        message(FATAL_ERROR "man -l ${PAGE} shows no ${heading}:\n${out}")
    endif()
endforeach()
