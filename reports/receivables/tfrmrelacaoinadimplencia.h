#pragma once

#include "app/reportwindow.h"

// The titles in default (open and due before the first day of the current
// month), oldest first, with the days of delay of each and the total owed.
class TfrmRelacaoInadimplencia : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoInadimplencia(QWidget *owner = nullptr);

    QLineEdit *edtCliente = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryInadimplencia = nullptr;
    platform::Query *qryTotal = nullptr;

    void edtClienteChange();
    void btnAtualizarClick();
    void btnImprimirClick();
};
