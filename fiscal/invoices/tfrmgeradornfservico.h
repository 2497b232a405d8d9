#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
class Transaction;
} // namespace platform

// Service invoices typed by hand: the customer, a number of the clerk's own,
// service lines (products not for resale) with a free complement each, and
// five observation lines for the printed form. They take no number from the
// parameters, move no stock and carry no taxes. A number already on another
// valid service invoice is refused.
class TfrmGeradorNFServico : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmGeradorNFServico(QWidget *owner = nullptr);

    static const QString kNumeroUsado; // %1: the number
    static const QString kExcluirNota;

    platform::Query *qryNota = nullptr; // the header row, edited
    platform::Query *qryCliente = nullptr;
    platform::Query *qryServico = nullptr;
    platform::Query *qryItens = nullptr;       // lines with their complements
    platform::Query *qryComplemento = nullptr; // the complement of one line, edited

    QLineEdit *edtCodCli = nullptr, *edtDtEmissao = nullptr, *edtHrEmissao = nullptr,
              *edtNumNota = nullptr;
    QLabel *lblTransacao = nullptr, *lblCliente = nullptr, *lblEndereco = nullptr,
           *lblBairro = nullptr, *lblCidade = nullptr, *lblCNPJ = nullptr, *lblCPF = nullptr;
    QLineEdit *edtCodServico = nullptr, *edtQuantidade = nullptr, *edtVlUnitario = nullptr;
    QLabel *lblServico = nullptr;
    QLabel *lblTotal = nullptr;
    platform::DBGrid *grdItens = nullptr;

    QAction *ExcluirItem1 = nullptr, *InformarComplemento1 = nullptr,
            *ObservacaoAleatoria1 = nullptr;

    QGroupBox *pnlComplemento = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QPushButton *btnFecharComplemento = nullptr;
    QGroupBox *pnlObservacoes = nullptr;
    QList<QLineEdit *> edtObservacoes;
    QPushButton *btnFecharObservacoes = nullptr;

    QPushButton *btnNovo = nullptr, *btnAlterar = nullptr, *btnSalvar = nullptr,
                *btnCancelar = nullptr, *btnSair = nullptr, *btnLocalizar = nullptr,
                *btnImprimir = nullptr, *btnExcluir = nullptr, *btnInserir = nullptr;

    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnLocalizarClick();
    void btnImprimirClick();
    void btnExcluirClick();
    void btnInserirClick();
    void edtCodCliExit();
    void edtCodServicoExit();
    void edtQuantidadeExit();
    void edtVlUnitarioExit();
    void ExcluirItem1Click();
    void InformarComplemento1Click();
    void btnFecharComplementoClick();
    void ObservacaoAleatoria1Click();
    void btnFecharObservacoesClick();

    // The invoice of that transaction, as "Localizar" loads it.
    bool loadInvoice(const QVariant &numtranssaida);
    // The sum of the lines shown.
    platform::Money total() const { return m_total; }

private:
    enum class Work { None, New, Existing };

    void createControls();
    void layOut();
    void connectHandlers();
    void setEditing(bool editing, bool headerFields);
    void setIdle();
    void clearInvoice();
    void setHeaderFieldsEnabled(bool enabled);
    void clearServiceLine();
    void readLines();
    void showCustomer();
    void showPanel(QGroupBox *panel);
    qint64 transaction() const;
    // Posts the header and puts it back into edit; false when refused.
    bool postHeader();
    void tellRefusedNumber();
    void postWithTotals(platform::Transaction &work, qint64 key);
    bool linesRefused();

    Work m_work = Work::None;
    bool m_customerFound = false;
    platform::Money m_total;
    qint64 m_refusedNumber = 0; // a typed number another service invoice holds
};
