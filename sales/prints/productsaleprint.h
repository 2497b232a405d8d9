#pragma once

#include "platform/numbers/money.h"
#include "platform/print/bands.h"
#include "platform/print/graphicreport.h"

#include <QDate>
#include <QString>

// The three printouts the product sales form makes of a saved order: the
// non-fiscal coupon on a 48-column roll printer, the half page on the
// dot-matrix printer and the graphical order report.
struct ProductSalePrint
{
    // One row per line of the order, each with the order's and the customer's
    // columns: numped, dtpedido, tipopedido, vlliquido, codcli, cliente,
    // fantasia, endereco, numero, bairro, cidade, uf, cep, tel1, cpf, cnpj,
    // ie, and the line's codprod, referencia, descricao, und, qt, punit, vlliq.
    const platform::ReportRows *lines = nullptr;
    // fantasia, razaosocial, cnpj, endereco, bairro, cep, cidade, uf, telefone
    platform::PrintContext company{};
    // The installments typed at the order (forma, valor), by due date.
    const platform::ReportRows *installments = nullptr;
    platform::Money net{};  // the net total of the lines
    QString typist{};       // who typed the order
    QString salesperson{};  // empty: the order has none
    QDate forecast{};       // expected delivery
    QString observation{};  // obs2
    QString login{};        // who prints
};

// The coupon's page is as long as what it prints.
platform::PrintProfile couponProfile(const ProductSalePrint &order);
void printCoupon(platform::PrintJob &job, const ProductSalePrint &order);

// Pages of 33 lines by 96 columns at 12 cpi, the order's header on each.
platform::PrintProfile halfPageProfile();
void printHalfPage(platform::PrintJob &job, const ProductSalePrint &order);

platform::GraphicReport orderReport(const ProductSalePrint &order);
