#pragma once

#include "app/reportwindow.h"

class QRadioButton;

// The receipts of a period by state: settled, open, all but the cancelled, or
// cancelled; with their totals and a printed listing.
class TfrmRelReciboAvulsoQuitado : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelReciboAvulsoQuitado(QWidget *owner = nullptr);

    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QRadioButton *rbQuitados = nullptr, *rbNaoQuitados = nullptr, *rbTodos = nullptr,
                 *rbCancelado = nullptr;
    QPushButton *btnPesquisar = nullptr, *btnImprimir = nullptr, *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQtde = nullptr, *lblTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

private:
    QRadioButton *chosenFilter() const;
};
