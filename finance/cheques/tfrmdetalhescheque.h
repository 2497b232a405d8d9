/*
 * Declares a window that is handed one cheque and lists its movements; the grid has no rows until
 * prepare has run, since the constructor leaves the query closed.
 */
#pragma once

#include "app/tfrmmodelo.h"
#include "finance/cheques/chequehandoffs.h"

class QLabel;
class QPushButton;

// The history of one received cheque, oldest event first.
class TfrmDetalhesCheque : public TfrmModelo, public platform::Takes<ChequeDetails>
{
    Q_OBJECT

public:
    explicit TfrmDetalhesCheque(QWidget *owner = nullptr);
    void prepare(const ChequeDetails &cheque) override;

    QLabel *lblCliente = nullptr;
    QLabel *lblCorrentista = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryExtrato = nullptr;

    void btnSairClick();

private:
    void createControls();
    void layOut();
};
