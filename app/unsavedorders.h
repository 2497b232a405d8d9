#pragma once

class QWidget;

// At login, each sales order a workstation left before its Save
// (orders::unsavedOrdersToOffer) is offered: "Sim" opens the sales screen
// on it to be finished or cancelled; "Não" asks whether to remove it, and
// one kept is offered again at the next login.
void offerUnsavedOrders(QWidget *owner);
