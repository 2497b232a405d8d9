cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/SourceLines.cmake)

# One clock of record (platform/numbers/clock.h): every date and time the
# program stores comes from the database server's clock; the workstation's
# (platform::Clock) is only for what a screen shows before it writes, a default
# the clerk may still change, a typed date checked against today, a printout
# or a file handed to another program.
# Run by the test tst_relogio: cmake -DROOT=<checkout> -P CheckServerStamps.cmake
#
# Every source of the program is searched (all of the checkout but tests/,
# bench/ and build folders), not a list of writers, so a new writer is checked
# the day it is written:
#
# 1. A read of the workstation's clock (Clock::now(), Clock::today(),
#    Clock::currentTime()) that may reach a stored row says why it is the
#    workstation's with a comment naming the "workstation's clock", on that
#    line or in the comment block just above it. A read may reach a stored
#    row when
#    - its file writes rows: SQL that inserts or updates, a statement run or
#      executed, a dataset's field set or posted; or
#    - it is handed to another unit: assigned to a member or a designated
#      initializer (`.today = Clock::today()`) or passed to a function of
#      another namespace (`inventory::openCount(..., Clock::today())`).
#    What may not be marked: a date the program stamps by itself. That is read
#    in the statement (current_date, current_time, current_timestamp) or once
#    per transaction (platform::ServerClock).
# 2. Nothing outside the clock itself reads the system's clock directly
#    (QDateTime::currentDateTime() and the like): that would bypass both.
# 3. The workstation's day decides nothing. Every "today" that decides a
#    figure a clerk acts on (overdue titles and days late, credit available,
#    a window of days counted back from today) and every question about
#    today (a typed date before today) is the server's: current_date in the
#    statement, or platform::ServerClock. So a read of the workstation's
#    clock, or a variable given one (a local until its function's end, a
#    member m_ in the whole file, and what is worked out from either), is
#    never
#    - bound into a statement: in a bind(...) or a {"name", value} pair;
#    - counted: daysTo(...), secsTo(...);
#    - compared (<, <=, >, >=, ==, !=), but to read a typed date's century
#      (two digits of a year), said so with a comment naming the "century";
#    - set into a row's field (setValue(...)): a day the row keeps unless
#      the clerk changes it is a stamp;
#    - handed to a printout as a day it states (a receipt's "Data:", an
#      invoice's day of exit): said "Printed" and handed to another unit,
#      handed to another unit by a source that prints (calls a print...
#      routine), or written into a printout's text by the printout's own
#      source (a source whose name says "print"). Only the page's own stamp
#      of when it was printed is the workstation's: its line says so
#      ("Impresso", "Emitido", printedNow, printedAt);
#    - proposed as a field's day or a period's: a date field's default
#      (setDate, a calendar's day, a text set into a field that is no time),
#      a period a window opens with (defaultPeriod): a day the program
#      proposes is stored as proposed when the clerk leaves it, and a period
#      that ends on the workstation's day leaves out what the server dated
#      today on a workstation a day behind.
#    What is left of it is shown: a label or a status bar with the time or
#    the day, a greeting, a file handed to another program.
#
# Each line that breaks a rule is listed with its file and line; any fails.

set(marker "workstation's clock")
# Clock::now( and the like, but not ServerClock::now(.
set(workstation_read "(^|[^A-Za-z0-9_])Clock::(now|today|currentTime)[ \t]*\\(")
# In a file's text made lower case: what writes a row.
set(writes_rows
    "insert[ \t\r\n]+(ignore[ \t\r\n]+)?into[ \t\r\n]|replace[ \t\r\n]+into[ \t\r\n]|(^|[^a-z0-9_.>])update[ \t\r\n]+[a-z0-9_]+[ \t\r\n]|execsql[ \t]*\\(|(^|[^a-z0-9_])run[ \t]*\\(|(\\.|->)post[ \t]*\\(|\\.setvalue[ \t]*\\(")
# The page's own stamp of when it was printed.
set(printed_at "Impresso|Emitido|printedNow|printedAt")
# On a line whose read was taken out: the value handed to another unit.
set(handed_on "\\.[A-Za-z_][A-Za-z0-9_]*[ \t]*=[^=]|(^|[^A-Za-z0-9_:])([a-z][A-Za-z0-9_]*::)+[A-Za-z_][A-Za-z0-9_]*[ \t]*\\(")

checkout_sources("${ROOT}" "^(tests|bench)/" sources)
list(REMOVE_ITEM sources platform/numbers/clock.cpp platform/numbers/clock.h)

