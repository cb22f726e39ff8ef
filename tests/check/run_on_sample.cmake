# Runs the checker in the sample directory, as a list maker runs it in a program directory
# (no arguments: the current directory), and compares what it prints with EXPECTED. The
# sample shows those findings on purpose (README says why); without them it is clean.
# EMULATOR, when given, runs the checker (Wine for the Windows build).
execute_process(COMMAND ${EMULATOR} ${CHECKER}
    WORKING_DIRECTORY ${SAMPLE}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
# Run on Windows (WINDOWS true), the headings that Windows' own profile reader reads otherwise
# name the viewer and that reader, both being there, where elsewhere they say "here" and
# "on Windows".
if(WINDOWS)
    string(REGEX REPLACE " here but (\"[^\"]*\") on Windows, "
        " in the viewer but \\1 in Windows' own profile reader, " expected "${expected}")
endif()
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1; stderr: ${err}")
endif()
# Standard output is text: on Windows its lines end with CR LF.
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT out STREQUAL expected)
    message(FATAL_ERROR "the report differs from ${EXPECTED}:\n${out}")
endif()

execute_process(COMMAND ${EMULATOR} ${CHECKER} ${SAMPLE}
    --ignore=section-collision,missing-section,read-differently-on-windows
    OUTPUT_VARIABLE out
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "exit status ${status} with the sample's findings ignored:\n${out}")
endif()

# The same from directories whose paths are not ASCII, named on the command line: on Windows
# the name must come through whole, though the ANSI code page holds few of these letters.
foreach(place "Spiele/Überprüfung" "ゲーム/一覧")
    set(copy "${WORK}/${place}")
    file(REMOVE_RECURSE "${WORK}")
    file(MAKE_DIRECTORY "${copy}")
    file(GLOB sample_files "${SAMPLE}/*")
    file(COPY ${sample_files} DESTINATION "${copy}")
    execute_process(COMMAND ${EMULATOR} ${CHECKER} "${copy}"
        --ignore=section-collision,missing-section,read-differently-on-windows
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        RESULT_VARIABLE status)
    file(REMOVE_RECURSE "${WORK}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "exit status ${status} in ${copy}:\n${out}${err}")
    endif()
endforeach()
