# cmake -DLICENSE=... -DOUT=... -P write_copyright.cmake
#
# Writes the package's copyright file in Debian's machine-readable form
# (https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/) from
# LICENSE: the holder from its "Copyright (c)" line, the terms as they stand.
# Debian calls the MIT licence of this wording "Expat".
file(STRINGS ${LICENSE} lines ENCODING UTF-8)
set(holder)
set(terms)
set(in_terms FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder ${CMAKE_MATCH_1})
    set(in_terms TRUE)
  elseif(in_terms)
    if(line STREQUAL "")
      if(terms)
        string(APPEND terms " .\n")
      endif()
    else()
      string(APPEND terms " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT holder OR NOT terms)
  message(FATAL_ERROR "${LICENSE} has no \"Copyright (c)\" line followed by the licence's terms")
endif()

set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
string(APPEND text "Upstream-Name: CS48213 Configurator\n")
string(APPEND text "\nFiles: *\n")
string(APPEND text "Copyright: ${holder}\n")
string(APPEND text "License: Expat\n")
string(APPEND text "${terms}")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
