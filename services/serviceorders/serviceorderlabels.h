#pragma once

#include "platform/numbers/money.h"
#include "platform/print/labelprinter.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The label on the bag or box of each service-order line as it goes through
// the workshop: customer, order and date; the piece; its finishes and entry
// weight; the line's code as a barcode.
namespace serviceorders {

struct LabelLine
{
    qint64 coditem = 0;
    QString description; // the product's, accents as stored
    QString serviceType;
    QString observation;
    QString finishFlags; // the line's CKouro, CKprata, CKrose, CKverde, CKvci, CKvsimples, 'S' or not
    platform::Money entryGrams;
};

// "OURO  PRATA  " ...: each finish ticked, in that order, with two blanks after it.
QString finishText(const QString &flags);

platform::label::Label serviceOrderLabel(qint64 codcli, qint64 numped, const QDate &orderDate, const LabelLine &line,
                                         int copies);

// The port list of the label settings: the default ports, replaced by the
// ports file's second line and added its third when they are longer than
// five characters (a shared printer's path). `selected` is the index chosen.
struct LabelPorts
{
    QStringList ports;
    int selected = 0;
};
LabelPorts labelPorts(const QStringList &portsFileLines);

} // namespace serviceorders
