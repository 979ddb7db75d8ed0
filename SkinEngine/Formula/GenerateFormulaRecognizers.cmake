# Runs the antlr3 tool over the formula grammar (cmake -P, with ANTLR3_TOOL, GRAMMAR, LIB_DIR and
# OUTPUT_DIR set). The tool's string templates print many harmless "template error" warnings; they
# are shown only when the generation fails, so that a real grammar error is not lost among them.
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
execute_process(
    COMMAND "${ANTLR3_TOOL}" -lib "${LIB_DIR}" -fo "${OUTPUT_DIR}" "${GRAMMAR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
string(REGEX MATCH "(^|\n)error\\([0-9]+\\)" grammar_error "${output}")
if(NOT result EQUAL 0 OR grammar_error)
    message(FATAL_ERROR "antlr3 failed on ${GRAMMAR}:\n${output}")
endif()
