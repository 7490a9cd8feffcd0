# Runs qbeval with fixed arguments and compares its standard output with the expected lines. The arguments are
# written out in each call: a "]" in a CMake list would join list elements.
set(syntax "failure: Closing bracket ] at column 3 doesn't match the most recent opening bracket ( at column 1.\n")

function(compare what rc out expected)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "qbeval ${what}: exit code ${rc}")
  endif()
  if(NOT out STREQUAL expected)
    message(FATAL_ERROR "qbeval ${what}:\nexpected:\n${expected}\ngot:\n${out}")
  endif()
endfunction()

execute_process(COMMAND ${QBEVAL} --banner 1 OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 30)
compare("--banner 1" "${rc}" "${out}" "Quorbex kernel 3.1.0\n1\n")

# A queued syntax error is reported and leaves "ans" alone.
execute_process(COMMAND ${QBEVAL} --async "(1]" 1 OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 30)
compare("--async (1] 1" "${rc}" "${out}" "${syntax}1\n")
execute_process(COMMAND ${QBEVAL} --async 5 "(1]" ans OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 30)
compare("--async 5 (1] ans" "${rc}" "${out}" "5\n${syntax}5\n")

# Without arguments each line of standard input is one command; a failure is one line.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qbeval_input.txt "2\nnosuchname\nans\n")
execute_process(COMMAND ${QBEVAL} INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/qbeval_input.txt OUTPUT_VARIABLE out
                RESULT_VARIABLE rc TIMEOUT 30)
compare("(standard input)" "${rc}" "${out}" "2\nfailure: Unknown identifier \"nosuchname\".\n2\n")

# Lines run on the worker by default, where floating-point faults fail and no value is made; exact integers keep
# their own message. --sync runs on the calling thread in GUI mode.
execute_process(COMMAND ${QBEVAL} 1.5/0 10^5000 0.0/0.0 1/0 "try(1.5/0, 7)" ans OUTPUT_VARIABLE out
                RESULT_VARIABLE rc TIMEOUT 30)
compare("floating-point faults" "${rc}" "${out}" "failure: Floating point division by zero
failure: Floating point overflow
failure: Invalid floating point operation
failure: Division by zero
7
7
")
execute_process(COMMAND ${QBEVAL} --sync 1.5/0 OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 30)
compare("--sync 1.5/0" "${rc}" "${out}" "∞\n")

# The recording front end: mode words and named targets printed, a diagram's reference back; other commands left.
execute_process(COMMAND ${QBEVAL} --fe=record "diagram(\"@popup\")" "class(diagram(\"A\"))" "MessageBox(\"x\")"
                OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 30)
compare("--fe=record" "${rc}" "${out}" "fe|mode popup\n\nfe|select diagram A\nreference\nfe|9\nfailure: \n")

# --abort-after asks the kernel to abort a line that runs too long.
execute_process(COMMAND ${QBEVAL} --abort-after 200 "wait(30)" 2 OUTPUT_VARIABLE out RESULT_VARIABLE rc TIMEOUT 30)
compare("--abort-after 200" "${rc}" "${out}" "failure: Evaluation aborted on request.\n2\n")
