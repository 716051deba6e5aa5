# Writes English.lng from the tool's own built-in texts, so the shipped file can
# never drift from them. Runs the CLI on an empty scratch folder: a settings file
# in the tool's folder might name another language.
#   cmake -DCLI=... -DSCRATCH=... -DOUT=... -P write_english.cmake
foreach(var CLI SCRATCH OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "write_english.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
execute_process(
  COMMAND "${CLI}" --root "${SCRATCH}" texts --bom
  OUTPUT_FILE "${OUT}.tmp"
  ERROR_VARIABLE problem
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "cs48213-cli texts failed (${result}): ${problem}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
file(REMOVE_RECURSE "${SCRATCH}")
