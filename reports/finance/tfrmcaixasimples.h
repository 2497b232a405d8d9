#pragma once

#include "app/reportwindow.h"

class QLabel;
class QTabWidget;

// The simple cash of a period: the sales invoices as money in, the paid
// payables of type 'A' to suppliers and employees as money out, and the result.
class TfrmCaixaSimples : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmCaixaSimples(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QPushButton *btnPesquisa = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdReceitas = nullptr;
    platform::DBGrid *grdDespesas = nullptr;
    platform::Query *qryReceitas = nullptr;
    platform::Query *qryDespesas = nullptr;
    platform::Query *qryTotais = nullptr;
    QLabel *lblReceitas = nullptr;
    QLabel *lblDespesas = nullptr;
    QLabel *lblResultado = nullptr;

    void btnPesquisaClick();
    void btnImprimirClick();

    platform::Money receitas() const { return m_receitas; }
    platform::Money despesas() const { return m_despesas; }

private:
    platform::Money m_receitas;
    platform::Money m_despesas;
};
