#pragma once

#include "app/tfrmmodelo.h"
#include "platform/numbers/money.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Regulador de Estoque": the resale products by description with both stock
// figures; "Alterar Estoque" corrects one product's fiscal stock by hand.
class TfrmReguladorEstoque : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmReguladorEstoque(QWidget *owner = nullptr);

    QLineEdit *edtDescricao = nullptr;
    QCheckBox *chkProdutoFinal = nullptr;
    QLabel *lblQuantidade = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *AlterarEstoque1 = nullptr;
    QFrame *pnlRegulador = nullptr;
    QLabel *lblCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtRegulador = nullptr;
    QPushButton *btnFechar = nullptr;
    platform::Query *qryProdutos = nullptr;

    void edtDescricaoChange();
    void AlterarEstoque1Click();
    void btnFecharClick();

private:
    // The product read again into the panel: its fiscal stock is the figure
    // the clerk types over, and "Fechar" holds the stored row to it.
    void showStoredFiscal();

    qint64 m_codprod = 0;
    platform::Money m_shownFiscal;
    // The product's row as the panel read it: its other columns must still
    // hold it when "Fechar" writes.
    platform::sql::RowAsRead m_shownRow;
};
