#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QPushButton;

// "Atualização de Contagem": the open stock-conference counts, newest first;
// the pop-up item sets the fiscal stock of the counted products to the count.
class TfrmAtualizaContagem : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAtualizaContagem(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *AtualizaInventario1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void AtualizaInventario1Click();
};
