#pragma once

#include "app/reportwindow.h"
#include "reports/finance/accountstatement.h"

// The money that came in and went out in a period over every management
// account: the accounts that moved, and a printout of every movement with
// deposits and own cheques and the balances before and after the period.
class TfrmExtratoContasGerenciais : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmExtratoContasGerenciais(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryLivro = nullptr;
    platform::Query *qryFiguras = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void DBGrid1DblClick();
    // Reads the period's movements into qryLivro (what the printout lists).
    void readLines();

    const accountstatement::Figures &figures() const { return m_figures; }

private:
    accountstatement::Figures m_figures;
};
