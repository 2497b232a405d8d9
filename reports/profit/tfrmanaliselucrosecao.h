#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// The average stored profit of the lines billed in a period, per section and
// per product of one section.
class TfrmAnaliseLucroSecao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmAnaliseLucroSecao(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *edtDt1 = nullptr;
    DateEdit *edtDt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *grdSecao = nullptr;
    platform::DBGrid *grdMedProd = nullptr;
    platform::Query *qrySecao = nullptr;
    platform::Query *qryMedProd = nullptr;

    void btnPesquisarClick();
    // The products of the current section, over the dates typed now.
    void grdSecaoDblClick();
};
