#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/numbers/money.h"

#include <QList>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class DBGrid;
class Query;
}

// One issued goods invoice: the clerk completes what its generation left
// empty (carrier, vehicle, freight payer, volumes, observation, accessory
// expenses, ST and IPI, the tax figures of single lines) and prints it on the
// pre-printed form. An invoice already sent to the tax authority as an NF-e
// is shown and printed, never changed.
class TfrmNotaFiscal : public TfrmModelo, public platform::Takes<ChosenInvoice>
{
    Q_OBJECT

public:
    explicit TfrmNotaFiscal(QWidget *owner = nullptr);

    void prepare(const ChosenInvoice &invoice) override;

    static const QString kTransmitted;

    platform::Query *qryNota = nullptr;        // the invoice's own row, edited
    platform::Query *qryNotaCliente = nullptr; // with its customer, shown and printed
    platform::Query *qryItens = nullptr;
    platform::Query *qryCFOP = nullptr;

    platform::DBGrid *grdItens = nullptr;
    QLineEdit *edtNatOper = nullptr;
    QCheckBox *chkUsarObs = nullptr;
    QComboBox *cbxModFrete = nullptr;
    QLineEdit *edtTransportador = nullptr, *edtEndTransportador = nullptr, *edtCidTransportador = nullptr,
              *edtUFTransportador = nullptr, *edtIETransportador = nullptr, *edtCNPJTransportador = nullptr,
              *edtCPFTransportador = nullptr, *edtPlaca = nullptr, *edtUFVeiculo = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QLineEdit *edtVolumes = nullptr, *edtVlIPI = nullptr, *edtBaseICMS = nullptr, *edtPerICMS = nullptr,
              *edtVlICMS = nullptr, *edtDespAcessoria = nullptr, *edtBaseST = nullptr, *edtVlST = nullptr;
    QLabel *lblVlNota = nullptr;

    // "Edição de Alíquotas" of the chosen line.
    QGroupBox *pnlAliquotas = nullptr;
    QLineEdit *edtBsICMSItem = nullptr, *edtVlICMSItem = nullptr, *edtAliqIPIItem = nullptr,
              *edtVlIPIItem = nullptr, *edtAliqICMSItem = nullptr;
    QPushButton *btnFecharAliquotas = nullptr;
    // "Observações": five free lines printed on the form.
    QGroupBox *pnlObservacoes = nullptr;
    QList<QLineEdit *> edtObservacoes;
    QPushButton *btnFecharObservacoes = nullptr;

    QAction *actAlteraAliquotas = nullptr;
    QAction *actObservacao = nullptr;

    QPushButton *btnImprimir = nullptr, *btnAlterar = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnSair = nullptr;

    void btnImprimirClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void cbxModFreteChange();
    void actAlteraAliquotasClick();
    void btnFecharAliquotasClick();
    void actObservacaoClick();
    void btnFecharObservacoesClick();
    // vlnota as every invoice total is worked out (invoicing::invoiceTotal),
    // with ST, accessory expenses and IPI as typed; the row is posted at once
    // and goes back into edit.
    void RecalculaTotalNota();

private:
    void createControls();
    void workOutTotal(const std::function<platform::Money(const QLineEdit *)> &typed);
    void layOut();
    void connectHandlers();
    void readInvoice();
    void showFreightPayer();
    void setChanging(bool changing);
    bool refuseTransmitted();
    void postRow(platform::Query *query);
    // The invoice being changed cancelled at another workstation since it
    // was read: said so, and the change given up.
    bool leftWhenLost();

    ChosenInvoice m_invoice;
    QList<QWidget *> m_headerFields;
    bool m_totalRefused = false; // the total's step failed, not run whole since
};
