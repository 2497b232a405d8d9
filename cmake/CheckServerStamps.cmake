cmake_minimum_required(VERSION 3.25)

# One clock of record (platform/numbers/clock.h): the rows the workstations
# share are stamped by the database server's clock, never by a workstation's.
# Run by the test tst_relogio: cmake -DROOT=<checkout> -P CheckServerStamps.cmake
#
# 1. The sources below write those stamps (a movement's or a document's date,
#    a settlement, a production stage, a log row's date and time). They take
#    the date from the server, in the statement (current_date, current_time,
#    current_timestamp) or once per transaction (platform::ServerClock). A
#    line of theirs that still reads the workstation's clock (Clock::now(),
#    Clock::today(), Clock::currentTime()) says why with a comment naming the
#    "workstation's clock", on that line or in the comment just above it: a
#    screen's default the clerk may change, a typed date checked against
#    today, a column kept as the workstation's time on purpose.
#    A new writer of such a stamp goes on this list.
# 2. Nothing outside the clock itself reads the system's clock directly
#    (QDateTime::currentDateTime() and the like): that would bypass both.
#
# Each line that breaks a rule is listed with its file and line; any fails.
set(stamp_writers
    app/housekeeping.cpp
    core/finance/commissionpayable.cpp
    core/finance/holderlog.cpp
    core/finance/paidtoemployee.cpp
    core/fiscal/outgoinginvoice.cpp
    core/stock/stockwriter.cpp
    finance/cashdesk/billing.cpp
    finance/cashdesk/receipts.cpp
    finance/cashdesk/replacetitles.cpp
    finance/cheques/chequemoves.cpp
    finance/installments/installments.cpp
    finance/payables/chequepayment.cpp
    finance/payables/settlement.cpp
    finance/payroll/employeepayments.cpp
    finance/transfers/moneymoves.cpp
    fiscal/invoices/invoicefromorder.cpp
    fiscal/invoices/negotiatedinvoice.cpp
    fiscal/invoices/nfefromorder.cpp
    fiscal/invoices/supplierreturn.cpp
    fiscal/invoices/typedorderlines.cpp
    fiscal/typing/supplierfile.cpp
    fiscal/typing/typedinvoice.cpp
    fiscal/typing/typedorder.cpp
    registers/products/massprice.cpp
    registers/products/tfrmcustos.cpp
    sales/commission/commissionpayout.cpp
    sales/entry/ordersave.cpp
    sales/entry/productsaleorder.cpp
    sales/entry/tfrmvendadeprodutos.cpp
    sales/entry/tfrmvendas.cpp
    sales/entry/tfrmvendasnqitens.cpp
    sales/loads/loads.cpp
    sales/returns/goodsreturn.cpp
    sales/warranty/tfrmrelrenovacaogarantia.cpp
    services/commissions/commissionrules.cpp
    services/quotes/tfrmorcamentonqitens.cpp
    services/serviceorders/serviceorderqueries.h
    services/serviceorders/tfrmservicosnq.cpp
    services/serviceorders/tfrmservicosnqitens.cpp
    stock/production/productionorders.cpp
    stock/receipt/receiptstock.cpp
    stock/receipt/tfrmentmercadoria.cpp
    stock/receipt/tfrmentradamercadorias.cpp
    stock/recalculation/stockrecalculation.cpp)

# Clock::now( and the like, but not ServerClock::now(.
set(workstation_read "(^|[^A-Za-z0-9_])Clock::(now|today|currentTime)[ \t]*\\(")
set(marker "workstation's clock")

set(faults)
foreach(source IN LISTS stamp_writers)
    if(NOT EXISTS "${ROOT}/${source}")
        list(APPEND faults "${source}: listed as a writer of server stamps but not found")
        continue()
    endif()
    file(READ "${ROOT}/${source}" text)
    # One list element per line. What would upset a list (its separator, an
    # escape, brackets, which group elements) becomes harmless first: only
    # the calls and the comments are looked at.
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    set(comment_above "")
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "${workstation_read}")
            string(FIND "${line}${comment_above}" "${marker}" at)
            if(at EQUAL -1)
                string(STRIP "${line}" shown)
                list(APPEND faults "${source}:${number}: ${shown}")
            endif()
        endif()
        # The comment block just above the next line.
        if(line MATCHES "^[ \t]*//")
            string(APPEND comment_above "${line}")
        else()
            set(comment_above "")
        endif()
    endforeach()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}"
     "${ROOT}/platform/*.cpp" "${ROOT}/platform/*.h" "${ROOT}/core/*.cpp" "${ROOT}/core/*.h"
     "${ROOT}/app/*.cpp" "${ROOT}/app/*.h" "${ROOT}/db/*.cpp" "${ROOT}/db/*.h"
     "${ROOT}/registers/*.cpp" "${ROOT}/registers/*.h" "${ROOT}/sales/*.cpp" "${ROOT}/sales/*.h"
     "${ROOT}/finance/*.cpp" "${ROOT}/finance/*.h" "${ROOT}/stock/*.cpp" "${ROOT}/stock/*.h"
     "${ROOT}/fiscal/*.cpp" "${ROOT}/fiscal/*.h" "${ROOT}/services/*.cpp" "${ROOT}/services/*.h"
     "${ROOT}/reports/*.cpp" "${ROOT}/reports/*.h")
list(REMOVE_ITEM sources platform/numbers/clock.cpp platform/numbers/clock.h)
foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${source}" hits
         REGEX "(QDateTime::currentDateTime(Utc)?|QDate::currentDate|QTime::currentTime)[ \t]*\\(")
    foreach(hit IN LISTS hits)
        string(STRIP "${hit}" shown)
        list(APPEND faults "${source}: ${shown}  (read the time through platform::Clock or platform::ServerClock)")
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Server stamps taken from a workstation's clock:\n${text}")
endif()
message(STATUS "Server stamps: every writer reads the server's clock")
