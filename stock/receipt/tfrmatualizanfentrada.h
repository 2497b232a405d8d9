#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QPushButton;
class QTabWidget;

// "Atualização de Estoque - Nota de Entrada": the entries saved without their
// stock update, and the update of the one chosen, as the goods receipt's
// Save would have done it (stock/receipt/receiptstock.h).
class TfrmAtualizaNFEntrada : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAtualizaNFEntrada(QWidget *owner = nullptr);

    QPushButton *btnAtualizaEstoque = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr; // the entries, the lines of the chosen one
    platform::DBGrid *DBGrid1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;

    platform::Query *qryNotas = nullptr;
    platform::Query *qryItens = nullptr;

    void DBGrid1DblClick();
    void btnAtualizaEstoqueClick();
    void AtualizaEstoqueNota();
    void FirstPageRightClick();

private:
    void refresh();
    qint64 m_numtransent = 0;
};