set(faults)
set(decisions)
set(writers 0)
foreach(source IN LISTS sources)
    file(READ "${ROOT}/${source}" text)
    if(NOT text MATCHES "Clock::|currentDateTime|currentDate|currentTime")
        continue()
    endif()

    # 2. The system's clock read past both clocks.
    string(REGEX MATCHALL "[^\n]*(QDateTime::currentDateTime(Utc)?|QDate::currentDate|QTime::currentTime)[ \t]*\\([^\n]*"
           bypasses "${text}")
    foreach(hit IN LISTS bypasses)
        string(STRIP "${hit}" shown)
        list(APPEND faults "${source}: ${shown}  (read the time through platform::Clock or platform::ServerClock)")
    endforeach()

    if(NOT text MATCHES "${workstation_read}")
        continue()
    endif()
    string(TOLOWER "${text}" lower)
    set(writer FALSE)
    if(lower MATCHES "${writes_rows}")
        set(writer TRUE)
        math(EXPR writers "${writers} + 1")
    endif()

    # 1. One list element per line.
    source_lines("${text}" lines)
    set(number 0)
    set(comment_above "")
    set(previous "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "${workstation_read}" AND NOT line MATCHES "^[ \t]*//")
            set(reaches ${writer})
            if(NOT reaches)
                # The read itself and the platform's own helpers (formats,
                # statements of the screen) are no other unit of the program.
                # A call whose arguments run on from the line before is
                # read with that line: the function is named there.
                set(whole "${line}")
                if(line MATCHES "^[ \t]*[A-Za-z_:]*Clock::" AND previous MATCHES ",[ \t]*$")
                    set(whole "${previous}${line}")
                endif()
                string(REGEX REPLACE "([A-Za-z_][A-Za-z0-9_]*::)*Clock::(now|today|currentTime)[ \t]*\\(" "clock("
                       rest "${whole}")
                string(REGEX REPLACE "(platform|std)::([a-z][A-Za-z0-9_]*::)*" "" rest "${rest}")
                if(rest MATCHES "${handed_on}")
                    set(reaches TRUE)
                endif()
            endif()
            string(FIND "${line}${comment_above}" "${marker}" at)
            if(reaches AND at EQUAL -1)
                string(STRIP "${line}" shown)
                list(APPEND faults "${source}:${number}: ${shown}")
            endif()
        endif()
        set(previous "${line}")
        # The comment block just above the next line.
        if(line MATCHES "^[ \t]*//")
            string(APPEND comment_above "${line}")
        else()
            set(comment_above "")
        endif()
    endforeach()

    # 3. Each read becomes the word @day, then the variables given it are
    # followed down the file. A source that prints hands a printout the
    # days it states; a printout's own source writes them into its text.
    set(prints FALSE)
    if(text MATCHES "(^|[^A-Za-z0-9_])print[A-Z][A-Za-z0-9_]*[ \t]*[(]")
        set(prints TRUE)
    endif()
    # The platform's own controls and print layer stand in for the
    # platform's: a calendar's page, the print layer's stamp of when a page
    # was printed; no business default or day stated is theirs.
    set(business TRUE)
    if(source MATCHES "^platform/")
        set(business FALSE)
    endif()
    set(printout FALSE)
    get_filename_component(name "${source}" NAME)
    if(business AND name MATCHES "print")
        set(printout TRUE)
    endif()
    set(members "")
    foreach(line IN LISTS lines)
        if(line MATCHES "${workstation_read}" AND line MATCHES "(^|[^A-Za-z0-9_.>])(m_[A-Za-z0-9_]*)[ \t]*=[^=]")
            list(APPEND members "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    set(locals "")
    set(number 0)
    set(comment_above "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        # A function's locals end with it.
        if(line MATCHES "^}")
            set(locals "")
        endif()
        if(line MATCHES "^[ \t]*//")
            string(APPEND comment_above "${line}")
            continue()
        endif()
        set(written "${line}")
        string(REGEX REPLACE "(^|[^A-Za-z0-9_:])([A-Za-z_][A-Za-z0-9_]*::)*Clock::(now|today|currentTime)[ \t]*[(][ \t]*[)]"
               "\\1@day" line "${line}")
        set(fault "")
        foreach(word IN ITEMS @day ${members} ${locals})
            # The word as a value: not a member or a function of that name.
            set(w "(^|[^A-Za-z0-9_:.>])${word}([^A-Za-z0-9_(]|$)")
            if(NOT line MATCHES "${w}")
                continue()
            endif()
            # What follows the word: its own calls (.addDays(-5), .date()).
            set(calls "${word}([.][A-Za-z_]+[(][^()]*[)])*[)]*")
            if(line MATCHES "(bind|insert)[ \t]*[(].*${w}"
               OR line MATCHES "[{][ \t]*(u?\"[^\"]*\"(_s)?|QStringLiteral[(]\"[^\"]*\"[)])[ \t]*,[^}]*${w}")
                set(fault "bound into a statement")
            elseif(line MATCHES "(daysTo|secsTo|msecsTo)[ \t]*[(][ \t]*${word}"
                   OR line MATCHES "${calls}[.](daysTo|secsTo|msecsTo)[ \t]*[(]")
                set(fault "counted")
            elseif(line MATCHES "[ \t](<|>|<=|>=|==|!=)[ \t]+[!(*]*${word}([^A-Za-z0-9_]|$)"
                   OR line MATCHES "(^|[^A-Za-z0-9_:.>])${calls}[ \t]+(<|>|<=|>=|==|!=)[ \t]")
                string(FIND "${line}${comment_above}" "century" century)
                if(century EQUAL -1)
                    set(fault "compared")
                endif()
            elseif(line MATCHES "setValue[ \t]*[(](.*[^A-Za-z0-9_:.>])?${word}([^A-Za-z0-9_(]|$)")
                set(fault "set into a row")
            elseif(business AND (line MATCHES "(setDate|setSelectedDate|setDateTime|setMinimumDate|setMaximumDate|defaultPeriod)[ \t]*[(](.*[^A-Za-z0-9_:.>])?${word}([^A-Za-z0-9_(]|$)"
                                 OR (line MATCHES "(->|[.])setText[ \t]*[(](.*[^A-Za-z0-9_:.>])?${word}([^A-Za-z0-9_(]|$)"
                                     AND NOT written MATCHES "[Tt]ime[ \t]*[(]|[Hh][Hh]:mm")))
                set(fault "proposed as a field's day or a period's")
            elseif(word STREQUAL "@day" AND line MATCHES "${handed_on}")
                string(FIND "${line}${comment_above}" "Printed" printed)
                if(NOT printed EQUAL -1 OR prints)
                    set(fault "handed to a printout as its day")
                endif()
            elseif(prints AND business AND line MATCHES "(^|[^A-Za-z0-9_:.>])${calls}[ \t]*([,)}]|$)"
                   AND NOT written MATCHES "[Tt]ime[ \t]*[(]|[Hh][Hh]:mm|${printed_at}"
                   AND NOT line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_:<>]*[ \t]+)*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[^=]")
                # Given whole to a call or a structure of a source that prints.
                set(fault "handed to a printout as its day")
            elseif(printout AND NOT line MATCHES "${printed_at}"
                   AND NOT line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_:<>]*[ \t]+)*[A-Za-z_][A-Za-z0-9_]*[ \t]*=[^=]")
                set(fault "printed as the day the printout states")
            endif()
            if(fault)
                break()
            endif()
        endforeach()
        if(fault)
            string(STRIP "${line}" shown)
            list(APPEND decisions "${source}:${number}: ${shown}  (${fault})")
        endif()
        # A variable given the day, or worked out from a variable given it.
        foreach(word IN ITEMS @day ${members} ${locals})
            if(line MATCHES "(^|[^A-Za-z0-9_.>])([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*([^=A-Za-z0-9_]|[^=].*[^A-Za-z0-9_:.>])?${word}([^A-Za-z0-9_(]|$)")
                list(APPEND locals "${CMAKE_MATCH_2}")
                break()
            elseif(line MATCHES "auto[ \t]*[(]([A-Za-z0-9_, \t]+)[)][ \t]*=.*(^|[^A-Za-z0-9_:.>])${word}([^A-Za-z0-9_(]|$)")
                string(REGEX REPLACE "[ \t]" "" names "${CMAKE_MATCH_1}")
                string(REPLACE "," ";" names "${names}")
                list(APPEND locals ${names})
                break()
            endif()
        endforeach()
        set(comment_above "")
    endforeach()
endforeach()

if(decisions)
    list(JOIN decisions "\n" text)
    message(SEND_ERROR "The workstation's day decides a figure (the day of record is the server's: current_date in "
                       "the statement or platform::ServerClock; the workstation's only shows a day or proposes "
                       "one the clerk may change):\n${text}")
endif()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "The workstation's clock may reach a stored row unmarked (a stamp is the server's: "
                        "current_date or platform::ServerClock; a default the clerk may change, a typed date "
                        "or what is only shown says so with a comment naming the workstation's clock):\n${text}")
endif()
list(LENGTH sources searched)
message(STATUS "Server stamps: ${searched} sources searched, ${writers} writers reading the workstation's clock "
               "say why")
