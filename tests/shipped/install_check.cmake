# cmake -DBUILD_DIR=... -DWORK_DIR=... -P install_check.cmake
#
# Installs the build into WORK_DIR/prefix and checks that every file lands
# where desktops, man and bash-completion look for it, and that the installed
# command line runs from there.
set(prefix ${WORK_DIR}/prefix)
set(root ${WORK_DIR}/root)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${root})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(expected
    bin/cs48213
    bin/cs48213-cli
    lib/cs48213/modules/cs48213-report.so
    share/applications/cs48213.desktop
    share/icons/hicolor/scalable/apps/cs48213.svg
    share/man/man1/cs48213.1.gz
    share/man/man1/cs48213-cli.1.gz
    share/doc/cs48213/copyright
    share/doc/cs48213/changelog.gz
    share/bash-completion/completions/cs48213-cli)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/cs48213.png)
endforeach()
foreach(language English Italiano Deutsch Français Español)
  list(APPEND expected share/cs48213/LANGUAGE/${language}.lng share/cs48213/LANGUAGE/${language}.bmp)
endforeach()
list(APPEND expected share/cs48213/LANGUAGE/DefaultFlag.bmp)

set(missing)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file} OR IS_DIRECTORY ${prefix}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
foreach(program cs48213 cs48213-cli)
  execute_process(COMMAND test -x ${prefix}/bin/${program} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "bin/${program} is not executable")
  endif()
endforeach()

# Nothing of the build's own working files comes along.
file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed files differ from the list:\n  ${installed}\nexpected:\n  ${expected}")
endif()

file(READ ${prefix}/share/applications/cs48213.desktop desktop)
foreach(key "Exec=cs48213" "Icon=cs48213" "Type=Application")
  string(FIND "${desktop}" "\n${key}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "cs48213.desktop lacks the line ${key}")
  endif()
endforeach()

execute_process(COMMAND ${prefix}/bin/cs48213-cli --root ${root} texts
                RESULT_VARIABLE result OUTPUT_VARIABLE texts ERROR_VARIABLE problem)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed cs48213-cli texts failed (${result}): ${problem}")
endif()
string(REGEX MATCHALL "\nSTR[0-9]+ = " lines "\n${texts}")
list(LENGTH lines count)
if(NOT count EQUAL 1200)
  message(FATAL_ERROR "the installed cs48213-cli texts printed ${count} entries, not 1200")
endif()

# The installed command line finds the report's drawing module in lib/cs48213/modules.
execute_process(COMMAND ${prefix}/bin/cs48213-cli --root ${root} new Plant
                RESULT_VARIABLE result ERROR_VARIABLE problem)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed cs48213-cli new failed (${result}): ${problem}")
endif()
execute_process(COMMAND ${prefix}/bin/cs48213-cli --root ${root} report Plant --output ${root}/report.pdf
                RESULT_VARIABLE result ERROR_VARIABLE problem)
set(head "")
if(EXISTS ${root}/report.pdf)
  file(READ ${root}/report.pdf head LIMIT 16)
endif()
string(FIND "${head}" "%PDF-" at)
if(NOT result EQUAL 0 OR NOT at EQUAL 0)
  message(FATAL_ERROR "the installed cs48213-cli report failed (${result}): ${problem}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
