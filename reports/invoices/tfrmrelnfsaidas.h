#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}

// The outgoing invoices of a period, valid ones only, with their count and
// totals and a summary by CFOP, and its listing.
class TfrmRelNFSaidas : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelNFSaidas(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::RadioGroup *rgFiltros = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotais = nullptr;
    platform::Query *qryCFOP = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

private:
    QVariantMap period() const;
};
