#pragma once

#include "fiscal/invoices/typedorderwindow.h"
#include "platform/numbers/money.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// Goods going back to a supplier: "Novo" opens a return order of its own, each
// typed line goes into it at once, and "Salvar" sends the goods back (the
// physical stock too on a total return) with the return invoice.
class TfrmDevFornecedor : public TypedOrderWindow
{
    Q_OBJECT

public:
    explicit TfrmDevFornecedor(QWidget *owner = nullptr);

    static const QString kCfopDevolucao;
    static const QString kFornecedorNaoEncontrado;
    static const QString kProdutoNaoEncontrado;
    static const QString kSemUf;
    static const QString kSemNotaCompra;
    static const QString kSemFornecedor;
    static const QString kExcluirItem;
    static const QString kSalvar;
    static const QString kSemItens;
    static const QString kSemItensNota;
    static const QString kCancelar;

    enum class State { Idle, Typing };

    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryProduto = nullptr;

    QPushButton *btnNovo = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr, *btnSair = nullptr;
    platform::RadioGroup *rgTipoPesquisa = nullptr;
    platform::RadioGroup *rgTipoDevolucao = nullptr;
    QLineEdit *edtCodFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLineEdit *edtNotaCompra = nullptr;
    QLabel *lblPrompt = nullptr;
    QLineEdit *edtCodProd = nullptr, *edtQtde = nullptr, *edtPreco = nullptr;
    QLabel *lblTotalItem = nullptr;
    QPushButton *btnInserir = nullptr;
    QLabel *lblDescricao = nullptr, *lblEstoque = nullptr;

    State state() const { return m_state; }

    void btnNovoClick();
    void edtCodFornecExit();
    void edtCodProdExit();
    // The product read shown: its name and stock.
    void showProduct() override;
    void edtQtdeExit();
    void edtPrecoExit();
    void rgTipoPesquisaClick();
    void btnInserirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void enterTyping();
    void enterIdle();
    void clearEdits();
    void resetScreen() override;
    void computeLine();
    bool byEan() const;

    State m_state = State::Idle;
};
