#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}

// The titles billed in a period by payment form (cash or term) and the start
// of the customer's name, with the species each was created with.
class TfrmEspeciePagamento : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmEspeciePagamento(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    QLineEdit *edtCliente = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
};
