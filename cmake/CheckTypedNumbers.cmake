cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)

# One reading of a typed figure (platform/numbers/typednumber.h): a field
# where a person types a number is made a figure field (decimalField,
# app/fieldkit.h) and read through its rule (typedFigure, typedMoney,
# typedFigureError), or is bound to a column whose rule the dataset knows
# (Query::setTypedNumber). tests/screens/tst_numberfields.cpp types into every
# such field of every window; this check finds the readers that would go round
# it: a number read straight from a control's text by any other routine.
# Run by the test tst_leituranumeros: cmake -DROOT=<checkout> -P CheckTypedNumbers.cmake
#
# Every source of the program is searched (all of the checkout but tests/,
# bench/, build folders and the one reading itself), so a new reader is
# checked the day it is written. A line that reads a control's text
# (`text()`) with a number routine, a conversion of its own (`.toDouble()`)
# or a locale's (`QLocale(...).toDouble(text)`) is a fault, unless it or the
# comment block just above its statement says the figure is "not typed" (one the window
# wrote itself into a control no one types into). A local given a control's
# text (`const QString t = edtValor->text().trimmed();`), or given such a
# local, is followed to its function's end: read by a number routine there,
# it is the same fault.
#
# Each such line is listed with its file and line; any fails.

set(marker "not typed")
set(readers "(StrToFloat|TryStrToFloat|Money::parse|Money::tryParse|parseTyped|tryParseTyped|typedNumberText|typedNumberError|readTypedNumber|StripDots|RoundQuantityText)[ \t]*\\([^;]*text[ \t]*\\([ \t]*\\)")
set(converted "text[ \t]*\\([ \t]*\\)[^;]*\\.(toDouble|toFloat)[ \t]*\\(")
# A locale's reading of a text given it: QLocale(...).toDouble(edt->text()).
set(by_locale "\\.(toDouble|toFloat)[ \t]*\\([^;]*text[ \t]*\\([ \t]*\\)")
set(reader_names "(StrToFloat|TryStrToFloat|Money::parse|Money::tryParse|parseTyped|tryParseTyped|typedNumberText|typedNumberError|readTypedNumber|StripDots|RoundQuantityText)")

checkout_sources("${ROOT}" "^(tests|bench|platform/numbers)/" sources)
list(REMOVE_ITEM sources app/fieldkit.cpp app/fieldkit.h)

set(faults)
foreach(source IN LISTS sources)
    file(READ "${ROOT}/${source}" text)
    if(NOT text MATCHES "text[ \t]*\\(")
        continue()
    endif()
    source_lines("${text}" lines)
    set(number 0)
    set(comment_above "")
    set(locals "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # A function's locals end with it.
        if(line MATCHES "^}")
            set(locals "")
        endif()
        if(NOT line MATCHES "^[ \t]*//")
            set(read FALSE)
            if(line MATCHES "${readers}" OR line MATCHES "${converted}" OR line MATCHES "${by_locale}")
                set(read TRUE)
            endif()
            foreach(word IN LISTS locals)
                set(w "(^|[^A-Za-z0-9_.>])${word}([^A-Za-z0-9_(]|$)")
                if(line MATCHES "${reader_names}[ \t]*[(][^;]*${w}"
                   OR line MATCHES "(^|[^A-Za-z0-9_.>])${word}([.][A-Za-z_]+[(][^()]*[)])*[.](toDouble|toFloat)[ \t]*[(]"
                   OR line MATCHES "[.](toDouble|toFloat)[ \t]*([(]|[(][^;]*[^A-Za-z0-9_.>])${word}([^A-Za-z0-9_(]|$)")
                    set(read TRUE)
                endif()
            endforeach()
            if(read)
                string(FIND "${line}${comment_above}" "${marker}" at)
                if(at EQUAL -1)
                    string(STRIP "${line}" shown)
                    list(APPEND faults "${source}:${number}: ${shown}")
                endif()
            endif()
            # A local given a control's text, or a local given one.
            if(line MATCHES "(^|[^A-Za-z0-9_.>])([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[^=]([^;]*)")
                set(given "${CMAKE_MATCH_2}")
                set(value "${CMAKE_MATCH_3}")
                set(from_text FALSE)
                if(value MATCHES "text[ \t]*[(][ \t]*[)]")
                    set(from_text TRUE)
                endif()
                foreach(word IN LISTS locals)
                    if(value MATCHES "(^|[^A-Za-z0-9_.>])${word}([^A-Za-z0-9_(]|$)")
                        set(from_text TRUE)
                    endif()
                endforeach()
                if(from_text AND NOT given IN_LIST locals)
                    list(APPEND locals "${given}")
                endif()
            endif()
        endif()
        # The comment block above a statement holds for all its lines.
        if(line MATCHES "^[ \t]*//")
            string(APPEND comment_above "${line}")
        elseif(line MATCHES "[;{}][ \t]*(//.*)?$")
            set(comment_above "")
        endif()
    endforeach()
endforeach()

report_faults("Typed numbers" "${faults}" "${sources}"
              "A control's text read as a number by a routine of its own (make the field a figure "
              "field with decimalField and read it with typedFigure/typedMoney, or bind it to a "
              "column with a typed-number rule; a figure the window wrote itself says \"not typed\")")
