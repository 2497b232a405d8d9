# The lines of a source as a CMake list, one element per line, for the
# source checks run by the tests. What would upset a list (its separator, an
# escape, brackets, which group elements) becomes harmless first: the checks
# look only at calls and comments, never at those characters.
function(source_lines text out)
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()
