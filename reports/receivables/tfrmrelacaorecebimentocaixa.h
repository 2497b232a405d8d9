#pragma once

#include "app/reportwindow.h"

class QTabWidget;

// What went through the closed cash desk for one billing date: the totals by
// species and the titles behind them.
class TfrmRelacaoRecebimentoCaixa : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoRecebimentoCaixa(QWidget *owner = nullptr);

    DateEdit *dt = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnAnalitico = nullptr;
    QPushButton *btnSintetico = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr; // species totals
    platform::DBGrid *DBGrid2 = nullptr; // titles
    QLabel *lblTotal1 = nullptr;
    QLabel *lblData1 = nullptr;
    QLabel *lblTotal2 = nullptr;
    QLabel *lblData2 = nullptr;
    platform::Query *qrySintetico = nullptr;
    platform::Query *qryAnalitico = nullptr;
    platform::Query *qryTotal = nullptr;

    void btnPesquisarClick();
    void btnAnaliticoClick();
    void btnSinteticoClick();

private:
    QWidget *page(const QString &name, platform::DBGrid *grid, QLabel **total, QLabel **day);
    QString dayTotal() const;
    QString competence() const;
};
