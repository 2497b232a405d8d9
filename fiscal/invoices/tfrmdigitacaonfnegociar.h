#pragma once

#include "fiscal/invoices/typedorderwindow.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// Typing a "nota a negociar": the goods go out under the company's own
// customer code. "Novo" opens a billed order of its own, each typed line goes
// into it at once (never more of a product than its fiscal stock holds above
// the physical), and "Salvar" turns the order into the invoice.
class TfrmDigitacaoNFNegociar : public TypedOrderWindow
{
    Q_OBJECT

public:
    explicit TfrmDigitacaoNFNegociar(QWidget *owner = nullptr);

    static const QString kSemCliente;
    static const QString kCfopNegociar;
    static const QString kNaoEncontrado;
    static const QString kSemEstoque;
    static const QString kSemUf;
    static const QString kExcluirItem;
    static const QString kCancelar;
    static const QString kSalvar;
    static const QString kSemItens;
    static const QString kSemItensNota;

    enum class State { Idle, Typing, Saved };

    platform::Query *qryCliente = nullptr;
    platform::Query *qryProduto = nullptr;

    QPushButton *btnNovo = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr, *btnSair = nullptr;
    platform::RadioGroup *rgTipoVenda = nullptr;     // "Dentro do Estado", "Fora do Estado"
    platform::RadioGroup *rgConsolidacao = nullptr;  // "Sim", "Não"
    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblPrompt = nullptr;
    QLineEdit *edtCodProd = nullptr, *edtQtde = nullptr, *edtValor = nullptr;
    QLabel *lblTotalItem = nullptr;
    QPushButton *btnInserir = nullptr;
    QLabel *lblDescricao = nullptr, *lblEstoque = nullptr, *lblPrVenda = nullptr;

    State state() const { return m_state; }

    void btnNovoClick();
    void edtCodProdExit();
    // The product read shown: its name, stock and sale price.
    void showProduct() override;
    void edtQtdeExit();
    void edtValorExit();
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
    bool stockRefused();

    State m_state = State::Idle;
    double m_available = 0;
};
