#pragma once

class QWidget;

// At login, each order (sales, product sale, quote, service order, counter
// sale) a workstation left before its Save or "Finalizar" (orders::unsavedOrdersToOffer) is
// offered: "Sim" opens the screen it was started on to finish or cancel it; "Não" asks whether to remove it, and
// one kept is offered again at the next login. One that another document names (an invoice, a title, a credit…)
// is not removed: the clerk is told what names it, and it is offered again.
void offerUnsavedOrders(QWidget *owner);
