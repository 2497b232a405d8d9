#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Retirada Avulsa do Almoxarifado": raw material taken out of the stores
// outside a production order. The list page finds the product, the details
// page takes the quantity and the lot; "&Inserir" lowers the stock and writes
// the raw-material history, all in one transaction. The two production
// models each have their window; this is what they share.
class WithdrawalWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QTabWidget *PageControl1 = nullptr; // "Listagem de Matéria-Prima", "Detalhes"
    QLineEdit *edtPesquisa = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtUnidade = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnInserir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryProduto = nullptr;

    virtual void btnInserirClick() = 0;
    void btnSairClick();
    void edtPesquisaChange();
    void DBGrid1DblClick();
    void edtQuantidadeExit();
    void edtLoteExit();

protected:
    explicit WithdrawalWindow(QWidget *owner);
    // The controls both windows have; each lays them out with its own.
    void createControls();
    void connectHandlers();
    // Every product, or raw materials only.
    virtual bool everyProduct() const { return false; }
    // A pick from an empty list.
    virtual void nothingToPick() {}
    virtual void picked() {}

    bool productPicked() const;
    // The quantity and the lot as typed; nothing, after saying so, when one
    // does not read.
    bool readTyped(platform::Money &qt, qint64 &lote);
    // Writes the withdrawal; false, after saying why, when it was refused.
    bool write(bool damaged, const QString &remark = {});
};

// The window of the new assembly model: raw materials or every product, and
// the booking of damaged goods with its settled payable and receivable.
class TfrmRetiradaAvulsaAlmoxarife : public WithdrawalWindow
{
    Q_OBJECT

public:
    explicit TfrmRetiradaAvulsaAlmoxarife(QWidget *owner = nullptr);

    QCheckBox *chkTodos = nullptr; // "Mostrar todos os produtos"
    QLineEdit *edtReferencia = nullptr;
    QCheckBox *chkAvaria = nullptr; // "Lançamento de Avaria"
    QGroupBox *grpObservacao = nullptr;
    QPlainTextEdit *mmObservacao = nullptr;

    void btnInserirClick() override;
    void chkAvariaClick();

protected:
    bool everyProduct() const override;
    void nothingToPick() override;
    void picked() override;
};

// The window of the old model: raw materials only, no damaged goods.
class TfrmRetiradaAvulsa : public WithdrawalWindow
{
    Q_OBJECT

public:
    explicit TfrmRetiradaAvulsa(QWidget *owner = nullptr);

    void btnInserirClick() override;
};
