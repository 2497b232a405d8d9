#pragma once

#include "app/handoffs.h"
#include "app/searchpick.h"
#include "platform/windowregistry.h"

#include <QDialog>
#include <QString>

// What the windows that take values from their openers are given when a test
// opens them alone: rows of the demo company.
inline void handOff(QDialog *window)
{
    if (auto *w = dynamic_cast<platform::Takes<CustomerCard> *>(window))
        w->prepare(CustomerCard{2});
    if (auto *w = dynamic_cast<platform::Takes<OrderOfTitle> *>(window))
        w->prepare(OrderOfTitle{1});
    if (auto *w = dynamic_cast<platform::Takes<RouteDestination> *>(window))
        w->prepare(RouteDestination{QStringLiteral("RUA DAS FLORES, 100, CENTRO, FORTALEZA, CE")});
    if (auto *w = dynamic_cast<platform::Takes<SearchTarget> *>(window))
        w->prepare(SearchTarget{});
    if (auto *w = dynamic_cast<platform::Takes<ChosenInvoice> *>(window))
        w->prepare(ChosenInvoice{1, 1, 1});
}
