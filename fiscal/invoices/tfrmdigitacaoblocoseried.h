#pragma once

#include "app/tfrmmodelo.h"

#include <optional>

namespace invoicing::seried {
enum class Outcome;
}

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
class RadioGroup;
} // namespace platform

// Serie D slips and pre-printed invoices typed from their paper: the header by
// hand, the lines one by one, each taking its quantity off the fiscal stock.
// Numbers are typed and shown with the decimal comma and read by each field's
// own rule; nothing of the program's number format changes.
class TfrmDigitacaoBlocoSerieD : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmDigitacaoBlocoSerieD(QWidget *owner = nullptr);

    static const QString kCancelar;
    static const QString kExcluir;
    static const QString kExcluida;
    static const QString kClienteNaoEncontrado;
    static const QString kProdutoNaoEncontrado;
    static const QString kSemCliente;
    static const QString kSemNumero;
    static const QString kSemItem;
    static const QString kExcluirItem;
    static const QString kCancelada;

    enum class Mode { Idle, Picked, New, Edit };

    platform::Query *qryCliente = nullptr;
    platform::Query *qryProduto = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryNota = nullptr;

    QPushButton *btnNovo = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr, *btnSair = nullptr,
                *btnAlterar = nullptr, *btnExcluir = nullptr, *btnLocalizar = nullptr;
    platform::RadioGroup *rgTipoNF = nullptr; // "Nota Fiscal", 'Cupom Série "D"'
    QTabWidget *PageControl1 = nullptr;

    QLineEdit *edtCodCli = nullptr;
    QLabel *lblCliente = nullptr, *lblEndereco = nullptr, *lblBairro = nullptr, *lblCidade = nullptr,
           *lblUF = nullptr, *lblCodigo = nullptr;
    platform::DateEdit *edtDtEmissao = nullptr;
    QLineEdit *edtNumNF = nullptr, *edtSerie = nullptr, *edtCFOP = nullptr, *edtVlProdutos = nullptr,
              *edtVlNota = nullptr, *edtPerICMS = nullptr, *edtBaseICMS = nullptr, *edtValorICMS = nullptr;

    QLineEdit *edtCodProd = nullptr, *edtQtde = nullptr, *edtPrVenda = nullptr, *edtBsICMS = nullptr,
              *edtAliqICMS = nullptr, *edtVlICMS = nullptr, *edtVlTotal = nullptr;
    QLabel *lblDescricao = nullptr, *lblSomaItens = nullptr;
    QPushButton *btnInserir = nullptr;
    platform::DBGrid *grdItens = nullptr;
    QAction *ExcluirItem1 = nullptr;

    Mode mode() const { return m_mode; }
    qint64 document() const { return m_key; }

    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnLocalizarClick();
    void btnSairClick();
    void edtCodCliExit();
    void edtNumNFExit();
    void edtVlProdutosExit();
    void edtCodProdExit();
    void edtQtdeExit();
    void edtPrVendaExit();
    void edtBsICMSExit();
    void edtAliqICMSExit();
    void btnInserirClick();
    void ExcluirItem1Click();
    // The document a search picked, shown with its lines and customer.
    bool openDocument(const QVariant &numtranssaida);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void setMode(Mode mode);
    void showHeader();
    void showCustomer();
    void showLines();
    void clearAll();
    bool told(invoicing::seried::Outcome outcome);
    // A note being typed, new or taken up again.
    bool typing() const { return m_mode == Mode::New || m_mode == Mode::Edit; }
    std::optional<double> number(QLineEdit *edit, bool *ok);

    Mode m_mode = Mode::Idle;
    qint64 m_key = 0;
};
