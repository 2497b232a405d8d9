cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)

# The sources are UTF-8. A text literal read as Latin-1 (QLatin1String,
# QLatin1StringView, QLatin1Char, QString::fromLatin1, the _L1 suffix) with a
# letter outside ASCII ("está", "não") is two Latin-1 characters for each such
# letter: it never equals, nor is found in, the text it was written to match,
# and what it guards never runs. Such a text is written as UTF-8
# (QStringLiteral, u"..."_s).
# Run by the test tst_textoslatin1: cmake -DROOT=<checkout> -P CheckLatin1Texts.cmake
#
# Every source of the checkout is searched, tests and benchmarks included (a
# check that can never fire is a fault there too). Each such line is listed
# with its file and line; any fails.

# A Latin-1 reading with a literal argument, then the literal's text.
set(latin1_call "(QLatin1String(View)?|QLatin1Char|fromLatin1)[ \t]*\\([ \t]*(\"([^\"\\\\]|\\\\.)*\"|'([^'\\\\]|\\\\.)*')")
set(latin1_suffix "\"([^\"\\\\]|\\\\.)*\"_L1")
# A byte outside printable ASCII (and the tab).
set(not_ascii "[^\t -~]")

checkout_sources("${ROOT}" "" sources)

matching_lines("${ROOT}" "${sources}" "Latin1|_L1" "${latin1_call}|${latin1_suffix}" places lines)

set(faults)
foreach(place line IN ZIP_LISTS places lines)
    set(rest "${line}")
    while(rest MATCHES "${latin1_call}|${latin1_suffix}")
        set(found "${CMAKE_MATCH_0}")
        if(found MATCHES "${not_ascii}")
            string(STRIP "${line}" shown)
            list(APPEND faults "${place}: ${shown}")
            break()
        endif()
        string(FIND "${rest}" "${found}" at)
        string(LENGTH "${found}" length)
        math(EXPR at "${at} + ${length}")
        string(SUBSTRING "${rest}" ${at} -1 rest)
    endwhile()
endforeach()

report_faults("Latin-1 texts" "${faults}" "${sources}"
              "A text outside ASCII read as Latin-1 from a UTF-8 source (write it as QStringLiteral or "
              "u\"...\"_s)")
