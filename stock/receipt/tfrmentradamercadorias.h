#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace platform {
class DateEdit;
class RadioGroup;
}

// "Entrada de Mercadorias": the earlier, smaller goods receipt, kept beside
// the current one. Three entry types, a line of discount, IPI and a freight
// value per unit, no taxes of its own and no average cost; its Save moves
// both stock figures without consulting the user's right.
class TfrmEntradaMercadorias : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmEntradaMercadorias(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr; // "Dados do Fornecedor", "Itens"
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *sbProcFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtNumNota = nullptr;
    QLineEdit *edtSerie = nullptr;
    platform::DateEdit *edtEmissao = nullptr;
    QLineEdit *edtCFOP = nullptr;
    platform::RadioGroup *rgTipo = nullptr; // Simples Remessa, Entrada Reguladora, Compra de Mercadoria
    QLineEdit *edtCodProd = nullptr;
    QPushButton *sbProcProduto = nullptr;
    QLabel *lblDescProduto = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtPrUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtIcms = nullptr;
    QLineEdit *edtIpi = nullptr;
    QLineEdit *edtFrete = nullptr;
    QLineEdit *edtCfopItem = nullptr;
    QPushButton *btnAdicionaItem = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluiritemdanotafiscal1 = nullptr;

    platform::Query *tblEntrada = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryConta = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryCFOP = nullptr;

    qint64 TransactionNumber() const { return m_numtransent; }

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnAdicionaItemClick();
    void Excluiritemdanotafiscal1Click();
    void rgTipoClick();
    void edtCodFornecExit();
    void edtNumNotaExit();
    void edtSerieExit();
    void edtEmissaoExit();
    void PageControl1Change();
    void edtCFOPExit();
    void edtCfopItemExit();
    void edtCodProdExit();

private:
    bool isOpen() const;
    void setOpen(bool open);
    void refreshLines();

    qint64 m_numtransent = 0;
    QString m_numnota;
    QString m_codfornec;
    qint64 m_codprod = 0;
    QString m_cfop;
    QList<QWidget *> m_fields;
};
