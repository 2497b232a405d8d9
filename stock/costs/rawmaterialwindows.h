#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
}

// The windows that hang off the cost sheet and work on its product's bill of
// materials. Which tables hold the components follows the production model
// of the parameters (UsaMontagemNova 'S': every level is a product row).

// Whether the parameters choose the new production model.
bool usesNewAssembly();

// The components of the product with their costs and totals; leaving it may
// hand the totals to the cost sheet.
class TfrmCalcMateriaPrima : public TfrmModelo, public platform::Takes<CostSheetProduct>
{
    Q_OBJECT

public:
    explicit TfrmCalcMateriaPrima(QWidget *owner = nullptr);
    void prepare(const CostSheetProduct &product) override;

    QLabel *lblProduto = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblTotalItens = nullptr;
    QLabel *lblTotalCusto = nullptr;
    QLabel *lblTotalAquisicao = nullptr;
    QLabel *lblTotalConcorrente = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryMateria = nullptr;
    platform::Query *qryTotal = nullptr;

    void DBGrid1DblClick();
    void btnSairClick();

private:
    void readComponents();

    CostSheetProduct m_product;
    bool m_newModel = false;
};

// The cost build-up of one raw material of the old production model.
class TfrmCustoDaMateriaPrima : public TfrmModelo, public platform::Takes<RawMaterialCost>
{
    Q_OBJECT

public:
    explicit TfrmCustoDaMateriaPrima(QWidget *owner = nullptr);
    void prepare(const RawMaterialCost &material) override;

    QLabel *lblMateria = nullptr;
    QLineEdit *edtPrCompra = nullptr;
    QLineEdit *edtPercIPI = nullptr;
    QLineEdit *edtVlIPI = nullptr;
    QLineEdit *edtPercFrete = nullptr;
    QLineEdit *edtVlFrete = nullptr;
    QLineEdit *edtPercICMSAntec = nullptr;
    QLineEdit *edtVlICMSAntec = nullptr;
    QLineEdit *edtPercMargem = nullptr;
    QLineEdit *edtVlMargem = nullptr;
    QLineEdit *edtPCusto = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *tblMateriaPrima = nullptr;

    void recalculate();
    void btnSairClick();

private:
    QLineEdit *costEdit(const char *name, const char *column, bool typed);
    QList<QLineEdit *> m_typed;
};

// The unfinished products in the product's bill of materials.
class TfrmProdutoInacabado : public TfrmModelo, public platform::Takes<CostSheetProduct>
{
    Q_OBJECT

public:
    explicit TfrmProdutoInacabado(QWidget *owner = nullptr);
    void prepare(const CostSheetProduct &product) override;

    QLabel *lblProduto = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryInacabado = nullptr;

    void DBGrid1DblClick();

private:
    bool m_newModel = false;
};

// The raw materials of one unfinished product, read only.
class TfrmMateriaPrima : public TfrmModelo, public platform::Takes<UnfinishedProductOfSheet>
{
    Q_OBJECT

public:
    explicit TfrmMateriaPrima(QWidget *owner = nullptr);
    void prepare(const UnfinishedProductOfSheet &product) override;

    QLabel *lblProduto = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryMateria = nullptr;
};

// The product's accounting cost corrected by hand.
class TfrmAlteraCustoCont : public TfrmModelo, public platform::Takes<AccountingCostOfSheet>
{
    Q_OBJECT

public:
    explicit TfrmAlteraCustoCont(QWidget *owner = nullptr);
    void prepare(const AccountingCostOfSheet &product) override;

    QLabel *lblcodprod = nullptr;
    QLabel *lblcodfabricante = nullptr;
    QLabel *lbldescricao = nullptr;
    QLineEdit *edtCustoCont = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *tblCadProd = nullptr;

    void btnSairClick();

private:
    AccountingCostOfSheet m_product;
};
