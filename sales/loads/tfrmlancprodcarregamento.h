#pragma once

#include "app/tfrmmodelo.h"

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// The goods put on the vehicle for the current load, at the price they are
// accounted at when they come back, and the load sheet the load's employee
// signs. Loading moves no stock.
class TfrmLancProdCarregamento : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmLancProdCarregamento(QWidget *owner = nullptr);

    platform::Query *qryItens = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryFuncionario = nullptr;
    QLabel *lblLote = nullptr;
    QLabel *lblVendedor = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtQtde = nullptr;
    QLineEdit *edtValor = nullptr;
    QPushButton *btnInserir = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QAction *AlterarQuantidade1 = nullptr;
    QAction *AlterarPreco1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;

    void edtCodProdExit();
    void edtQtdeExit();
    void edtValorExit();
    void btnInserirClick();
    void ExcluirItem1Click();
    void AlterarQuantidade1Click();
    void AlterarPreco1Click();
    void btnImprimirClick();
    void btnSairClick();

protected:
    void FormClose() override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void readLines(const QVariant &at = {});
    // Runs `write` over the line the grid shows only while it is as the grid
    // read it; changed or deleted at another workstation meanwhile, nothing
    // is written, the clerk is told what changed, the grid shows the line as
    // it now is, and false is given.
    bool overLineShown(const std::function<void()> &write);
    void warn(const QString &text);

    qint64 m_codlote = 0;
    qint64 m_codprod = 0;
};
