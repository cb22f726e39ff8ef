# Fails unless the newest entry of the changelog CHANGELOG is the one of this release: the
# version VERSION, dated DATE (as the changelog dates it). A release adds its entry on top of
# those of the releases before, which stay.
file(STRINGS ${CHANGELOG} lines)
list(GET lines 0 heading)
if(NOT heading MATCHES "^vantorcl \\(([^)]+)\\) [a-z]+; urgency=[a-z]+$")
    message(FATAL_ERROR "${CHANGELOG}: the first line is no entry's heading: ${heading}")
endif()
set(version ${CMAKE_MATCH_1})
foreach(line IN LISTS lines)
    if(line MATCHES "^ -- .+>  (.+)$")
        set(date ${CMAKE_MATCH_1})
        break()
    endif()
endforeach()
if(NOT version STREQUAL VERSION OR NOT date STREQUAL DATE)
    message(FATAL_ERROR "${CHANGELOG}: the newest entry is of ${version} (${date}), not of this "
                        "release, ${VERSION} (${DATE}): add its entry on top")
endif()
