#pragma once

#include "app/tfrmmodelo.h"
#include "finance/holders/holderhandoffs.h"

class QLabel;
class QPushButton;

// Who held the title chosen in the holder query, and when, oldest first;
// printed as the title's holder statement.
class TfrmExtratoPortador : public TfrmModelo, public platform::Takes<TitleOfHolderQuery>
{
    Q_OBJECT

public:
    explicit TfrmExtratoPortador(QWidget *owner = nullptr);
    void prepare(const TitleOfHolderQuery &title) override;

    QLabel *lblCliente = nullptr;
    QLabel *lblCpf = nullptr;
    QLabel *lblCnpj = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblNumCheque = nullptr;
    QLabel *lblLancamento = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryExtrato = nullptr;

    void btnImprimirClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();

    TitleOfHolderQuery m_title;
};
