#pragma once

#include <QString>
#include <QVariant>

// The summary row of one card that its title list opens on.
struct CardOfSummary
{
    QVariant codmoeda;
    QString cartao;
    QString periodo1; // the period as typed in the summary
    QString periodo2;
    QVariant bruto;   // the row's figures, shown as they were summed there
    QVariant taxa;
    QVariant liquido;
};
