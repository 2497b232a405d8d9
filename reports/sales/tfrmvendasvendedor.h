#pragma once

#include "app/reportwindow.h"

namespace platform {
class RadioGroup;
}
class QAction;
class QMenu;

// What each salesperson sold in a period, by billing or order date: the
// summary printed, one salesperson's orders printed from the pop-up menu, and
// the day-by-day chart of one salesperson opened from it.
class TfrmVendasVendedor : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmVendasVendedor(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *D1 = nullptr;
    DateEdit *D2 = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *MostrarGrafico1 = nullptr;
    QAction *ListadePedidos1 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryPedidos = nullptr;
    platform::Query *qryTotalPedidos = nullptr;

    void btnPesquisarClick();
    void btnImprimirClick();
    void MostrarGrafico1Click();
    void ListadePedidos1Click();

private:
    QString dateIndex() const;
    // The date column of the last search, which the order list follows.
    QString m_dateColumn = QStringLiteral("dtfatura");
};
