cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)

# One reading of a typed date (platform/numbers/datetime.h): what a person
# types as a date, in a field or in a prompt, is read by platform::StrToDate
# or TryStrToDate, which take every short form the date fields take
# ("1/2/2026", "01/02/26", "01/02"), or is a date field's own date()
# (platform::DateEdit). QDate::fromString and QDateTime::fromString read one
# form only and refuse the others a clerk types elsewhere, so outside the
# platform they read only the program's own constants (an ISO date of a
# named constant).
# Run by the test tst_leituradatas: cmake -DROOT=<checkout> -P CheckTypedDates.cmake
#
# Every source of the program is searched (all of the checkout but tests/,
# bench/, platform/ and build folders), so a new reader is checked the day
# it is written. Each such line is listed with its file and line; any fails.

checkout_sources("${ROOT}" "^(tests|bench|platform)/" sources)

matching_lines("${ROOT}" "${sources}" "fromString" "Q(Date|DateTime)::fromString" places lines)

set(faults)
foreach(place line IN ZIP_LISTS places lines)
    if(line MATCHES "^[ \t]*//")
        continue()
    endif()
    if(line MATCHES "Q(Date|DateTime)::fromString[ \t]*[(]([^,)]*)")
        # The text read: a named constant of the program is no typing.
        set(read "${CMAKE_MATCH_2}")
        if(NOT read MATCHES "(^|[^A-Za-z0-9_])k[A-Z][A-Za-z0-9_]*")
            string(STRIP "${line}" shown)
            list(APPEND faults "${place}: ${shown}")
        endif()
    endif()
endforeach()

report_faults("Typed dates" "${faults}" "${sources}"
              "A date read by a routine that takes one form only (read a typed date with "
              "platform::StrToDate or TryStrToDate, or a date field's date())")
