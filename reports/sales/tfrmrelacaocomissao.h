#pragma once

#include "app/reportwindow.h"

class QLabel;
class QPushButton;

// The commission each salesperson earned on the lines of the orders billed in
// a period, paid or not, with its total and a printed version.
class TfrmRelacaoComissao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoComissao(QWidget *owner = nullptr);

    platform::Query *qryComissao = nullptr;
    platform::Query *qryTotal = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotal = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    // The printout of what the grid and the total show.
    platform::GraphicReport report() const;
};
