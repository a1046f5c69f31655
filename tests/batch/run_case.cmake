# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs vektrano-batch on one input file and compares standard output, the exit code and, if
# given, a text that standard error must contain.
# With STDIN the table comes through standard input, named '-'.
if(STDIN)
  execute_process(
    COMMAND ${TOOL} --separator ${SEPARATOR} -
    INPUT_FILE ${INPUT} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
else()
  execute_process(
    COMMAND ${TOOL} --separator ${SEPARATOR} ${INPUT}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${out}")
endif()
if(NOT rc EQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT_CODE}; stderr: ${err}")
endif()
if(DEFINED STDERR_HAS)
  string(FIND "${err}" "${STDERR_HAS}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "stderr lacks '${STDERR_HAS}': ${err}")
  endif()
endif()
