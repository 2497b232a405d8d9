#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QProgressBar;
class QPushButton;

// "Atualiza Inventário": the open inventory counts; its pop-up item applies
// the one under the cursor to the physical stock.
class TfrmAtualizaInventario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmAtualizaInventario(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *AtualizaInventario1 = nullptr;
    platform::Query *qryInventario = nullptr;

    void AtualizaInventario1Click();
};
