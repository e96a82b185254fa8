# Writes the Debian changelog entry of VERSION from NEWS (the release notes appstreamcli reads):
# the section "Version VERSION", its "Released:" date and its " * " items (with their wrapped
# lines) become one entry. Stops with a message when NEWS has no such section.
#   cmake -DNEWS=FILE -DOUT=FILE -DVERSION=X.Y.Z -DMAINTAINER="Name <mail>" -P Changelog.cmake
file(STRINGS "${NEWS}" lines)
set(inside FALSE)
set(items "")
set(released "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Version (.+)$")
    if(inside)
      break()
    endif()
    if(CMAKE_MATCH_1 STREQUAL VERSION)
      set(inside TRUE)
    endif()
  elseif(inside AND line MATCHES "^Released: ([0-9-]+)$")
    set(released "${CMAKE_MATCH_1}")
  elseif(inside AND line MATCHES "^ \\* (.*)$")
    string(APPEND items "  * ${CMAKE_MATCH_1}\n")
  elseif(inside AND line MATCHES "^   (.*)$")
    string(APPEND items "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT inside OR released STREQUAL "" OR items STREQUAL "")
  message(FATAL_ERROR "${NEWS}: no \"Version ${VERSION}\" section with a \"Released:\" date "
                      "and \" * \" items")
endif()
execute_process(COMMAND date -u -R -d "${released} 12:00" OUTPUT_VARIABLE date
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NEWS}: \"Released: ${released}\" is not a date")
endif()
file(WRITE "${OUT}"
     "herdhaul (${VERSION}) unstable; urgency=medium\n\n${items}\n -- ${MAINTAINER}  ${date}\n")
