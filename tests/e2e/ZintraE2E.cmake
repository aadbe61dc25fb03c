# Registers end-to-end tests. They run under an interpreter that can import python3-xlib:
# Debian's /usr/bin/python3, since a python3 found first on PATH (pyenv, a virtual environment)
# does not see Debian's Python packages. -DZINTRA_E2E_PYTHON=... names another one.
include_guard(GLOBAL)

find_program(ZINTRA_E2E_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH
             DOC "Python 3 interpreter for the end-to-end tests (needs python3-xlib)")
if(NOT ZINTRA_E2E_PYTHON)
  message(FATAL_ERROR "The end-to-end tests need /usr/bin/python3 (Debian's python3 and "
                      "python3-xlib: run scripts/install-deps), or -DZINTRA_E2E_PYTHON=<python3 "
                      "that can import Xlib>.")
endif()
execute_process(COMMAND ${ZINTRA_E2E_PYTHON} -c "import Xlib.display, Xlib.ext.xtest"
                RESULT_VARIABLE zintra_e2e_xlib_status ERROR_VARIABLE zintra_e2e_xlib_error)
if(NOT zintra_e2e_xlib_status EQUAL 0)
  message(FATAL_ERROR "The end-to-end tests need python3-xlib, but ${ZINTRA_E2E_PYTHON} "
                      "cannot import Xlib (run scripts/install-deps, or set ZINTRA_E2E_PYTHON to "
                      "a python3 that can):\n${zintra_e2e_xlib_error}")
endif()

# CTest's timeout of one end-to-end test file unless it names its own. The harness reads it
# (ZINTRA_E2E_TEST_SECONDS): its waits for the programs give up shortly before it, with a
# message that names what they waited for.
set(ZINTRA_E2E_TIMEOUT 300)

# zintra_add_e2e_test(NAME script [LABELS label...] [TIMEOUT seconds] ENVIRONMENT VAR=value...):
# one CTest test, label e2e unless given others, with the harness on PYTHONPATH.
function(zintra_add_e2e_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "TIMEOUT" "LABELS;ENVIRONMENT")
  if(NOT arg_LABELS)
    set(arg_LABELS e2e)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${ZINTRA_E2E_TIMEOUT})
  endif()
  if(NOT EXISTS ${script})
    message(FATAL_ERROR "End-to-end test ${name}: no file ${script}")
  endif()
  add_test(NAME ${name} COMMAND ${ZINTRA_E2E_PYTHON} ${script}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT}
    ENVIRONMENT "${arg_ENVIRONMENT};PYTHONPATH=${PROJECT_SOURCE_DIR}/tests/e2e;PYTHONDONTWRITEBYTECODE=1;ZINTRA_E2E_TEST_SECONDS=${arg_TIMEOUT}")
endfunction()
