# The sources (.cpp and .h) of the checkout at `root`, by their paths
# relative to it, but those of the build and hidden folders and those whose
# path matches `skipped` (a regular expression; empty skips nothing more).
# None found is a failure: the check would pass having read nothing.
function(checkout_sources root skipped out)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*.cpp" "${root}/*.h")
    list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.[^/]*)/")
    if(skipped)
        list(FILTER sources EXCLUDE REGEX "${skipped}")
    endif()
    if(NOT sources)
        message(FATAL_ERROR "No source found under ${root}")
    endif()
    set(${out} "${sources}" PARENT_SCOPE)
endfunction()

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
