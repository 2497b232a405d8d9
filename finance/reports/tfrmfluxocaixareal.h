#pragma once

#include "app/reportwindow.h"

#include <optional>

class QTabWidget;

// The money expected in a period: every receivable and payable still open
// that falls due in it, receivables positive and payables negative, with the
// period's receipts, expenses and their result.
class TfrmFluxoCaixaReal : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmFluxoCaixaReal(QWidget *owner = nullptr);

    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblResultado = nullptr;
    QLabel *lblDespesas = nullptr;
    QLabel *lblReceitas = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotais = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    // The report of the last search, as Imprimir previews it.
    platform::GraphicReport report() const;

private:
    std::optional<platform::QueryRows> m_rows;
};
