#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "fiscal/typing/typedinvoice.h"
#include "platform/numbers/money.h"
#include "platform/windowregistry.h"

class QAction;
class QLabel;
class QProgressBar;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// Typing an invoice by hand for the customer chosen in the customer query:
// "Novo" opens a billed order of its own, each typed line goes into it at
// once, and "Salvar" turns the order into the invoice of the kind chosen.
// An open order without invoice can be taken over instead of a new one.
class TfrmDigitacaoNF : public TfrmModelo, public platform::Takes<InvoiceCustomer>
{
    Q_OBJECT

public:
    explicit TfrmDigitacaoNF(QWidget *owner = nullptr);
    void prepare(const InvoiceCustomer &customer) override;

    static const QString kSemCliente;
    static const QString kCfopVenda;
    static const QString kNaoEncontrado;
    static const QString kSemEstoque;
    static const QString kAbaixoCusto;
    static const QString kCfopNaoEncontrado;
    static const QString kCfopEntrada;
    static const QString kCalcados;
    static const QString kSemUf;
    static const QString kExcluirItem;
    static const QString kEmDigitacao;
    static const QString kSalvar;
    static const QString kSemItens;
    static const QString kCfopInvalido;
    static const QString kCancelar;
    static const QString kSemItensNota;
    static const QString kProsseguirImportacao;

    enum class State { Idle, Typing, Saved };

    platform::Query *qryCliente = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryPedido = nullptr; // the order's header: its customer
    platform::Query *qryTotais = nullptr;

    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnGeraArqNFe = nullptr; // the main window's OpGeraArqNFe
    platform::RadioGroup *rgTipoNota = nullptr;
    QLabel *lblCFOP = nullptr;
    QLineEdit *edtCFOP = nullptr;
    QLabel *lblDescCFOP = nullptr;
    QLabel *lblPrompt = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQtde = nullptr;
    QLineEdit *edtPreco = nullptr;
    QLabel *lblTotalItem = nullptr;
    QPushButton *btnInserir = nullptr;
    QLabel *lblCodCli = nullptr, *lblCliente = nullptr, *lblEndereco = nullptr, *lblBairro = nullptr,
           *lblCidade = nullptr, *lblCNPJ = nullptr, *lblCPF = nullptr;
    QLabel *lblDescricao = nullptr, *lblUnd = nullptr, *lblEstoque = nullptr, *lblPrVenda = nullptr,
           *lblPrCusto = nullptr, *lblPromocao = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QLabel *lblVolumes = nullptr, *lblPeso = nullptr, *lblTotal = nullptr, *lblPedido = nullptr;
    QAction *ImportarPedido1 = nullptr;
    QAction *ImportarArquivo1 = nullptr; // "Importar Arquivo da Varduna"
    QPushButton *btnVarduna = nullptr;
    QLabel *lblArquivo = nullptr;
    QProgressBar *ProgressBar1 = nullptr; // the supplier's file going in, line by line

    State state() const { return m_state; }
    qint64 numped() const { return m_numped; }

    void btnNovoClick();
    void edtCodProdExit();
    void edtQtdeExit();
    void edtPrecoExit();
    void edtCFOPExit();
    void btnInserirClick();
    void ExcluirItem1Click();
    void ImportarPedido1Click();
    void ImportarArquivo1Click();
    void btnVardunaClick();
    void btnSalvarClick();
    invoicing::typed::OrderAsShown linesAsShown() const;
    void btnCancelarClick();
    void btnSairClick();
    void rgTipoNotaClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    bool loadCustomer(const QVariant &codcli);
    void showCustomer();
    bool saleCfopsFilled();
    void enterTyping();
    void enterIdle();
    void clearEdits();
    void showOrder();
    void showProduct();
    invoicing::typed::Kind kind() const;
    bool entryCfop() const;
    bool stockRefused(double quantity) const;
    bool fiscalDataRefused();
    void computeLine();
    bool takeOverOrder(const QVariant &numped);

    State m_state = State::Idle;
    qint64 m_numped = 0;
    // The supplier's file lines that went into the order m_fileOrder: a file
    // kept after a refused line and imported again leaves them.
    qint64 m_fileOrder = 0;
    QStringList m_fileLines;
    bool m_takenOver = false;
    // Where the lines typed go: the order itself after "Novo", the typing's
    // own order over an order taken over (typedorder::takeOver).
    qint64 m_typing = 0;
    QList<platform::sql::RowAsRead> m_takenOff; // lines of the order taken over the typing took off
    double m_available = 0;
    double m_quantity = 0;
    platform::Money m_price;
    platform::Money m_lineValue;
};
