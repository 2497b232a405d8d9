/*
 * Declares a window built on TfrmModelo around four queries, a grid and three print actions, each
 * action paired with a Click handler of the same name. The pointers start null here, so none may
 * be used before the window has set it.
 */
#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QLineEdit;
class QPushButton;

// Prints by load: the orders for the delivery, their observations, and the
// products the orders need.
class TfrmImpPedidosPorLote : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmImpPedidosPorLote(QWidget *owner = nullptr);

    platform::Query *qryLotes = nullptr;
    platform::Query *qryPedidos = nullptr;
    platform::Query *qryObs = nullptr;
    platform::Query *qryItens = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ImprimirLote1 = nullptr;
    QAction *ImprimirObservacoes1 = nullptr;
    QAction *ImprimirItens1 = nullptr;
    QPushButton *btnSair = nullptr;

    void Edit1Change();
    void ImprimirLote1Click();
    void ImprimirObservacoes1Click();
    void ImprimirItens1Click();

protected:
    // Sees the events of the objects it is installed on before they do; returning true stops an
    // event there.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *menuItem(const char *name, const QString &caption);
    bool openForLoad(platform::Query *query);
};
