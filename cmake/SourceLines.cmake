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

# Of the sources (paths relative to `root`) whose text matches `mentions`, the
# lines, as source_lines gives them, that match `pattern`: each line's place
# ("<source>:<number>") in `places_out` and the line in `lines_out`, in step,
# for a check that holds each against its rule.
function(matching_lines root sources mentions pattern places_out lines_out)
    set(places)
    set(found)
    foreach(source IN LISTS sources)
        file(READ "${root}/${source}" text)
        if(NOT text MATCHES "${mentions}")
            continue()
        endif()
        source_lines("${text}" lines)
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(line MATCHES "${pattern}")
                list(APPEND places "${source}:${number}")
                list(APPEND found "${line}")
            endif()
        endforeach()
    endforeach()
    set(${places_out} "${places}" PARENT_SCOPE)
    set(${lines_out} "${found}" PARENT_SCOPE)
endfunction()

# The end of a check: with faults, a failure saying the message (the rest of
# the arguments, joined) and listing them one a line; without, how many
# sources the check named `what` searched.
function(report_faults what faults sources)
    if(faults)
        list(JOIN faults "\n" text)
        # Each argument whole: a message may hold a semicolon.
        set(said)
        math(EXPR last "${ARGC} - 1")
        foreach(i RANGE 3 ${last})
            string(APPEND said "${ARGV${i}}")
        endforeach()
        message(FATAL_ERROR "${said}:\n${text}")
    endif()
    list(LENGTH sources searched)
    message(STATUS "${what}: ${searched} sources searched")
endfunction()
