#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QPushButton;

// "Conferência de Estoque": the open stock-conference counts, newest first;
// "Novo" opens one for a typed date, a double click or Enter types its lines,
// the pop-up item deletes a count that has none.
class TfrmListaConfEstoque : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmListaConfEstoque(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ExcluirInventario1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void btnNovoClick();
    void DBGrid1DblClick();
    void ExcluirInventario1Click();

protected:
    void FormKeyDown(QKeyEvent *event) override;
};
