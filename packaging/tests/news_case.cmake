# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs packaging/news.cmake on one NEWS file. With EXPECTED (a file name stem) it must succeed
# and write <stem>.changelog and <stem>.releases byte for byte; with ERROR_HAS it must fail with
# that text in its message.
set(out "${WORK_DIR}/${CASE}")
file(REMOVE_RECURSE "${out}")
file(MAKE_DIRECTORY "${out}")
set(version_arg "")
if(DEFINED EXPECT_VERSION)
  set(version_arg "-DEXPECT_VERSION=${EXPECT_VERSION}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -DNEWS=${NEWS} -DOUT_DIR=${out}
          "-DMAINTAINER=A Packager <packager@example.org>" ${version_arg} -P ${SCRIPT}
  RESULT_VARIABLE status
  ERROR_VARIABLE messages)

if(DEFINED ERROR_HAS)
  if(status EQUAL 0)
    message(FATAL_ERROR "accepted ${NEWS}, wanted an error saying '${ERROR_HAS}'")
  endif()
  # CMake wraps its messages: compare with runs of blanks and line breaks made one blank.
  string(REGEX REPLACE "[ \n]+" " " flat "${messages}")
  string(REGEX REPLACE "[ \n]+" " " wanted "${ERROR_HAS}")
  string(FIND "${flat}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the error does not say '${ERROR_HAS}':\n${messages}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "rejected ${NEWS}:\n${messages}")
endif()
foreach(kind changelog releases)
  set(got "${out}/${kind}")
  if(kind STREQUAL releases)
    set(got "${out}/releases.xml")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${got}" "${EXPECTED}.${kind}"
                  RESULT_VARIABLE differs)
  if(differs)
    file(READ "${got}" text)
    message(FATAL_ERROR "${kind} differs from ${EXPECTED}.${kind}; written:\n${text}")
  endif()
endforeach()
