#pragma once

#include "app/reportwindow.h"
#include "platform/print/graphicreport.h"

// The prices released below the list price in a period, line by line, with
// what each release gave away.
class TfrmAnaliseLiberacaoPreco : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseLiberacaoPreco(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *d1 = nullptr;
    DateEdit *d2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLiberacao = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();

private:
    platform::GraphicReport report() const;
};
