#pragma once

#include "platform/numbers/money.h"
#include "platform/print/graphicreport.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class PrintJob;
}

// The documents for customers who pay on credit: the installment booklet of
// an order and the collection letter.
namespace finance {

// One open booklet installment of an order: one coupon.
struct BookletCoupon
{
    qint64 numped = 0;
    QString parcela;
    platform::Money vlliq;
    QString cliente;
    QDate dtvencimento;
};

// The dot-matrix booklet (66 x 96): four coupons of 16 lines a page, each a
// stub for the company and a part for the customer, on either side of a
// column of ":" at column 48.
void printMatrixBooklet(platform::PrintJob &job, const QList<BookletCoupon> &coupons,
                        const QString &tradeName);

// The inkjet and laser booklet: one band 2.2 inches high a coupon, the stub
// left of a dotted line at 4.27 inches; "Parcela" counts out of the coupons.
platform::ReportDocument graphicBooklet(const QList<BookletCoupon> &coupons,
                                        const QString &tradeName);

// The letter's place and date: "CAMPINAS, 05 DE MARÇO DE 2026".
QString collectionLetterDate(const QString &city, QDate date);

struct CollectionLetter
{
    QString cliente, data, empresa, endereco, email, cnpj, bairro, cidade, cep;
};

// The one-page letter asking the customer to settle overdue debts.
platform::ReportDocument collectionLetter(const CollectionLetter &letter);

} // namespace finance
