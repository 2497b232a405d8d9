#pragma once

#include "platform/print/bands.h"
#include "sales/orders/orderdata.h"

#include <QImage>

// The documents the orders list prints for an order: the quote, the sale and
// the service order, each with the order's header at the top of every page,
// its lines, and its footer on the last page.
enum class OrderDocumentKind { Quote, Sale, Service };

struct OrderDocument
{
    OrderDocumentKind kind = OrderDocumentKind::Quote;
    // The lines query (orderLinesSql), one row per line.
    platform::TableRows lines{QStringList{}};
    // One row: the order and its customer (readOrderHeader), its totals, the
    // chain and small-piece totals (corrente, miudeza), the pieces (qtpecas),
    // the amount in words (extenso) and the service's weights and bath and
    // labour totals (TtEntrada, TtSaida, TotalBanho, TotalMObra, totalAU).
    platform::TableRows record{QStringList{}};
    // The sale's installments: parcela, valor, dtvencimento, dias, documento.
    platform::TableRows installments{QStringList{}};
    QImage barcode{}; // the service order's number as Codabar
};

// "Orçamento", "Vendas" and "Servicos": 66 x 96 at 12 cpi, 6 lines per inch.
platform::PrintProfile orderDocumentProfile(OrderDocumentKind kind);

// Reads what the document prints. The service order first writes its first
// line's gold index into the order, which its totals then read.
OrderDocument readOrderDocument(const ListedOrder &order, OrderDocumentKind kind,
                                const QString &photoFolder);

// Lays the document out on the job (not yet open); the caller closes it.
void printOrderDocument(platform::PrintJob &job, const OrderDocument &document);

// The order number as the service order prints it: a Codabar of 169 x 65
// pixels, drawn from (1, 1).
QImage orderBarcode(qint64 numped);
